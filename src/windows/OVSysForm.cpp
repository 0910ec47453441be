#include "windows/OVSysForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/MapOptions.h"
#include "controls/SlideBar.h"
#include "game/Fields.h"
#include "orders/OrderModel.h"
#include "session/GameState.h"
#include "starmap/SpriteBank.h"
#include "windows/FormParts.h"
#include "windows/ObjectList.h"

namespace ov {

namespace {

constexpr int kIcon = 22;

// A picture that reacts to a double-click.
class TImage : public QLabel {
  public:
    std::function<void()> OnDoubleClick;
    using QLabel::QLabel;

  protected:
    void mouseDoubleClickEvent(QMouseEvent*) override {
        if (OnDoubleClick) OnDoubleClick();
    }
};

QLabel* Value(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(44);
    l->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    return l;
}

QWidget* Heading(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

const std::map<std::string, QColor>& FacilityColors() {
    static const std::map<std::string, QColor> colors = {
        {"Commerce Center", QColor(40, 140, 70)},  {"Metalworks", QColor(110, 110, 130)},
        {"Refinery", QColor(150, 90, 40)},         {"Farm", QColor(90, 150, 30)},
        {"Colonist School", QColor(40, 100, 180)}, {"Soldier School", QColor(170, 50, 50)},
        {"Scanner", QColor(20, 150, 160)},         {"Shipyard", QColor(80, 80, 170)},
        {"University", QColor(130, 60, 160)},      {"Transport Hub", QColor(200, 130, 20)},
        {"Ground Base", QColor(100, 90, 60)},
    };
    return colors;
}

const char* FacilityAbbreviation(size_t row) {
    static const char* const abbr[] = {"CC", "MW", "TR", "FM", "CS", "SS", "SC", "SY", "UN", "TH", "GB"};
    return abbr[row];
}

}  // namespace

TfrmSystem::TfrmSystem(GameState& g, const TMapOptions& options, QWidget* parent)
    : QWidget(parent, Qt::Tool), g_(g), options_(options), model_(g) {
    setObjectName(QStringLiteral("frmSystem"));
    setWindowTitle(QStringLiteral("System"));
    MessageBoxHooks(this, AskYesNo, ShowMessage);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(4);

    // The tool bar: two rows of commands.
    QGridLayout* bar = nullptr;
    pnlSystemButtons = CommandPanel(QStringLiteral("pnlSystemButtons"), this, bar);
    auto page = [this](SystemPage p) { return [this, p] { OpenPage(p); }; };
    AddCommands(bar, pnlSystemButtons,
                {
                    {&btnNameSystem, "btnNameSystem", "Name System", "Give the system a new name",
                     page(SystemPage::NameSystem)},
                    {&btnBuildFacility, "btnBuildFacility", "Build Facility", "Build a facility",
                     page(SystemPage::BuildFacility)},
                    {&btnSalvageFacility, "btnSalvageFacility", "Salvage Facility", "Salvage a facility",
                     page(SystemPage::SalvageFacility)},
                    {&btnBuildUnit, "btnBuildUnit", "Build Unit", "Build a ship or other unit",
                     page(SystemPage::BuildUnit)},
                    {&btnTrainColonists, "btnTrainColonists", "Train Colonists", "Train colonists",
                     page(SystemPage::TrainColonists)},
                    {&btnTrainSoldiers, "btnTrainSoldiers", "Train Soldiers", "Train soldiers",
                     page(SystemPage::TrainSoldiers)},
                    {&btnTransportViaHub, "btnTransportViaHub", "Transport Via Hub",
                     "Send goods through the transport hubs to a system picked on the map",
                     page(SystemPage::Transport)},
                    {&btnTrade, "btnTrade", "Trade Commodities", "Trade one commodity for another",
                     page(SystemPage::Trade)},
                    {&btnLinkSystems, "btnLinkSystems", "Link Systems",
                     "Link the system to a parent system picked on the map", page(SystemPage::LinkSystems)},
                    {&btnInvestInTech,
                     "btnInvestInTech",
                     "Invest in Technology",
                     "Invest in technology (from the player window)",
                     {}},
                    {&btnSystemNote, "btnSystemNote", "Attach Note", "Attach a note to the system (F9)",
                     page(SystemPage::SystemNote)},
                    {&btnSystemWait, "btnSystemWait", "Wait", "Wait until an hour of the turn",
                     page(SystemPage::SystemWait)},
                },
                6);
    root->addWidget(pnlSystemButtons);

    lblStatus = StatusLine(this);
    root->addWidget(lblStatus);

    pcSystems = new QTabWidget(this);
    pcSystems->setObjectName(QStringLiteral("pcSystems"));
    tsInfo = BuildInfoTab();
    tsOrders = BuildOrdersTab();
    tsResults = ListTab(QStringLiteral("tsResults"), QStringLiteral("lstSystemResults"), lstSystemResults);
    tsLeaders = ListTab(QStringLiteral("tsLeaders"), QStringLiteral("lstSystemLeaders"), lstSystemLeaders);
    tsLedger = BuildLedgerTab();
    pcSystems->addTab(tsInfo, QStringLiteral("Info"));
    pcSystems->addTab(tsOrders, QStringLiteral("Orders"));
    pcSystems->addTab(tsResults, QStringLiteral("Results"));
    pcSystems->addTab(tsLeaders, QStringLiteral("Leaders"));
    pcSystems->addTab(tsLedger, QStringLiteral("Ledger"));
    pcSystems->setTabVisible(1, false);
    connect(pcSystems, &QTabWidget::currentChanged, this, [this](int index) {
        if (pcSystems->widget(index) != tsOrders) btnSystemCancelClick();
    });
    root->addWidget(pcSystems, 1);

    for (TObjectList* list : {lstSystemOrders, lstSystemResults, lstSystemLeaders}) {
        connect(list, &TObjectList::EscapePressed, this, [this] { ShowInfo(); });
        connect(list, &TObjectList::RowActivated, this,
                [this, list](int row) { ActivateListItem(*list, row, OnLeaderClicked, OnCenterAt); });
    }
    lstSystemOrders->SetOrdersMovable(true);
    ConnectOrderEditing(
        lstSystemOrders, g_, AskYesNo, ShowMessage,
        [this](int32_t index) { return ov::DeleteOrder(g_, index); }, [this] { RefreshData(false); },
        OnOrdersChanged);

    resize(640, 500);
    RefreshData(false);
}

// ------------------------------------------------------------------ building the tabs

QWidget* TfrmSystem::BuildInfoTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsInfo"));
    auto* layout = new QGridLayout(tab);
    gbSystem = new QGroupBox(tab);
    gbSystem->setObjectName(QStringLiteral("gbSystem"));
    auto* grid = new QGridLayout(gbSystem);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);

    auto picture = [this](const QString& name, const QPixmap& pm, const QString& hint) {
        auto* img = new TImage(gbSystem);
        img->setObjectName(name);
        img->setPixmap(pm);
        img->setToolTip(hint);
        img->setFixedSize(kIcon, kIcon);
        return img;
    };
    int row = 0;
    grid->addWidget(Heading(QStringLiteral("Resources"), gbSystem), row++, 0, 1, 2);
    struct Resource {
        const char* image;
        QLabel** label;
        const char* labelName;
        const char* abbr;
        const char* hint;
        QColor color;
    };
    const Resource resources[] = {
        {"imgSysPopulation", &lblSysPop, "lblSysPop", "Po", "Population", QColor(60, 120, 200)},
        {"imgSysIronOre", &lblSysIronOre, "lblSysIronOre", "Fe", "Iron Ore", QColor(120, 90, 80)},
        {"imgSysTiliumOre", &lblSysTilium, "lblSysTilium", "Ti", "Tilium Ore", QColor(40, 160, 160)},
        {"imgSysAgriculture", &lblSysAgro, "lblSysAgro", "Ag", "Agriculture", QColor(90, 150, 30)},
    };
    for (const Resource& r : resources) {
        grid->addWidget(picture(QString::fromLatin1(r.image), Badge(QString::fromLatin1(r.abbr), r.color),
                                QString::fromLatin1(r.hint)),
                        row, 0);
        *r.label = Value(QString::fromLatin1(r.labelName), gbSystem);
        grid->addWidget(*r.label, row++, 1);
    }
    grid->addWidget(Heading(QStringLiteral("Stock"), gbSystem), row++, 0, 1, 2);
    const auto& commodities = SystemCommodityRows();
    for (size_t k = 0; k < commodities.size(); ++k) {
        const CommodityRow& c = commodities[k];
        auto* img = picture(QString::fromLatin1(c.Image),
                            CommodityPicture(c.Name, QStringLiteral("Pr"), QColor(160, 160, 60)),
                            QString::fromLatin1(c.Name));
        const std::string name = c.Name;
        if (*c.Button) {
            img->OnDoubleClick = [this, name] {
                pcSystems->setCurrentWidget(tsLedger);
                ListLedger(name);
            };
        }
        grid->addWidget(img, row, 0);
        lblCommodities[k] = Value(QString::fromLatin1(c.Label), gbSystem);
        grid->addWidget(lblCommodities[k], row++, 1);
    }
    int frow = 0;
    grid->addWidget(Heading(QStringLiteral("Facilities"), gbSystem), frow++, 2, 1, 2);
    const auto& facilities = SystemFacilityRows();
    for (size_t k = 0; k < facilities.size(); ++k) {
        const FacilityRow& f = facilities[k];
        auto* img =
            picture(QString::fromLatin1(f.Image),
                    Badge(QString::fromLatin1(FacilityAbbreviation(k)), FacilityColors().at(f.TypeName)),
                    QString::fromLatin1(f.Plural));
        img->OnDoubleClick = [this, k] { Finish(model_.FacilityImageOrder(k)); };
        imgFacilities[k] = img;
        grid->addWidget(img, frow, 2);
        lblFacilities[k] = Value(QString::fromLatin1(f.Label), gbSystem);
        grid->addWidget(lblFacilities[k], frow++, 3);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(std::max(row, frow), 1);
    layout->addWidget(gbSystem, 0, 0);

    lstSystemOrders = new TObjectList(QStringLiteral("lstSystemOrders"), tab);
    lstSystemOrders->setMinimumWidth(260);
    layout->addWidget(lstSystemOrders, 0, 1);
    layout->setColumnStretch(1, 1);

    auto* notes = new QGridLayout;
    notes->addWidget(new QLabel(QStringLiteral("Notes:"), tab), 0, 0, Qt::AlignTop);
    lblSystemNotes = new QLabel(tab);
    lblSystemNotes->setObjectName(QStringLiteral("lblSystemNotes"));
    lblSystemNotes->setWordWrap(true);
    notes->addWidget(lblSystemNotes, 0, 1);
    notes->addWidget(new QLabel(QStringLiteral("Misc:"), tab), 1, 0, Qt::AlignTop);
    lblSystemMisc = new QLabel(tab);
    lblSystemMisc->setObjectName(QStringLiteral("lblSystemMisc"));
    lblSystemMisc->setWordWrap(true);
    notes->addWidget(lblSystemMisc, 1, 1);
    notes->setColumnStretch(1, 1);
    layout->addLayout(notes, 1, 0, 1, 2);
    return tab;
}

QWidget* TfrmSystem::Page(SystemPage page, const QString& title, QWidget* body) {
    QGroupBox* box = nullptr;
    QPushButton *ok = nullptr, *cancel = nullptr;
    QWidget* w = OrderPage(title, body, box, ok, cancel);
    OkButtons[page] = ok;
    connect(ok, &QPushButton::clicked, this, [this] { PageOk(); });
    connect(cancel, &QPushButton::clicked, this, [this] { btnSystemCancelClick(); });
    if (page == SystemPage::BuildFacility) {
        gbBuildFacility = box;
        gbBuildFacility->setObjectName(QStringLiteral("gbBuildFacility"));
        ok->setObjectName(QStringLiteral("btnBuildFacilityOk"));
    }
    return w;
}

QWidget* TfrmSystem::BuildOrdersTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsOrders"));
    auto* v = new QVBoxLayout(tab);
    nbSystem = new QStackedWidget(tab);
    nbSystem->setObjectName(QStringLiteral("nbSystem"));
    v->addWidget(nbSystem, 1);
    lblPageStatus = new QLabel(tab);
    lblPageStatus->setObjectName(QStringLiteral("lblPageStatus"));
    lblPageStatus->setWordWrap(true);
    lblPageStatus->setStyleSheet(QStringLiteral("color: #a00000"));
    v->addWidget(lblPageStatus);

    auto form = [] { return new QWidget; };
    auto label = NamedLabel;
    std::map<SystemPage, QWidget*> pages;
    pages[SystemPage::Default] = new QWidget;

    {  // Name System.
        QWidget* b = form();
        auto* f = new QHBoxLayout(b);
        f->addWidget(new QLabel(QStringLiteral("New name:"), b));
        edtSysName = new QLineEdit(b);
        edtSysName->setObjectName(QStringLiteral("edtSysName"));
        edtSysName->setMaxLength(60);
        f->addWidget(edtSysName, 1);
        pages[SystemPage::NameSystem] = Page(SystemPage::NameSystem, QStringLiteral("Name System"), b);
        connect(edtSysName, &QLineEdit::textChanged, this, [this] { UpdatePage(); });
    }
    {  // Build and Salvage Facility share a page.
        QWidget* b = form();
        auto* f = new QVBoxLayout(b);
        cbFacilityTypes = new QComboBox(b);
        cbFacilityTypes->setObjectName(QStringLiteral("cbFacilityTypes"));
        f->addWidget(cbFacilityTypes);
        lblFacilityTypeCost = label(QStringLiteral("lblFacilityTypeCost"), b);
        f->addWidget(lblFacilityTypeCost);
        lblRefundAmt = label(QStringLiteral("lblRefundAmt"), b);
        lblRefundAmt->setText(QStringLiteral("Salvage Refund is 50% of Above Listed Commodities"));
        f->addWidget(lblRefundAmt);
        pages[SystemPage::BuildFacility] =
            Page(SystemPage::BuildFacility, QStringLiteral("Select Facility To Build"), b);
        OkButtons[SystemPage::SalvageFacility] = OkButtons[SystemPage::BuildFacility];
        connect(cbFacilityTypes, &QComboBox::currentTextChanged, this, [this] { UpdatePage(); });
    }
    {  // Build Unit.
        QWidget* b = form();
        auto* f = new QVBoxLayout(b);
        cbUnitTypes = new QComboBox(b);
        cbUnitTypes->setObjectName(QStringLiteral("cbUnitTypes"));
        f->addWidget(cbUnitTypes);
        lblUnitTypeCost = label(QStringLiteral("lblUnitTypeCost"), b);
        f->addWidget(lblUnitTypeCost);
        pages[SystemPage::BuildUnit] = Page(SystemPage::BuildUnit, QStringLiteral("Build Unit"), b);
        connect(cbUnitTypes, &QComboBox::currentTextChanged, this, [this] { UpdatePage(); });
    }
    for (bool soldiers : {false, true}) {  // Train Colonists, Train Soldiers.
        QWidget* b = form();
        auto* f = new QVBoxLayout(b);
        auto* bar = new TSlideBar(b);
        bar->setObjectName(soldiers ? QStringLiteral("sbTrainSoldiersQty")
                                    : QStringLiteral("sbTrainColonistsQty"));
        bar->SetTicks(true);
        bar->SetHandCursor(true);
        bar->setMinimumHeight(36);
        auto* recur = new QCheckBox(QStringLiteral("Recurring"), b);
        recur->setObjectName(soldiers ? QStringLiteral("chkTrainSoldiersRecur")
                                      : QStringLiteral("chkTrainColonistsRecur"));
        QLabel* details = label(
            soldiers ? QStringLiteral("lblTrainSoldierDetails") : QStringLiteral("lblTrainColonistDetails"),
            b);
        QLabel* cost = label(
            soldiers ? QStringLiteral("lblTrainSoldiersCost") : QStringLiteral("lblTrainColonistsCost"), b);
        f->addWidget(bar);
        f->addWidget(recur);
        f->addWidget(details);
        f->addWidget(cost);
        const SystemPage page = soldiers ? SystemPage::TrainSoldiers : SystemPage::TrainColonists;
        pages[page] =
            Page(page, soldiers ? QStringLiteral("Train Soldiers") : QStringLiteral("Train Colonists"), b);
        (soldiers ? sbTrainSoldiersQty : sbTrainColonistsQty) = bar;
        (soldiers ? chkTrainSoldiersRecur : chkTrainColonistsRecur) = recur;
        (soldiers ? lblTrainSoldierDetails : lblTrainColonistDetails) = details;
        (soldiers ? lblTrainSoldiersCost : lblTrainColonistsCost) = cost;
        connect(bar, &TSlideBar::OnChange, this, [this] { UpdatePage(); });
        connect(recur, &QCheckBox::toggled, this, [this] { UpdatePage(); });
    }
    {  // Transport Via Hub.
        QWidget* b = form();
        auto* f = new QGridLayout(b);
        f->addWidget(new QLabel(QStringLiteral("Quantity:"), b), 0, 0);
        spnTransportQty = new QSpinBox(b);
        spnTransportQty->setObjectName(QStringLiteral("spnTransportQty"));
        spnTransportQty->setRange(1, 999);
        spnTransportQty->setValue(10);
        spnTransportQty->setToolTip(QStringLiteral("999 sends all of it"));
        f->addWidget(spnTransportQty, 0, 1);
        f->addWidget(new QLabel(QStringLiteral("Commodity:"), b), 1, 0);
        cbTransportCommodityType = new QComboBox(b);
        cbTransportCommodityType->setObjectName(QStringLiteral("cbTransportCommodityType"));
        f->addWidget(cbTransportCommodityType, 1, 1);
        chkRecurring = new QCheckBox(QStringLiteral("Recurring"), b);
        chkRecurring->setObjectName(QStringLiteral("chkRecurring"));
        f->addWidget(chkRecurring, 2, 0, 1, 2);
        chkAllExcept = new QCheckBox(QStringLiteral("All Except Amt Listed"), b);
        chkAllExcept->setObjectName(QStringLiteral("chkAllExcept"));
        f->addWidget(chkAllExcept, 3, 0, 1, 2);
        lblTransportRange = label(QStringLiteral("lblTransportRange"), b);
        f->addWidget(lblTransportRange, 4, 0, 1, 2);
        lblTransportDest = label(QStringLiteral("lblTransportDest"), b);
        f->addWidget(lblTransportDest, 5, 0, 1, 2);
        lblTransportDist = label(QStringLiteral("lblTransportDist"), b);
        f->addWidget(lblTransportDist, 6, 0, 1, 2);
        f->setColumnStretch(1, 1);
        pages[SystemPage::Transport] = Page(SystemPage::Transport, QStringLiteral("Transport Via Hub"), b);
        connect(cbTransportCommodityType, &QComboBox::currentTextChanged, this, [this] { UpdatePage(); });
    }
    {  // Trade.
        QWidget* b = form();
        auto* f = new QGridLayout(b);
        f->addWidget(new QLabel(QStringLiteral("Commodity Trading:"), b), 0, 0);
        spnTradeQty = new QSpinBox(b);
        spnTradeQty->setObjectName(QStringLiteral("spnTradeQty"));
        f->addWidget(spnTradeQty, 0, 1);
        cbTradeCommodityTypeOut = new QComboBox(b);
        cbTradeCommodityTypeOut->setObjectName(QStringLiteral("cbTradeCommodityTypeOut"));
        f->addWidget(cbTradeCommodityTypeOut, 0, 2);
        f->addWidget(new QLabel(QStringLiteral("Commodity Desired:"), b), 1, 0);
        cbTradeCommodityTypeIn = new QComboBox(b);
        cbTradeCommodityTypeIn->setObjectName(QStringLiteral("cbTradeCommodityTypeIn"));
        f->addWidget(cbTradeCommodityTypeIn, 1, 2);
        lblTradeEstimatedQty = label(QStringLiteral("lblTradeEstimatedQty"), b);
        f->addWidget(lblTradeEstimatedQty, 2, 0, 1, 3);
        QLabel* note = label(QString(), b);
        note->setText(QStringLiteral(
            "Amount traded is limited by the number of transport hubs and commerce centers on the system."));
        f->addWidget(note, 3, 0, 1, 3);
        f->setColumnStretch(2, 1);
        pages[SystemPage::Trade] = Page(SystemPage::Trade, QStringLiteral("Trade Commodities"), b);
        connect(spnTradeQty, &QSpinBox::valueChanged, this, [this] { UpdatePage(); });
        connect(cbTradeCommodityTypeOut, &QComboBox::currentTextChanged, this, [this] { UpdatePage(); });
        connect(cbTradeCommodityTypeIn, &QComboBox::currentTextChanged, this, [this] { UpdatePage(); });
    }
    {  // System Note.
        QWidget* b = form();
        auto* f = new QVBoxLayout(b);
        edtSystemNote = new QLineEdit(b);
        edtSystemNote->setObjectName(QStringLiteral("edtSystemNote"));
        edtSystemNote->setMaxLength(200);
        f->addWidget(edtSystemNote);
        chkSystemNoteAsMarker = new QCheckBox(QStringLiteral("Show as Marker"), b);
        chkSystemNoteAsMarker->setObjectName(QStringLiteral("chkSystemNoteAsMarker"));
        f->addWidget(chkSystemNoteAsMarker);
        pages[SystemPage::SystemNote] = Page(SystemPage::SystemNote, QStringLiteral("System Note"), b);
        connect(edtSystemNote, &QLineEdit::textChanged, this, [this] { UpdatePage(); });
    }
    {  // System Wait.
        QWidget* b = form();
        auto* f = new QVBoxLayout(b);
        sbSystemWait = new TSlideBar(b);
        sbSystemWait->setObjectName(QStringLiteral("sbSystemWait"));
        sbSystemWait->SetMin(0);
        sbSystemWait->SetMax(100);
        sbSystemWait->SetHandCursor(true);
        sbSystemWait->setMinimumHeight(36);
        f->addWidget(sbSystemWait);
        lblSystemWait = label(QStringLiteral("lblSystemWait"), b);
        f->addWidget(lblSystemWait);
        pages[SystemPage::SystemWait] = Page(SystemPage::SystemWait, QStringLiteral("System Wait"), b);
        connect(sbSystemWait, &TSlideBar::OnChange, this, [this] { UpdatePage(); });
    }
    {  // Link Systems.
        QWidget* b = form();
        auto* f = new QVBoxLayout(b);
        f->addWidget(new QLabel(
            QStringLiteral("Pick the parent system on the map. Pick this system to cancel its link."), b));
        lblLinkDest = label(QStringLiteral("lblLinkDest"), b);
        lblLinkDist = label(QStringLiteral("lblLinkDist"), b);
        f->addWidget(lblLinkDest);
        f->addWidget(lblLinkDist);
        pages[SystemPage::LinkSystems] =
            Page(SystemPage::LinkSystems, QStringLiteral("Select Parent System"), b);
        OkButtons[SystemPage::LinkSystems]->setObjectName(QStringLiteral("btnLinkSystemsOk"));
    }
    for (const auto& [page, w] : pages) {
        w->setProperty("page", static_cast<int>(page));
        nbSystem->addWidget(w);
    }
    // Esc in the two spin boxes cancels as the Cancel buttons do.
    spnTransportQty->installEventFilter(this);
    spnTradeQty->installEventFilter(this);
    return tab;
}

QWidget* TfrmSystem::BuildLedgerTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsLedger"));
    auto* v = new QVBoxLayout(tab);
    lblLedgerTitle = new QLabel(tab);
    lblLedgerTitle->setObjectName(QStringLiteral("lblLedgerTitle"));
    v->addWidget(lblLedgerTitle);
    lstLedger = new QListWidget(tab);
    lstLedger->setObjectName(QStringLiteral("lstLedger"));
    lstLedger->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lstLedger->setUniformItemSizes(true);
    v->addWidget(lstLedger, 1);
    auto* row = new QHBoxLayout;
    grpLedger = new QButtonGroup(tab);
    grpLedger->setExclusive(true);
    const auto& commodities = SystemCommodityRows();
    QToolButton** buttons[] = {&btnCredits, &btnMetals, &btnFuel, &btnFood, &btnColonists, &btnSoldiers};
    for (size_t k = 0; k < 6; ++k) {
        const CommodityRow& c = commodities[k];
        auto* b = new QToolButton(tab);
        b->setObjectName(QString::fromLatin1(c.Button));
        b->setText(QString::fromLatin1(c.Name));
        b->setCheckable(true);
        b->setIcon(CommodityPicture(c.Name, QString(), QColor(128, 128, 128)));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        grpLedger->addButton(b);
        row->addWidget(b);
        *buttons[k] = b;
        const std::string name = c.Name;
        connect(b, &QToolButton::clicked, this, [this, name] { ListLedger(name); });
    }
    btnCredits->setChecked(true);
    row->addStretch(1);
    v->addLayout(row);
    return tab;
}

// ------------------------------------------------------------------ refreshing

void TfrmSystem::FillChoiceLists() {
    FillChoices(cbFacilityTypes, g_.Lists.cbFacilityTypes);
    FillChoices(cbUnitTypes, g_.Lists.cbUnitTypes);
    FillChoices(cbTransportCommodityType, g_.Lists.cbTransportCommodityType);
    FillChoices(cbTradeCommodityTypeOut, g_.Lists.cbTradeCommodityTypeOut);
    FillChoices(cbTradeCommodityTypeIn, g_.Lists.cbTradeCommodityTypeIn);
}

void TfrmSystem::RefreshData(bool forceShow) {
    const SystemWindowView v = model_.View(options_.DebugMode);
    setWindowTitle(v.SID ? Q(v.Caption) : QStringLiteral("System"));
    lblStatus->setText(Q(v.Status));
    lblStatus->setVisible(!v.Status.empty());
    gbSystem->setTitle(v.SID ? Q(v.Caption) : QString());
    lblSysPop->setText(Q(v.lblSysPop));
    lblSysIronOre->setText(Q(v.lblSysIronOre));
    lblSysTilium->setText(Q(v.lblSysTilium));
    lblSysAgro->setText(Q(v.lblSysAgro));
    for (size_t k = 0; k < lblCommodities.size(); ++k) lblCommodities[k]->setText(Q(v.Commodities[k]));
    for (size_t k = 0; k < lblFacilities.size(); ++k) {
        const LabelView& f = v.Facilities[k];
        SetLabelText(lblFacilities[k], f.Text, f.Color);
        imgFacilities[k]->setToolTip(Q(f.Hint.empty() ? SystemFacilityRows()[k].Plural : f.Hint));
        lblFacilities[k]->setToolTip(imgFacilities[k]->toolTip());
    }
    lblSystemNotes->setText(Q(v.lblSystemNotes));
    lblSystemMisc->setText(Q(v.lblSystemMisc));
    for (TObjectList* l : {lstSystemOrders, lstSystemResults, lstSystemLeaders})
        l->ShowIndices = options_.DebugMode;
    lstSystemOrders->SetItems(v.lstSystemOrders);
    lstSystemResults->SetItems(v.lstSystemResults);
    lstSystemLeaders->SetItems(v.lstSystemLeaders);
    v.Commands.ForEach([this](const char* name, bool on) {
        if (auto* b = pnlSystemButtons->findChild<QToolButton*>(QString::fromLatin1(name))) b->setEnabled(on);
    });
    ListLedger();
    if (forceShow && !isVisible()) {
        show();
        raise();
    }
}

void TfrmSystem::ListLedger(const std::string& commodity) {
    const LedgerListing l = model_.Ledger(commodity);
    lblLedgerTitle->setText(Q(l.Title));
    lstLedger->setUpdatesEnabled(false);
    lstLedger->clear();
    for (const std::string& line : l.Lines) lstLedger->addItem(Q(line));
    if (l.Selected >= 0) lstLedger->setCurrentRow(l.Selected);
    lstLedger->setUpdatesEnabled(true);
    // The button of the commodity listed stays down.
    const std::string shown = g_.CommodityName(g_.LedgerCommodity);
    for (QAbstractButton* b : grpLedger->buttons())
        if (S(b->text()) == shown) b->setChecked(true);
}

void TfrmSystem::ShowInfo() {
    btnSystemCancelClick();
    pcSystems->setCurrentWidget(tsInfo);
}

void TfrmSystem::TurnChanged() {
    model_.CancelPage();
    FillChoiceLists();
    pcSystems->setTabVisible(1, false);
    nbSystem->setCurrentIndex(0);
    g_.LedgerCommodity = g_.Types.CTypeCredits;
    RefreshData(false);
}

void TfrmSystem::SelectionChanged() {
    const SystemPage before = model_.Page();
    model_.SelectionChanged();
    if (before != SystemPage::Default && model_.Page() == SystemPage::Default) ShowInfo();
    RefreshData(true);
}

void TfrmSystem::DestinationPicked() {
    UpdatePage();
}

// ------------------------------------------------------------------ pages

bool TfrmSystem::OpenPage(SystemPage page) {
    const SystemPage before = model_.Page();
    if (!model_.OpenPage(page)) {
        if (before != SystemPage::Default) ShowInfo();
        return false;
    }
    lblPageStatus->clear();
    const SystemPage shown = page == SystemPage::SalvageFacility ? SystemPage::BuildFacility : page;
    OrdersTab{pcSystems, tsInfo, tsOrders, nbSystem}.Show(static_cast<int>(shown));
    switch (page) {
        case SystemPage::NameSystem:
            edtSysName->setText(Q(g_.SelSysObj ? g_.SelSysObj->Text : std::string()));
            edtSysName->selectAll();
            edtSysName->setFocus();
            break;
        case SystemPage::BuildFacility:
        case SystemPage::SalvageFacility: {
            const bool salvage = page == SystemPage::SalvageFacility;
            gbBuildFacility->setTitle(salvage ? QStringLiteral("Select Facility To Salvage")
                                              : QStringLiteral("Select Facility To Build"));
            lblRefundAmt->setVisible(salvage);
            cbFacilityTypes->setCurrentIndex(-1);
            cbFacilityTypes->setFocus();
            break;
        }
        case SystemPage::BuildUnit:
            cbUnitTypes->setCurrentIndex(-1);
            break;
        case SystemPage::TrainColonists:
        case SystemPage::TrainSoldiers: {
            const bool soldiers = page == SystemPage::TrainSoldiers;
            const TrainingPage t = model_.Training(soldiers);
            TSlideBar* bar = soldiers ? sbTrainSoldiersQty : sbTrainColonistsQty;
            QCheckBox* recur = soldiers ? chkTrainSoldiersRecur : chkTrainColonistsRecur;
            const QSignalBlocker b1(bar), b2(recur);
            recur->setChecked(false);
            recur->setEnabled(t.Enabled);
            bar->SetMin(t.Min);
            bar->SetMax(t.Max);
            bar->SetPosition(t.Position);
            bar->setEnabled(t.Enabled);
            bar->setFocus();
            break;
        }
        case SystemPage::Transport: {
            const QSignalBlocker block(chkRecurring);
            chkRecurring->setChecked(false);
            chkAllExcept->setChecked(false);
            const int32_t range = model_.TransportRange();
            lblTransportRange->setText(
                range > 0 ? QStringLiteral("Transport range: %1 (marked on the map; pick the "
                                           "destination system there)")
                                .arg(range)
                          : QStringLiteral("No working transport hub: every destination is out "
                                           "of range."));
            cbTransportCommodityType->setFocus();
            break;
        }
        case SystemPage::Trade: {
            const QSignalBlocker block(spnTradeQty);
            spnTradeQty->setRange(0, model_.TradeMaximum());
            spnTradeQty->setValue(model_.TradeStart());
            break;
        }
        case SystemPage::SystemNote:
            edtSystemNote->clear();
            chkSystemNoteAsMarker->setChecked(false);
            edtSystemNote->setFocus();
            break;
        case SystemPage::SystemWait: {
            const QSignalBlocker block(sbSystemWait);
            sbSystemWait->SetPosition(50);
            sbSystemWait->setFocus();
            break;
        }
        default:
            break;
    }
    UpdatePage();
    if (OnOrdersChanged) OnOrdersChanged();  // the map shows the range marks
    return true;
}

void TfrmSystem::UpdatePage() {
    const SystemPage page = model_.Page();
    QPushButton* ok = OkButtons.count(page) ? OkButtons[page] : nullptr;
    bool ready = false;
    const DestLabels& labels = g_.Pick.Labels;
    switch (page) {
        case SystemPage::NameSystem:
            ready = !edtSysName->text().trimmed().isEmpty();
            break;
        case SystemPage::BuildFacility:
        case SystemPage::SalvageFacility:
            lblFacilityTypeCost->setText(Q(model_.FacilityCost(S(cbFacilityTypes->currentText()))));
            ready = cbFacilityTypes->currentIndex() >= 0;
            break;
        case SystemPage::BuildUnit:
            lblUnitTypeCost->setText(Q(model_.UnitCost(S(cbUnitTypes->currentText()))));
            ready = cbUnitTypes->currentIndex() >= 0;
            break;
        case SystemPage::TrainColonists:
        case SystemPage::TrainSoldiers: {
            const bool soldiers = page == SystemPage::TrainSoldiers;
            const TrainingPage t = model_.Training(soldiers);
            TSlideBar* bar = soldiers ? sbTrainSoldiersQty : sbTrainColonistsQty;
            QCheckBox* recur = soldiers ? chkTrainSoldiersRecur : chkTrainColonistsRecur;
            QLabel* details = soldiers ? lblTrainSoldierDetails : lblTrainColonistDetails;
            QLabel* cost = soldiers ? lblTrainSoldiersCost : lblTrainColonistsCost;
            if (t.Enabled) {
                SetLabelText(details, model_.TrainingDetails(soldiers, bar->Position(), recur->isChecked()),
                             0);
                cost->setText(Q(model_.TrainingCost(soldiers, bar->Position())));
            } else {
                SetLabelText(details, t.Details.Text, t.Details.Color);
                cost->clear();
            }
            ready = t.Enabled && bar->Position() > 0;
            break;
        }
        case SystemPage::Transport:
            lblTransportDest->setText(Q(labels.lblTransportDest));
            SetColoredLabel(lblTransportDist, labels.lblTransportDist);
            ready = model_.TransportReady(S(cbTransportCommodityType->currentText()));
            break;
        case SystemPage::Trade:
            lblTradeEstimatedQty->setText(
                Q(model_.TradeEstimateText(spnTradeQty->value(), S(cbTradeCommodityTypeOut->currentText()),
                                           S(cbTradeCommodityTypeIn->currentText()))));
            ready = spnTradeQty->value() > 0 && cbTradeCommodityTypeOut->currentIndex() >= 0 &&
                    cbTradeCommodityTypeIn->currentIndex() >= 0 &&
                    cbTradeCommodityTypeOut->currentText() != cbTradeCommodityTypeIn->currentText();
            break;
        case SystemPage::SystemNote:
            ready = !edtSystemNote->text().trimmed().isEmpty();
            break;
        case SystemPage::SystemWait:
            lblSystemWait->setText(Q(SystemWindowModel::WaitText(sbSystemWait->Position())));
            ready = true;
            break;
        case SystemPage::LinkSystems:
            lblLinkDest->setText(Q(labels.lblLinkDest));
            SetColoredLabel(lblLinkDist, labels.lblLinkDist);
            ready = model_.LinkReady();
            break;
        default:
            break;
    }
    if (page == SystemPage::Transport || page == SystemPage::LinkSystems) {
        const std::string status = model_.DestinationStatus();
        lblPageStatus->setText(Q(status));
    }
    if (ok) ok->setEnabled(ready);
}

void TfrmSystem::PageOk() {
    const SystemPage page = model_.Page();
    QPushButton* ok = OkButtons.count(page) ? OkButtons[page] : nullptr;
    if (ok && !ok->isEnabled()) return;
    PageResult r;
    switch (page) {
        case SystemPage::NameSystem: {
            const auto name = AskTypedText(edtSysName->text(), true, AskYesNo);
            if (!name) return;
            r = model_.NameOk(*name);
            if (r.Added) edtSysName->clear();
            break;
        }
        case SystemPage::BuildFacility:
        case SystemPage::SalvageFacility:
            r = model_.FacilityOk(S(cbFacilityTypes->currentText()));
            break;
        case SystemPage::BuildUnit:
            r = model_.UnitOk(S(cbUnitTypes->currentText()));
            break;
        case SystemPage::TrainColonists:
            r = model_.TrainingOk(false, sbTrainColonistsQty->Position(),
                                  chkTrainColonistsRecur->isChecked());
            break;
        case SystemPage::TrainSoldiers:
            r = model_.TrainingOk(true, sbTrainSoldiersQty->Position(), chkTrainSoldiersRecur->isChecked());
            break;
        case SystemPage::Transport:
            r = model_.TransportOk(spnTransportQty->value(), S(cbTransportCommodityType->currentText()),
                                   chkAllExcept->isChecked(), chkRecurring->isChecked());
            break;
        case SystemPage::Trade:
            r = model_.TradeOk(spnTradeQty->value(), S(cbTradeCommodityTypeOut->currentText()),
                               S(cbTradeCommodityTypeIn->currentText()));
            break;
        case SystemPage::SystemNote: {
            const auto note = AskTypedText(edtSystemNote->text(), false, AskYesNo);
            if (!note) return;
            r = model_.NoteOk(*note, chkSystemNoteAsMarker->isChecked());
            break;
        }
        case SystemPage::SystemWait:
            r = model_.WaitOk(sbSystemWait->Position());
            break;
        case SystemPage::LinkSystems:
            r = model_.LinkOk();
            break;
        default:
            return;
    }
    Finish(r);
}

void TfrmSystem::Finish(const PageResult& r) {
    if (ShowPageResult(r, lblPageStatus, ShowMessage)) return;
    if (model_.Page() == SystemPage::Default) ShowInfo();
    RefreshData(false);
    if (OnOrdersChanged) OnOrdersChanged();
}

void TfrmSystem::btnSystemCancelClick() {
    const bool open = model_.Page() != SystemPage::Default;
    model_.CancelPage();
    edtSysName->clear();
    edtSystemNote->clear();
    cbFacilityTypes->setCurrentIndex(-1);
    cbUnitTypes->setCurrentIndex(-1);
    lblFacilityTypeCost->clear();
    lblUnitTypeCost->clear();
    lblPageStatus->clear();
    OrdersTab{pcSystems, tsInfo, tsOrders, nbSystem}.Hide();
    if (open && OnOrdersChanged) OnOrdersChanged();  // the range marks go
}

// ------------------------------------------------------------------ the lists

// ------------------------------------------------------------------ events

void TfrmSystem::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    pcSystems->setCurrentWidget(tsInfo);
    emit VisibilityChanged(true);
}

void TfrmSystem::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    btnSystemCancelClick();
    emit VisibilityChanged(false);
}

void TfrmSystem::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F9) {
        OpenPage(SystemPage::SystemNote);
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        ShowInfo();
        e->accept();
        return;
    }
    const auto ok = OkButtons.find(model_.Page());
    if (ok != OkButtons.end() && PressDefaultOk(e, ok->second)) return;
    QWidget::keyPressEvent(e);
}

bool TfrmSystem::eventFilter(QObject* watched, QEvent* e) {
    if ((watched == spnTransportQty || watched == spnTradeQty) && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        ShowInfo();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace ov
