/*
 * Builds the system window and keeps it in step with SystemWindowModel. The constructor makes the
 * command bar and five tabs, wires the three object lists and gives the base window four hooks
 * into the model's page state. BuildPages adds one order page per command: each is a PageSpec
 * whose Ok, Ready, Show and Open callbacks read that page's widgets and pass the values to model_.
 * RefreshData asks the model for a SystemWindowView and copies it into the labels, lists and
 * command buttons, and ListLedger fills the Ledger tab for one commodity. TurnChanged closes any
 * open page, refills the choice boxes from g_.Lists and resets the ledger before refreshing.
 */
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

// The side in pixels of every resource, stock and facility picture on the Info tab.
constexpr int kIcon = 22;

// A picture that reacts to a double-click.
class TImage : public QLabel {
  public:
    std::function<void()> OnDoubleClick;
    using QLabel::QLabel;

  protected:
    // Runs OnDoubleClick only when one was set; pictures left without one ignore double-clicks.
    void mouseDoubleClickEvent(QMouseEvent*) override {
        if (OnDoubleClick) OnDoubleClick();
    }
};

QLabel* Value(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    // The 44 pixel minimum keeps the value column open while the text is empty.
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
    // Built once on the first call. Every facility row's TypeName must be a key here, because
    // BuildInfoTab looks it up with at(), which throws std::out_of_range for a missing key.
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
    // Looked up by position in SystemFacilityRows rather than by name, so the 11 entries must
    // follow that list's order and row must stay below 11.
    static const char* const abbr[] = {"CC", "MW", "TR", "FM", "CS", "SS", "SC", "SY", "UN", "TH", "GB"};
    return abbr[row];
}

}  // namespace

TfrmSystem::TfrmSystem(GameState& g, const TMapOptions& options, QWidget* parent)
    : TObjectWindow(g, options, parent, QStringLiteral("frmSystem"), QStringLiteral("System")), model_(g) {
    // NotePage names the note page for the base. pages_ gives the base the model's current page,
    // opening a page (returning the model's answer), cancelling and the destination status, so
    // page state lives in model_ rather than in the notebook.
    style_.NotePage = static_cast<int>(SystemPage::SystemNote);
    pages_ = {[this] { return static_cast<int>(model_.Page()); },
              [this](int page) { return model_.OpenPage(static_cast<SystemPage>(page)); },
              [this] { model_.CancelPage(); }, [this] { return model_.DestinationStatus(); }};

    // The tool bar: two rows of commands.
    auto page = [](SystemPage p) { return static_cast<int>(p); };
    // Each entry binds a button member, its object name, caption, tooltip and the page its click
    // opens. RefreshData later enables the buttons by the object names given here.
    pnlSystemButtons = AddCommandBar(
        QStringLiteral("pnlSystemButtons"),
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
            {&btnInvestInTech, "btnInvestInTech", "Invest in Technology",
             "Invest in technology (from the player window)", 0},
            {&btnSystemNote, "btnSystemNote", "Attach Note", "Attach a note to the system (F9)",
             page(SystemPage::SystemNote)},
            {&btnSystemWait, "btnSystemWait", "Wait", "Wait until an hour of the turn",
             page(SystemPage::SystemWait)},
        },
        6);
    lblStatus = AddStatusLine();

    pcSystems = AddTabs(QStringLiteral("pcSystems"));
    tsInfo = BuildInfoTab();
    tsOrders = BuildPages();
    tsResults = ListTab(QStringLiteral("tsResults"), QStringLiteral("lstSystemResults"), lstSystemResults);
    tsLeaders = ListTab(QStringLiteral("tsLeaders"), QStringLiteral("lstSystemLeaders"), lstSystemLeaders);
    tsLedger = BuildLedgerTab();
    pcSystems->addTab(tsInfo, QStringLiteral("Info"));
    pcSystems->addTab(tsOrders, QStringLiteral("Orders"));
    pcSystems->addTab(tsResults, QStringLiteral("Results"));
    pcSystems->addTab(tsLeaders, QStringLiteral("Leaders"));
    pcSystems->addTab(tsLedger, QStringLiteral("Ledger"));
    SetTabs(tsInfo, tsOrders);

    // Activating a row in any of the three lists goes through ActivateListItem with the leader and
    // centre callbacks. The list is captured by pointer so that each lambda works on its own list.
    for (TObjectList* list : {lstSystemOrders, lstSystemResults, lstSystemLeaders})
        WatchList(list, [this, list](int row) { ActivateListItem(*list, row, OnLeaderClicked, OnCenterAt); });
    // Order deletion in the orders list passes the order's index to ov::DeleteOrder on the game
    // state.
    EditOrders(lstSystemOrders, [this](int32_t index) { return ov::DeleteOrder(g_, index); });

    resize(640, 500);
    // Fills every widget once without showing the window.
    RefreshData(false);
}
// ------------------------------------------------------------------ building the tabs

QWidget* TfrmSystem::BuildInfoTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsInfo"));
    auto* layout = new QGridLayout(tab);
    gbSystem = new QGroupBox(tab);
    gbSystem->setObjectName(QStringLiteral("gbSystem"));
    // The group box holds two column pairs, each a picture and its value. Resources and stock run
    // down columns 0 and 1, counted by row; facilities run down columns 2 and 3, counted by frow.
    auto* grid = new QGridLayout(gbSystem);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);

    // Every picture is a fixed kIcon square with its name and tooltip; double-click behaviour is
    // added per row below.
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
    // Each entry carries the address of its member, so the loop creates the value label and stores
    // it through r.label.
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
    // The stock rows come from SystemCommodityRows.
    const auto& commodities = SystemCommodityRows();
    for (size_t k = 0; k < commodities.size(); ++k) {
        const CommodityRow& c = commodities[k];
        auto* img = picture(QString::fromLatin1(c.Image),
                            CommodityPicture(c.Name, QStringLiteral("Pr"), QColor(160, 160, 60)),
                            QString::fromLatin1(c.Name));
        // The name is copied so that the lambda does not refer into the row.
        const std::string name = c.Name;
        // Only rows with a non-empty Button name open the Ledger tab on a double-click and list
        // that commodity there.
        if (*c.Button) {
            img->OnDoubleClick = [this, name] {
                pcSystems->setCurrentWidget(tsLedger);
                ListLedger(name);
            };
        }
        grid->addWidget(img, row, 0);
        // lblCommodities is indexed like SystemCommodityRows, and RefreshData fills it from
        // v.Commodities by the same index.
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
        // A facility picture's double-click hands the model's order for row k to Finish.
        img->OnDoubleClick = [this, k] { Finish(model_.FacilityImageOrder(k)); };
        // imgFacilities and lblFacilities share the row index, which RefreshData uses for their
        // texts and tooltips.
        imgFacilities[k] = img;
        grid->addWidget(img, frow, 2);
        lblFacilities[k] = Value(QString::fromLatin1(f.Label), gbSystem);
        grid->addWidget(lblFacilities[k], frow++, 3);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The stretch row sits under the longer of the two column pairs, keeping both packed at the
    // top.
    grid->setRowStretch(std::max(row, frow), 1);
    layout->addWidget(gbSystem, 0, 0);

    // The orders list stands to the right of the group box and takes the spare width.
    lstSystemOrders = new TObjectList(QStringLiteral("lstSystemOrders"), tab);
    lstSystemOrders->setMinimumWidth(200);
    layout->addWidget(lstSystemOrders, 0, 1);
    layout->setColumnStretch(1, 1);

    // The notes and misc texts span both columns under the group box and the list, and wrap.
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

QWidget* TfrmSystem::BuildPages() {
    // BuildOrdersTab creates the notebook and the page status label in the base; their pointers
    // are copied into this window's members.
    QWidget* tab = BuildOrdersTab(QStringLiteral("nbSystem"), true);
    nbSystem = notebook_;
    lblPageStatus = pageStatus_;

    auto form = [] { return new QWidget; };
    auto label = NamedLabel;
    // Every input on every page calls UpdatePage when it changes, so that the page is brought up
    // to date from the new values.
    auto update = [this] { UpdatePage(); };
    auto id = [](SystemPage p) { return static_cast<int>(p); };

    {  // Name System.
        QWidget* b = form();
        auto* f = new QHBoxLayout(b);
        f->addWidget(new QLabel(QStringLiteral("New name:"), b));
        edtSysName = new QLineEdit(b);
        edtSysName->setObjectName(QStringLiteral("edtSysName"));
        // Holds system names to 60 characters.
        edtSysName->setMaxLength(60);
        f->addWidget(edtSysName, 1);
        AddPage(PageSpec(id(SystemPage::NameSystem), QStringLiteral("Name System"), b)
                    .WithOk([this]() -> std::optional<PageResult> {
                        // When AskTypedText returns none, no order is given.
                        const auto name = AskTypedText(edtSysName->text(), true, AskYesNo);
                        if (!name) return std::nullopt;
                        const PageResult r = model_.NameOk(*name);
                        // The box is cleared only when the order was added, so a rejected name
                        // stays for correction.
                        if (r.Added) edtSysName->clear();
                        return r;
                    })
                    .WithReady([this] { return SystemWindowModel::NameReady(S(edtSysName->text())); })
                    .WithOpen([this] {
                        // Starts from the selected system's current name, or empty when none is
                        // selected; selectAll lets typing replace it.
                        edtSysName->setText(Q(g_.SelSysObj ? g_.SelSysObj->Text : std::string()));
                        edtSysName->selectAll();
                        edtSysName->setFocus();
                    }));
        connect(edtSysName, &QLineEdit::textChanged, this, update);
    }
    {  // Build and Salvage Facility share a page.
        // One body serves both the Build and the Salvage page.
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
        // Build must be added first: the Salvage spec is shown on the Build page's body through
        // ShownOn. Only the Build pass keeps the group box and names its OK button; the Salvage
        // pass skips that with continue.
        for (bool salvage : {false, true}) {
            const PageParts parts = AddPage(
                PageSpec(id(salvage ? SystemPage::SalvageFacility : SystemPage::BuildFacility),
                         QStringLiteral("Select Facility To Build"), b)
                    .WithOk([this]() -> std::optional<PageResult> {
                        // Ok, Ready and Show all read the combo box's current text; FacilityReady
                        // is static and depends on that name alone.
                        return model_.FacilityOk(S(cbFacilityTypes->currentText()));
                    })
                    .WithReady([this] {
                        return SystemWindowModel::FacilityReady(S(cbFacilityTypes->currentText()));
                    })
                    .WithShow([this] {
                        lblFacilityTypeCost->setText(
                            Q(model_.FacilityCost(S(cbFacilityTypes->currentText()))));
                    })
                    .WithOpen([this, salvage] {
                        // The shared group box's title and the refund note follow the mode. Index
                        // -1 opens the page with no facility chosen.
                        gbBuildFacility->setTitle(salvage ? QStringLiteral("Select Facility To Salvage")
                                                          : QStringLiteral("Select Facility To Build"));
                        lblRefundAmt->setVisible(salvage);
                        cbFacilityTypes->setCurrentIndex(-1);
                        cbFacilityTypes->setFocus();
                    })
                    .ShownOn(salvage ? id(SystemPage::BuildFacility) : 0));
            if (salvage) continue;
            gbBuildFacility = parts.Box;
            gbBuildFacility->setObjectName(QStringLiteral("gbBuildFacility"));
            parts.Ok->setObjectName(QStringLiteral("btnBuildFacilityOk"));
        }
        connect(cbFacilityTypes, &QComboBox::currentTextChanged, this, update);
    }
    {  // Build Unit.
        QWidget* b = form();
        auto* f = new QVBoxLayout(b);
        cbUnitTypes = new QComboBox(b);
        cbUnitTypes->setObjectName(QStringLiteral("cbUnitTypes"));
        f->addWidget(cbUnitTypes);
        lblUnitTypeCost = label(QStringLiteral("lblUnitTypeCost"), b);
        f->addWidget(lblUnitTypeCost);
        AddPage(PageSpec(id(SystemPage::BuildUnit), QStringLiteral("Build Unit"), b)
                    .WithOk([this]() -> std::optional<PageResult> {
                        // Unit orders, readiness and costs likewise depend only on the unit type
                        // name in the combo box.
                        return model_.UnitOk(S(cbUnitTypes->currentText()));
                    })
                    .WithReady([this] { return SystemWindowModel::UnitReady(S(cbUnitTypes->currentText())); })
                    .WithShow([this] {
                        lblUnitTypeCost->setText(Q(model_.UnitCost(S(cbUnitTypes->currentText()))));
                    })
                    .WithOpen([this] { cbUnitTypes->setCurrentIndex(-1); }));
        connect(cbUnitTypes, &QComboBox::currentTextChanged, this, update);
    }
    // One pass builds each training page. The widgets are captured by pointer because the local
    // variables end with each pass.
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
        AddPage(
            PageSpec(id(soldiers ? SystemPage::TrainSoldiers : SystemPage::TrainColonists),
                     soldiers ? QStringLiteral("Train Soldiers") : QStringLiteral("Train Colonists"), b)
                .WithOk([this, soldiers, bar, recur]() -> std::optional<PageResult> {
                    // The order takes the slider position as the quantity and the Recurring box as
                    // given.
                    return model_.TrainingOk(soldiers, bar->Position(), recur->isChecked());
                })
                .WithReady([this, soldiers, bar] { return model_.TrainingReady(soldiers, bar->Position()); })
                .WithShow([this, soldiers, bar, recur, details, cost] {
                    // While training is enabled, the details and cost come from the slider and the
                    // Recurring box. Otherwise the model's own details text and colour are shown
                    // and the cost is cleared.
                    const TrainingPage t = model_.Training(soldiers);
                    if (t.Enabled) {
                        SetLabelText(details,
                                     model_.TrainingDetails(soldiers, bar->Position(), recur->isChecked()),
                                     0);
                        cost->setText(Q(model_.TrainingCost(soldiers, bar->Position())));
                    } else {
                        SetLabelText(details, t.Details.Text, t.Details.Color);
                        cost->clear();
                    }
                })
                .WithOpen([this, soldiers, bar, recur] {
                    const TrainingPage t = model_.Training(soldiers);
                    // Both widgets are blocked while the range and position are set, so their
                    // change signals do not update the page half-way, for example with the new
                    // minimum but the old maximum.
                    const QSignalBlocker b1(bar), b2(recur);
                    recur->setChecked(false);
                    recur->setEnabled(t.Enabled);
                    bar->SetMin(t.Min);
                    bar->SetMax(t.Max);
                    bar->SetPosition(t.Position);
                    bar->setEnabled(t.Enabled);
                    bar->setFocus();
                }));
        (soldiers ? sbTrainSoldiersQty : sbTrainColonistsQty) = bar;
        (soldiers ? chkTrainSoldiersRecur : chkTrainColonistsRecur) = recur;
        (soldiers ? lblTrainSoldierDetails : lblTrainColonistDetails) = details;
        (soldiers ? lblTrainSoldiersCost : lblTrainColonistsCost) = cost;
        // Both the slider and the Recurring box refresh the details and cost as they change.
        connect(bar, &TSlideBar::OnChange, this, update);
        connect(recur, &QCheckBox::toggled, this, update);
    }
    {  // Transport Via Hub.
        QWidget* b = form();
        auto* f = new QGridLayout(b);
        f->addWidget(new QLabel(QStringLiteral("Quantity:"), b), 0, 0);
        spnTransportQty = new QSpinBox(b);
        spnTransportQty->setObjectName(QStringLiteral("spnTransportQty"));
        // 999 sends all of the commodity, as the tooltip says. The box starts at 10 when the
        // window is built, and the Open hook leaves it as it is.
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
        AddPage(PageSpec(id(SystemPage::Transport), QStringLiteral("Transport Via Hub"), b)
                    .WithOk([this]() -> std::optional<PageResult> {
                        // The order takes the quantity, the commodity, All Except (the quantity is
                        // then what stays behind, by the box's caption) and Recurring.
                        return model_.TransportOk(spnTransportQty->value(),
                                                  S(cbTransportCommodityType->currentText()),
                                                  chkAllExcept->isChecked(), chkRecurring->isChecked());
                    })
                    .WithReady(
                        [this] { return model_.TransportReady(S(cbTransportCommodityType->currentText())); })
                    .WithShow([this] {
                        // The destination and distance texts come from g_.Pick, which is filled
                        // when a system is picked on the map.
                        lblTransportDest->setText(Q(g_.Pick.Labels.lblTransportDest));
                        SetColoredLabel(lblTransportDist, g_.Pick.Labels.lblTransportDist);
                    })
                    .WithOpen([this] {
                        const QSignalBlocker block(chkRecurring);
                        // Each opening clears both check boxes.
                        chkRecurring->setChecked(false);
                        chkAllExcept->setChecked(false);
                        const int32_t range = model_.TransportRange();
                        // A range of zero or less means no working hub, and the page says so
                        // instead of giving a range.
                        lblTransportRange->setText(
                            range > 0 ? QStringLiteral("Transport range: %1 (marked on the map; pick the "
                                                       "destination system there)")
                                            .arg(range)
                                      : QStringLiteral("No working transport hub: every destination is out "
                                                       "of range."));
                        cbTransportCommodityType->setFocus();
                    })
                    .PickingDestination());
        connect(cbTransportCommodityType, &QComboBox::currentTextChanged, this, update);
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
        AddPage(PageSpec(id(SystemPage::Trade), QStringLiteral("Trade Commodities"), b)
                    .WithOk([this]() -> std::optional<PageResult> {
                        // The order takes the quantity and the commodities going out and coming
                        // in; TradeReady checks the same three values statically.
                        return model_.TradeOk(spnTradeQty->value(), S(cbTradeCommodityTypeOut->currentText()),
                                              S(cbTradeCommodityTypeIn->currentText()));
                    })
                    .WithReady([this] {
                        return SystemWindowModel::TradeReady(spnTradeQty->value(),
                                                             S(cbTradeCommodityTypeOut->currentText()),
                                                             S(cbTradeCommodityTypeIn->currentText()));
                    })
                    .WithShow([this] {
                        // The estimate is recomputed from the current quantity and pair on every
                        // update.
                        lblTradeEstimatedQty->setText(Q(model_.TradeEstimateText(
                            spnTradeQty->value(), S(cbTradeCommodityTypeOut->currentText()),
                            S(cbTradeCommodityTypeIn->currentText()))));
                    })
                    .WithOpen([this] {
                        const QSignalBlocker block(spnTradeQty);
                        // The range 0 to TradeMaximum is set before the value, because QSpinBox
                        // clamps setValue to the current range; the blocker keeps both steps from
                        // updating the page.
                        spnTradeQty->setRange(0, model_.TradeMaximum());
                        spnTradeQty->setValue(model_.TradeStart());
                    }));
        connect(spnTradeQty, &QSpinBox::valueChanged, this, update);
        connect(cbTradeCommodityTypeOut, &QComboBox::currentTextChanged, this, update);
        connect(cbTradeCommodityTypeIn, &QComboBox::currentTextChanged, this, update);
    }
    {  // System Note.
        QWidget* b = form();
        auto* f = new QVBoxLayout(b);
        edtSystemNote = new QLineEdit(b);
        edtSystemNote->setObjectName(QStringLiteral("edtSystemNote"));
        // Notes are held to 200 characters.
        edtSystemNote->setMaxLength(200);
        f->addWidget(edtSystemNote);
        chkSystemNoteAsMarker = new QCheckBox(QStringLiteral("Show as Marker"), b);
        chkSystemNoteAsMarker->setObjectName(QStringLiteral("chkSystemNoteAsMarker"));
        f->addWidget(chkSystemNoteAsMarker);
        AddPage(PageSpec(id(SystemPage::SystemNote), QStringLiteral("System Note"), b)
                    .WithOk([this]() -> std::optional<PageResult> {
                        // When AskTypedText returns none, no note order is given.
                        const auto note = AskTypedText(edtSystemNote->text(), false, AskYesNo);
                        if (!note) return std::nullopt;
                        return model_.NoteOk(*note, chkSystemNoteAsMarker->isChecked());
                    })
                    .WithReady([this] { return SystemWindowModel::NoteReady(S(edtSystemNote->text())); })
                    .WithOpen([this] {
                        // Each opening starts a fresh note with the marker unchecked.
                        edtSystemNote->clear();
                        chkSystemNoteAsMarker->setChecked(false);
                        edtSystemNote->setFocus();
                    }));
        connect(edtSystemNote, &QLineEdit::textChanged, this, update);
    }
    {  // System Wait.
        QWidget* b = form();
        auto* f = new QVBoxLayout(b);
        sbSystemWait = new TSlideBar(b);
        sbSystemWait->setObjectName(QStringLiteral("sbSystemWait"));
        // Positions run from 0 to 100, and each opening starts at 50. WaitText turns the position
        // into the label text and WaitOk turns it into the order.
        sbSystemWait->SetMin(0);
        sbSystemWait->SetMax(100);
        sbSystemWait->SetHandCursor(true);
        sbSystemWait->setMinimumHeight(36);
        f->addWidget(sbSystemWait);
        lblSystemWait = label(QStringLiteral("lblSystemWait"), b);
        f->addWidget(lblSystemWait);
        AddPage(PageSpec(id(SystemPage::SystemWait), QStringLiteral("System Wait"), b)
                    .WithOk([this]() -> std::optional<PageResult> {
                        return model_.WaitOk(sbSystemWait->Position());
                    })
                    .WithShow([this] {
                        lblSystemWait->setText(Q(SystemWindowModel::WaitText(sbSystemWait->Position())));
                    })
                    .WithOpen([this] {
                        const QSignalBlocker block(sbSystemWait);
                        sbSystemWait->SetPosition(50);
                        sbSystemWait->setFocus();
                    }));
        connect(sbSystemWait, &TSlideBar::OnChange, this, update);
    }
    {  // Link Systems.
        QWidget* b = form();
        auto* f = new QVBoxLayout(b);
        f->addWidget(WrappedText(
            QStringLiteral("Pick the parent system on the map. Pick this system to cancel its link."), b));
        lblLinkDest = label(QStringLiteral("lblLinkDest"), b);
        lblLinkDist = label(QStringLiteral("lblLinkDist"), b);
        f->addWidget(lblLinkDest);
        f->addWidget(lblLinkDist);
        // Ok and Ready read no widget: the parent system is whatever was picked on the map and
        // kept in g_.Pick. Picking this same system is the way to cancel its link.
        const PageParts parts =
            AddPage(PageSpec(id(SystemPage::LinkSystems), QStringLiteral("Select Parent System"), b)
                        .WithOk([this]() -> std::optional<PageResult> { return model_.LinkOk(); })
                        .WithReady([this] { return model_.LinkReady(); })
                        .WithShow([this] {
                            lblLinkDest->setText(Q(g_.Pick.Labels.lblLinkDest));
                            SetColoredLabel(lblLinkDist, g_.Pick.Labels.lblLinkDist);
                        })
                        .PickingDestination());
        parts.Ok->setObjectName(QStringLiteral("btnLinkSystemsOk"));
    }
    // ClearPage resets the name and note edits, the facility and unit choices and their cost
    // labels.
    ClearPage = [this] {
        edtSysName->clear();
        edtSystemNote->clear();
        cbFacilityTypes->setCurrentIndex(-1);
        cbUnitTypes->setCurrentIndex(-1);
        lblFacilityTypeCost->clear();
        lblUnitTypeCost->clear();
    };
    // Esc in the two spin boxes cancels as the Cancel buttons do.
    EscapeShowsInfo(spnTransportQty);
    // Esc in the two spin boxes goes back as the Cancel buttons do.
    EscapeShowsInfo(spnTradeQty);
    return tab;
}
QWidget* TfrmSystem::BuildLedgerTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsLedger"));
    auto* v = new QVBoxLayout(tab);
    lblLedgerTitle = new QLabel(tab);
    lblLedgerTitle->setObjectName(QStringLiteral("lblLedgerTitle"));
    v->addWidget(lblLedgerTitle);
    lstLedger = new TListing(tab);
    lstLedger->setObjectName(QStringLiteral("lstLedger"));
    v->addWidget(lstLedger, 1);
    // Three to a row, so that the tab is no wider than the window's command buttons.
    auto* row = new QGridLayout;
    // Exclusive, so only one commodity button is down at a time.
    grpLedger = new QButtonGroup(tab);
    grpLedger->setExclusive(true);
    const auto& commodities = SystemCommodityRows();
    // The first six commodity rows, in this order, give the buttons, so SystemCommodityRows must
    // hold at least six.
    QToolButton** buttons[] = {&btnCredits, &btnMetals, &btnFuel, &btnFood, &btnColonists, &btnSoldiers};
    for (size_t k = 0; k < 6; ++k) {
        const CommodityRow& c = commodities[k];
        auto* b = new QToolButton(tab);
        b->setObjectName(QString::fromLatin1(c.Button));
        b->setText(QString::fromLatin1(c.Name));
        b->setCheckable(true);
        b->setIcon(CommodityPicture(c.Name, QString(), QColor(128, 128, 128)));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        grpLedger->addButton(b);
        // k / 3 and k % 3 place the buttons three to a row: k = 4 lands in row 1, column 1.
        row->addWidget(b, static_cast<int>(k / 3), static_cast<int>(k % 3));
        *buttons[k] = b;
        const std::string name = c.Name;
        // A click lists the commodity named on that button.
        connect(b, &QToolButton::clicked, this, [this, name] { ListLedger(name); });
    }
    // Credits is down at the start, matching the ledger commodity that TurnChanged sets.
    btnCredits->setChecked(true);
    for (int c = 0; c < 3; ++c) row->setColumnStretch(c, 1);
    v->addLayout(row);
    return tab;
}

// ------------------------------------------------------------------ refreshing

void TfrmSystem::FillChoiceLists() {
    // TurnChanged runs this, so every choice box follows the lists of the loaded turn.
    FillChoices(cbFacilityTypes, g_.Lists.cbFacilityTypes);
    FillChoices(cbUnitTypes, g_.Lists.cbUnitTypes);
    FillChoices(cbTransportCommodityType, g_.Lists.cbTransportCommodityType);
    FillChoices(cbTradeCommodityTypeOut, g_.Lists.cbTradeCommodityTypeOut);
    FillChoices(cbTradeCommodityTypeIn, g_.Lists.cbTradeCommodityTypeIn);
}

void TfrmSystem::RefreshData(bool forceShow) {
    const SystemWindowView v = model_.View(options_.DebugMode);
    // A SID of zero means there is no system to show: the title is generic and the group box has
    // none.
    setWindowTitle(v.SID ? Q(v.Caption) : QStringLiteral("System"));
    lblStatus->setText(Q(v.Status));
    // The status line takes space only when it has text.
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
        // The tooltip falls back to the row's plural name when the model gives no hint; the value
        // label repeats it.
        imgFacilities[k]->setToolTip(Q(f.Hint.empty() ? SystemFacilityRows()[k].Plural : f.Hint));
        lblFacilities[k]->setToolTip(imgFacilities[k]->toolTip());
    }
    lblSystemNotes->setText(Q(v.lblSystemNotes));
    lblSystemMisc->setText(Q(v.lblSystemMisc));
    // In debug mode all three lists show indices.
    for (TObjectList* l : {lstSystemOrders, lstSystemResults, lstSystemLeaders})
        l->ShowIndices = options_.DebugMode;
    lstSystemOrders->SetItems(v.lstSystemOrders);
    lstSystemResults->SetItems(v.lstSystemResults);
    lstSystemLeaders->SetItems(v.lstSystemLeaders);
    // Buttons are enabled by object name; a name with no button in pnlSystemButtons is passed
    // over.
    v.Commands.ForEach([this](const char* name, bool on) {
        if (auto* b = pnlSystemButtons->findChild<QToolButton*>(QString::fromLatin1(name))) b->setEnabled(on);
    });
    // The ledger is listed again on every refresh.
    ListLedger();
    // With forceShow, a hidden window is shown and raised; a visible one is left where it is.
    if (forceShow && !isVisible()) {
        show();
        raise();
    }
}

void TfrmSystem::ListLedger(const std::string& commodity) {
    const LedgerListing l = model_.Ledger(commodity);
    lblLedgerTitle->setText(Q(l.Title));
    lstLedger->SetLines(l.Lines);
    // A Selected value below zero leaves the current row as it is.
    if (l.Selected >= 0) lstLedger->setCurrentRow(l.Selected);
    // The button of the commodity listed stays down.
    const std::string shown = g_.CommodityName(g_.LedgerCommodity);
    for (QAbstractButton* b : grpLedger->buttons())
        if (S(b->text()) == shown) b->setChecked(true);
}

void TfrmSystem::TurnChanged() {
    // The open page is cancelled before the choice lists are refilled. The Orders tab (index 1) is
    // hidden, the notebook goes back to page 0 and the ledger starts again at credits for the new
    // turn.
    model_.CancelPage();
    FillChoiceLists();
    pcSystems->setTabVisible(1, false);
    nbSystem->setCurrentIndex(0);
    g_.LedgerCommodity = g_.Types.CTypeCredits;
    RefreshData(false);
}

void TfrmSystem::SelectionChanged() {
    FollowSelection([this] { model_.SelectionChanged(); });
}

}  // namespace ov
