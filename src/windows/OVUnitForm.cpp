/*
 * Builds and fills the unit window: an Info tab with the unit's details, its order list with spend
 * totals and a timeline strip, Results and Leaders lists, and an Orders notebook with one page per
 * tool-bar command. Every value shown and every order given goes through UnitWindowModel; the
 * window copies model_.View() into widgets and hands widget values to each page's Ok, Ready, Show
 * and Open callbacks. ShowSpend follows the current order row, DestinationHovered previews a map
 * destination on the Move and Jump pages without picking it, and TurnChanged cancels the open page
 * before the choice lists are refilled and the pages reset.
 */
#include "windows/OVUnitForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/MapOptions.h"
#include "controls/SlideBar.h"
#include "game/Colors.h"
#include "game/Fields.h"
#include "session/GameState.h"
#include "windows/FormParts.h"
#include "windows/ObjectList.h"

namespace ov {

/// The timeline strip under the order list: the hours each order of the unit ends at, 100
/// hours across the strip's width, the clicked order highlighted.
class TTimelineStrip : public QWidget {
  public:
    // Keeps a reference to the window's model and asks it for the timeline again on every paint,
    // so the strip follows order edits after a repaint.
    TTimelineStrip(const UnitWindowModel& model, QWidget* parent) : QWidget(parent), model_(model) {
        setObjectName(QStringLiteral("pbTimeline"));
        setMinimumHeight(14);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The value passed to Timeline to mark one block; ShowSpend sets it from the current order row
    // and then calls update.
    int Highlight = 0;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(235, 235, 235));
        const int h = height();
        // Timeline receives the strip's pixel width, so each block's Left and Right are already
        // pixel columns.
        for (const TimelineBlock& b : model_.Timeline(width(), Highlight)) {
            QColor c = b.Over ? QColor(255, 170, 170) : QColor(120, 170, 230);
            // Over blocks are drawn in red tones and the others in blue; the highlighted block
            // gets the darker shade of its tone.
            if (b.Highlighted) c = b.Over ? QColor(220, 0, 0) : QColor(30, 90, 200);
            // The max keeps an empty block visible: with Left and Right both 40 it is still drawn
            // one pixel wide.
            p.fillRect(QRect(b.Left, 1, std::max(1, b.Right - b.Left), h - 2), c);
            p.setPen(QColor(40, 40, 40));
            // A dark divider at each block's right edge separates orders that end close together.
            p.drawLine(b.Right, 0, b.Right, h);
        }
        p.setPen(QColor(150, 150, 150));
        // The -1 adjustment keeps the one-pixel border's right and bottom edges inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

  private:
    const UnitWindowModel& model_;
};

namespace {

// A red line of a page that tells the player what the order will run into; hidden (taking no
// room) until there is something to tell.
QLabel* HintLabel(const QString& name, QWidget* parent) {
    // Named like the other labels, coloured with the game's red and hidden at first.
    QLabel* l = NamedLabel(name, parent);
    l->setStyleSheet(QStringLiteral("color: %1").arg(ToQColor(clr::Red).name()));
    l->hide();
    return l;
}

void ShowHint(QLabel* l, const std::string& text) {
    l->setText(Q(text));
    // Empty text hides the label; a hidden widget takes no room in its layout, so the page does
    // not keep a blank line.
    l->setVisible(!text.empty());
}

}  // namespace

TfrmUnit::TfrmUnit(GameState& g, const TMapOptions& options, QWidget* parent)
    : TObjectWindow(g, options, parent, QStringLiteral("frmUnit"), QStringLiteral("Unit")), model_(g) {
    // Tells the shared window code which page number is the Note page.
    style_.NotePage = static_cast<int>(UnitPage::UnitNote);
    // The four callbacks through which the shared page code reaches the model, in this order: the
    // open page's number, opening a page (the model may refuse), cancelling it and the destination
    // status.
    pages_ = {[this] { return static_cast<int>(model_.Page()); },
              [this](int page) { return model_.OpenPage(static_cast<UnitPage>(page)); },
              [this] { model_.CancelPage(); }, [this] { return model_.DestinationStatus(); }};

    // Page numbers are the UnitPage values as ints; the command bar and every AddPage use the same
    // numbers.
    auto page = [](UnitPage p) { return static_cast<int>(p); };
    // Each entry ties a button field to its caption, tooltip and the page its command opens.
    pnlUnitButtons = AddCommandBar(
        QStringLiteral("pnlUnitButtons"),
        {
            {&btnNameUnit, "btnNameUnit", "Name", "Give the ship a new name", page(UnitPage::NameUnit)},
            {&btnMoveUnit, "btnMoveUnit", "Move", "Move to a place picked on the map",
             page(UnitPage::MoveUnit)},
            {&btnJumpUnit, "btnJumpUnit", "Jump", "Jump to a place picked on the map",
             page(UnitPage::JumpUnit)},
            {&btnBuildModule, "btnBuildModule", "Build Module", "Build a module",
             page(UnitPage::BuildModule)},
            {&btnPrivateer, "btnPrivateer", "Privateer", "Convert to a privateer or back",
             page(UnitPage::Privateer)},
            {&btnUnitLoad, "btnUnitLoad", "Load", "Load cargo", page(UnitPage::Load)},
            {&btnUnitUnload, "btnUnitUnload", "Unload", "Unload cargo", page(UnitPage::Unload)},
            {&btnChangePosture, "btnChangePosture", "Posture", "Change the posture",
             page(UnitPage::ChangePosture)},
            {&btnDetailedScan, "btnDetailedScan", "Detailed Scan", "Fire a probe or deploy a buoy or mines",
             page(UnitPage::DetailedScan)},
            {&btnSelfDestruct, "btnSelfDestruct", "Self Destruct", "Destroy the ship",
             page(UnitPage::SelfDestruct)},
            {&btnUnitNote, "btnUnitNote", "Note", "Attach a note to the ship", page(UnitPage::UnitNote)},
            {&btnUnitWait, "btnUnitWait", "Wait", "Wait until an hour of the turn", page(UnitPage::UnitWait)},
        },
        6);
    lblStatus = AddStatusLine();

    pcUnits = AddTabs(QStringLiteral("pcUnits"));
    tsInfo = BuildInfoTab();
    tsOrders = BuildPages();
    // ListTab creates the tab and stores the new list in the field it is handed.
    tsResults = ListTab(QStringLiteral("tsResults"), QStringLiteral("lstUnitResults"), lstUnitResults);
    tsLeaders = ListTab(QStringLiteral("tsLeaders"), QStringLiteral("lstUnitLeaders"), lstUnitLeaders);
    pcUnits->addTab(tsInfo, QStringLiteral("Info"));
    pcUnits->addTab(tsOrders, QStringLiteral("Orders"));
    pcUnits->addTab(tsResults, QStringLiteral("Results"));
    pcUnits->addTab(tsLeaders, QStringLiteral("Leaders"));
    SetTabs(tsInfo, tsOrders);

    // The same activation rule for all three lists: leader items go to OnLeaderClicked, other
    // items with a place to the centring callback.
    for (TObjectList* list : {lstUnitOrders, lstUnitResults, lstUnitLeaders}) {
        WatchList(list, [this, list](int row) {
            ActivateListItem(*list, row, OnLeaderClicked,
                             list == lstUnitResults && OnResultAt ? OnResultAt : OnCenterAt);
        });
    }
    // A new current row moves the spend labels and the timeline highlight to that order.
    connect(lstUnitOrders, &QListWidget::currentRowChanged, this, [this] { ShowSpend(); });
    // Deletion works on the list's current row; the id argument is not used.
    EditOrders(lstUnitOrders, [this](int32_t) { return model_.DeleteItem(lstUnitOrders->currentRow()); });
    // The new order is the unit's last: its time, fuel and distance show at once.
    AfterOk = [this](const PageResult& r) {
        // Selecting the new last row fires currentRowChanged, which runs ShowSpend for it.
        if (r.Added) lstUnitOrders->setCurrentRow(lstUnitOrders->count() - 1);
    };
    resize(640, 520);
    // Runs after every widget exists, since RefreshData writes to all of them.
    RefreshData(false);
}

QWidget* TfrmUnit::BuildInfoTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsInfo"));
    auto* layout = new QHBoxLayout(tab);
    auto* info = new QGroupBox(tab);
    info->setObjectName(QStringLiteral("gbUnit"));
    auto* form = new QFormLayout(info);
    form->setVerticalSpacing(3);
    // Creates the label, stores it through the reference into the named field and adds it as a
    // captioned row of the form.
    auto add = [&](const char* caption, QLabel*& label, const char* name) {
        label = NamedLabel(QString::fromLatin1(name), info);
        label->setMinimumWidth(170);
        form->addRow(QString::fromLatin1(caption), label);
    };
    add("Type:", lblUnitType, "lblUnitType");
    add("Location:", lblUnitLocation, "lblUnitLocation");
    add("Crew:", lblUnitCrew, "lblUnitCrew");
    add("Posture:", lblUnitPosture, "lblUnitPosture");
    add("Modules:", lblUnitModules, "lblUnitModules");
    add("Free spaces:", lblUnitFreeSpaces, "lblUnitFreeSpaces");
    add("Cargo space:", lblCargoSpace, "lblCargoSpace");
    add("Cargo:", lblUnitStockpile, "lblUnitStockpile");
    add("Leaders:", lblUnitLeaders, "lblUnitLeaders");
    add("Notes:", lblUnitNotes, "lblUnitNotes");
    add("System:", lblSystemStockpile, "lblSystemStockpile");
    lblUnitNotes->setStyleSheet(QStringLiteral("color: rgb(47, 105, 255); font-weight: bold"));
    // The details box and the order column share the width 2 to 3.
    layout->addWidget(info, 2);

    auto* right = new QVBoxLayout;
    lstUnitOrders = new TObjectList(QStringLiteral("lstUnitOrders"), tab);
    right->addWidget(lstUnitOrders, 1);
    lblUnitSpendValues = NamedLabel(QStringLiteral("lblUnitSpendValues"), tab);
    lblUnitSpendValuesTot = NamedLabel(QStringLiteral("lblUnitSpendValuesTot"), tab);
    right->addWidget(lblUnitSpendValues);
    right->addWidget(lblUnitSpendValuesTot);
    // The strip reads the same model_ the window uses, so it needs no copy of the orders.
    pbTimeline = new TTimelineStrip(model_, tab);
    right->addWidget(pbTimeline);
    layout->addLayout(right, 3);
    return tab;
}

QWidget* TfrmUnit::BuildPages() {
    // BuildOrdersTab creates the notebook and the page status label; they are copied into the
    // public fields.
    QWidget* tab = BuildOrdersTab(QStringLiteral("nbUnit"), true);
    nbUnit = notebook_;
    lblPageStatus = pageStatus_;
    // Edits on the pages call UpdatePage through this, so the open page's labels and OK button
    // follow the widgets.
    auto update = [this] { UpdatePage(); };
    auto id = [](UnitPage p) { return static_cast<int>(p); };

    {  // Name.
        auto* b = new QWidget;
        auto* f = new QHBoxLayout(b);
        f->addWidget(new QLabel(QStringLiteral("New name:"), b));
        edtUnitName = new QLineEdit(b);
        edtUnitName->setObjectName(QStringLiteral("edtUnitName"));
        edtUnitName->setMaxLength(60);
        f->addWidget(edtUnitName, 1);
        AddPage(PageSpec(id(UnitPage::NameUnit), QStringLiteral("Name Ship"), b)
                    .WithOk([this]() -> std::optional<PageResult> {
                        // An empty result from AskTypedText ends OK with no order and the page
                        // stays open.
                        const auto name = AskTypedText(edtUnitName->text(), true, AskYesNo);
                        if (!name) return std::nullopt;
                        return model_.NameOk(*name);
                    })
                    .WithReady([this] { return UnitWindowModel::NameReady(S(edtUnitName->text())); })
                    .WithOpen([this] {
                        // Starts from the ship's current name, or empty when no unit is selected.
                        edtUnitName->setText(Q(g_.SelUnitObj ? g_.SelUnitObj->Text : std::string()));
                        // Selecting the text lets typing replace the whole name.
                        edtUnitName->selectAll();
                        edtUnitName->setFocus();
                    }));
        connect(edtUnitName, &QLineEdit::textChanged, this, update);
    }
    {  // Move.
        auto* b = new QWidget;
        auto* f = new QVBoxLayout(b);
        sbSpeed = new TSlideBar(b);
        sbSpeed->setObjectName(QStringLiteral("sbSpeed"));
        sbSpeed->SetTicks(true);
        sbSpeed->SetHandCursor(true);
        sbSpeed->setMinimumHeight(36);
        lblSpeed = NamedLabel(QStringLiteral("lblSpeed"), b);
        lblUnitDest = NamedLabel(QStringLiteral("lblUnitDest"), b);
        lblUnitMoveDist = NamedLabel(QStringLiteral("lblUnitMoveDist"), b);
        lblUnitMoveTotalDist = NamedLabel(QStringLiteral("lblUnitMoveTotalDist"), b);
        lblUnitMoveFuel = HintLabel(QStringLiteral("lblUnitMoveFuel"), b);
        for (QWidget* w : std::initializer_list<QWidget*>{sbSpeed, lblSpeed, lblUnitDest, lblUnitMoveDist,
                                                          lblUnitMoveTotalDist, lblUnitMoveFuel})
            f->addWidget(w);
        AddPage(PageSpec(id(UnitPage::MoveUnit), QStringLiteral("Move (pick the destination on the map)"), b)
                    .WithOk([this]() -> std::optional<PageResult> { return model_.MoveOk(); })
                    .WithReady([this] { return model_.MoveReady(); })
                    .WithShow([this] {
                        const DestLabels& l = g_.Pick.Labels;
                        // Clears the preview colour that DestinationHovered sets, so the picked
                        // destination shows in the normal colour.
                        for (QLabel* label : {lblUnitDest, lblUnitMoveDist, lblUnitMoveTotalDist})
                            label->setStyleSheet({});
                        lblSpeed->setText(Q(UnitWindowModel::SpeedText(sbSpeed->Position())));
                        lblUnitDest->setText(Q(l.lblUnitDest));
                        lblUnitMoveDist->setText(Q(l.lblUnitMoveDist));
                        lblUnitMoveTotalDist->setText(Q(l.lblUnitMoveTotalDist));
                        ShowHint(lblUnitMoveFuel, model_.FuelHint());
                    })
                    .WithOpen([this] {
                        const SpeedRange r = model_.Speed();
                        // Blocks OnChange while the range and position are set, so no half-set
                        // position reaches the model; the model gets r.Position once, by the
                        // explicit call below.
                        const QSignalBlocker block(sbSpeed);
                        sbSpeed->SetMin(r.Min);
                        sbSpeed->SetMax(r.Max);
                        sbSpeed->SetPosition(r.Position);
                        model_.SetSpeed(r.Position);
                        sbSpeed->setFocus();
                    })
                    .PickingDestination());
        connect(sbSpeed, &TSlideBar::OnChange, this, [this](int position) {
            // The model learns the speed before UpdatePage, so the Show callback reads the new
            // speed text and fuel hint.
            model_.SetSpeed(position);
            UpdatePage();
        });
    }
    {  // Jump.
        auto* b = new QWidget;
        auto* f = new QVBoxLayout(b);
        lblJumpDest = NamedLabel(QStringLiteral("lblJumpDest"), b);
        lblUnitJumpDist = NamedLabel(QStringLiteral("lblUnitJumpDist"), b);
        lblUnitJumpTotalDist = NamedLabel(QStringLiteral("lblUnitJumpTotalDist"), b);
        lblUnitJumpFuel = HintLabel(QStringLiteral("lblUnitJumpFuel"), b);
        f->addWidget(lblJumpDest);
        f->addWidget(lblUnitJumpDist);
        f->addWidget(lblUnitJumpTotalDist);
        f->addWidget(lblUnitJumpFuel);
        AddPage(PageSpec(id(UnitPage::JumpUnit), QStringLiteral("Jump (pick the destination on the map)"), b)
                    .WithOk([this]() -> std::optional<PageResult> { return model_.JumpOk(); })
                    .WithReady([this] { return model_.JumpReady(); })
                    .WithShow([this] {
                        const DestLabels& l = g_.Pick.Labels;
                        // Same colour reset as on the Move page, for the labels DestinationHovered
                        // recolours.
                        for (QLabel* label : {lblJumpDest, lblUnitJumpDist, lblUnitJumpTotalDist})
                            label->setStyleSheet({});
                        lblJumpDest->setText(Q(l.lblJumpDest));
                        lblUnitJumpDist->setText(Q(l.lblUnitJumpDist));
                        lblUnitJumpTotalDist->setText(Q(l.lblUnitJumpTotalDist));
                        ShowHint(lblUnitJumpFuel, model_.FuelHint());
                    })
                    .PickingDestination());
    }
    {  // Build Module.
        auto* b = new QWidget;
        auto* f = new QVBoxLayout(b);
        cbModuleTypes = new QComboBox(b);
        cbModuleTypes->setObjectName(QStringLiteral("cbModuleTypes"));
        lblModuleTypeCost = NamedLabel(QStringLiteral("lblModuleTypeCost"), b);
        f->addWidget(cbModuleTypes);
        f->addWidget(lblModuleTypeCost);
        AddPage(PageSpec(id(UnitPage::BuildModule), QStringLiteral("Build Module"), b)
                    .WithOk([this]() -> std::optional<PageResult> {
                        // The module is passed by the combo's text, not by index.
                        return model_.BuildModuleOk(S(cbModuleTypes->currentText()));
                    })
                    .WithReady(
                        [this] { return UnitWindowModel::BuildModuleReady(S(cbModuleTypes->currentText())); })
                    .WithShow([this] {
                        lblModuleTypeCost->setText(Q(model_.ModuleCost(S(cbModuleTypes->currentText()))));
                    })
                    .WithOpen([this] {
                        // Index -1 leaves no module chosen when the page opens.
                        cbModuleTypes->setCurrentIndex(-1);
                        cbModuleTypes->setFocus();
                    }));
        connect(cbModuleTypes, &QComboBox::currentTextChanged, this, update);
    }
    {  // Privateer.
        auto* b = new QWidget;
        auto* f = new QVBoxLayout(b);
        lblPrivateerCost = NamedLabel(QStringLiteral("lblPrivateerCost"), b);
        f->addWidget(lblPrivateerCost);
        // AddPage hands back the page's box; it is kept so Show can retitle it with the model's
        // caption.
        gbPrivateer =
            AddPage(PageSpec(id(UnitPage::Privateer), QStringLiteral("Privateer"), b)
                        .WithOk([this]() -> std::optional<PageResult> { return model_.PrivateerOk(); })
                        .WithReady([this] { return model_.Privateer().OkEnabled; })
                        .WithShow([this] {
                            const PrivateerPage p = model_.Privateer();
                            gbPrivateer->setTitle(Q(p.Caption));
                            lblPrivateerCost->setText(Q(p.CostText));
                        }))
                .Box;
    }
    // One loop builds both the Load and the Unload page from the same widgets; only the Load page
    // gets the cargo needed and free cargo rows.
    for (bool load : {true, false}) {  // Load, Unload.
        auto* b = new QWidget;
        auto* f = new QFormLayout(b);
        f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        auto* qty = new QSpinBox(b);
        qty->setObjectName(load ? QStringLiteral("spinLoadQty") : QStringLiteral("spinUnLoadQty"));
        // Quantities run from 1 to 999 and start at 10.
        qty->setRange(1, 999);
        qty->setValue(10);
        qty->setMinimumWidth(90);
        qty->setToolTip(QStringLiteral("999 takes all of it"));
        auto* what = new QComboBox(b);
        what->setObjectName(load ? QStringLiteral("cbLoadCommodity") : QStringLiteral("cbUnloadCommodity"));
        what->setMinimumWidth(180);
        auto* except = new QCheckBox(QStringLiteral("All Except Amt Listed"), b);
        except->setObjectName(load ? QStringLiteral("chkLoadAllExcept")
                                   : QStringLiteral("chkUnloadAllExcept"));
        QLabel* place = NamedLabel(
            load ? QStringLiteral("lblUnitLoadCurrLoc") : QStringLiteral("lblUnitUnloadCurrLoc"), b);
        QLabel* partner = NamedLabel(
            load ? QStringLiteral("lblUnitLoadFromDest") : QStringLiteral("lblUnitUnloadToDest"), b);
        f->addRow(QStringLiteral("Quantity:"), qty);
        f->addRow(QStringLiteral("Commodity:"), what);
        f->addRow(QString(), except);
        if (load) {
            lblCargoRequired = NamedLabel(QStringLiteral("lblCargoRequired"), b);
            lblCargoSpaceAvailable = NamedLabel(QStringLiteral("lblCargoSpaceAvailable"), b);
            f->addRow(QStringLiteral("Cargo needed:"), lblCargoRequired);
            f->addRow(QStringLiteral("Free cargo:"), lblCargoSpaceAvailable);
        }
        QLabel* hint = HintLabel(load ? QStringLiteral("lblLoadHint") : QStringLiteral("lblUnloadHint"), b);
        f->addRow(hint);
        f->addRow(QStringLiteral("At:"), place);
        f->addRow(load ? QStringLiteral("From ship:") : QStringLiteral("To ship:"), partner);
        AddPage(PageSpec(id(load ? UnitPage::Load : UnitPage::Unload),
                         load ? QStringLiteral("Load Cargo (pick a ship on the map to load from it)")
                              : QStringLiteral("Unload Cargo (pick a ship on the map to unload to it)"),
                         b)
                    .WithOk([this, qty, what, except]() -> std::optional<PageResult> {
                        return model_.LoadOk(qty->value(), S(what->currentText()), except->isChecked());
                    })
                    .WithReady([what] { return UnitWindowModel::LoadReady(S(what->currentText())); })
                    .WithShow([this, load, qty, what, except, hint, place, partner] {
                        if (load) {
                            // Cargo needed and free space depend on both the quantity and the
                            // commodity.
                            const CargoLabels c = model_.Cargo(qty->value(), S(what->currentText()));
                            lblCargoRequired->setText(Q(c.lblCargoRequired));
                            lblCargoSpaceAvailable->setText(Q(c.lblCargoSpaceAvailable));
                        }
                        ShowHint(hint,
                                 model_.CargoHint(qty->value(), S(what->currentText()), except->isChecked()));
                        place->setText(Q(model_.LoadLocationText()));
                        const DestLabels& l = g_.Pick.Labels;
                        // The partner ship shown comes from the map pick's labels, for loading
                        // from or unloading to.
                        partner->setText(Q(load ? l.lblUnitLoadFromDest : l.lblUnitUnloadToDest));
                    })
                    .WithOpen([qty, what, except] {
                        // Opening clears the All Except box and the commodity but keeps the last
                        // quantity, selected so typing replaces it.
                        except->setChecked(false);
                        what->setCurrentIndex(-1);
                        qty->setFocus();
                        qty->selectAll();
                    })
                    .PickingDestination());
        (load ? spinLoadQty : spinUnLoadQty) = qty;
        (load ? cbLoadCommodity : cbUnloadCommodity) = what;
        (load ? chkLoadAllExcept : chkUnloadAllExcept) = except;
        (load ? lblUnitLoadFromDest : lblUnitUnloadToDest) = partner;
        (load ? lblUnitLoadCurrLoc : lblUnitUnloadCurrLoc) = place;
        (load ? lblLoadHint : lblUnloadHint) = hint;
        // All three inputs re-run UpdatePage, so the hint and cargo figures track every edit.
        connect(qty, &QSpinBox::valueChanged, this, update);
        connect(what, &QComboBox::currentTextChanged, this, update);
        connect(except, &QCheckBox::toggled, this, update);
    }
    {  // Change Posture.
        auto* b = new QWidget;
        auto* f = new QVBoxLayout(b);
        cbPosture = new QComboBox(b);
        cbPosture->setObjectName(QStringLiteral("cbPosture"));
        // Filled once, in the order of Postures, because PostureOk receives the combo's index.
        for (const char* p : UnitWindowModel::Postures()) cbPosture->addItem(QString::fromLatin1(p));
        f->addWidget(cbPosture);
        AddPage(PageSpec(id(UnitPage::ChangePosture), QStringLiteral("Change Posture"), b)
                    .WithOk([this]() -> std::optional<PageResult> {
                        return model_.PostureOk(cbPosture->currentIndex());
                    })
                    .WithOpen([this] {
                        // Each opening starts from kPostureStart, not from the last choice.
                        cbPosture->setCurrentIndex(UnitWindowModel::kPostureStart);
                        cbPosture->setFocus();
                    }));
    }
    {  // Detailed Scan.
        auto* b = new QWidget;
        auto* f = new QGridLayout(b);
        rbProbe = new QRadioButton(QStringLiteral("Probe"), b);
        rbSensorBuoy = new QRadioButton(QStringLiteral("Sensor Buoy"), b);
        rbMinefield = new QRadioButton(QStringLiteral("Minefield"), b);
        rbProbe->setObjectName(QStringLiteral("rbProbe"));
        rbSensorBuoy->setObjectName(QStringLiteral("rbSensorBuoy"));
        rbMinefield->setObjectName(QStringLiteral("rbMinefield"));
        f->addWidget(rbProbe, 0, 0);
        f->addWidget(rbSensorBuoy, 0, 1);
        f->addWidget(rbMinefield, 0, 2);
        const std::pair<ProbeChoice, QRadioButton*> choices[] = {{ProbeChoice::Probe, rbProbe},
                                                                 {ProbeChoice::SensorBuoy, rbSensorBuoy},
                                                                 {ProbeChoice::Minefield, rbMinefield}};
        for (const auto& [choice, button] : choices) {
            const ProbeChoice c = choice;
            // toggled fires for the button turning off as well as the one turning on; only the new
            // choice is sent to the model, but both run UpdatePage.
            connect(button, &QRadioButton::toggled, this, [this, c](bool on) {
                if (on) model_.SetProbeChoice(c);
                UpdatePage();
            });
        }
        // The arrows move the target by 1, by 10 with Ctrl.
        struct Arrow {
            const char* text;
            int tag;
            int row, col;
        };
        // Each tag is handed unchanged to StepProbe and names the button btnProbe<tag>; minus
        // buttons sit in column 0 and plus in column 1, one row per axis.
        const Arrow arrows[] = {{"X-", 1, 1, 0}, {"X+", 3, 1, 1}, {"Y-", 2, 2, 0},
                                {"Y+", 5, 2, 1}, {"Z-", 6, 3, 0}, {"Z+", 4, 3, 1}};
        for (const Arrow& a : arrows) {
            auto* btn = new QToolButton(b);
            btn->setText(QString::fromLatin1(a.text));
            btn->setObjectName(QStringLiteral("btnProbe%1").arg(a.tag));
            btn->setToolTip(QStringLiteral("Moves the target by 1, by 10 with Ctrl"));
            // Holding a button repeats its click, moving the target a step each time.
            btn->setAutoRepeat(true);
            const int tag = a.tag;
            connect(btn, &QToolButton::clicked, this, [this, tag] {
                // Ctrl is read at each click, auto-repeated ones included, so it can be pressed or
                // released mid-hold.
                model_.StepProbe(tag, QApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
                UpdatePage();
                // Each step is also reported through OnOrdersChanged when that callback is set.
                if (OnOrdersChanged) OnOrdersChanged();
            });
            f->addWidget(btn, a.row, a.col);
        }
        lblProbeLocation = NamedLabel(QStringLiteral("lblProbeLocation"), b);
        lblProbeDistance = NamedLabel(QStringLiteral("lblProbeDistance"), b);
        lblProbeHelp = NamedLabel(QStringLiteral("lblProbeHelp"), b);
        // Location and distance sit beside the arrows in column 2, which takes the spare width;
        // the help text spans all three columns below.
        f->addWidget(lblProbeLocation, 1, 2);
        f->addWidget(lblProbeDistance, 2, 2);
        f->addWidget(lblProbeHelp, 4, 0, 1, 3);
        f->setColumnStretch(2, 1);
        AddPage(PageSpec(id(UnitPage::DetailedScan), QStringLiteral("Detailed Scan"), b)
                    .WithOk([this]() -> std::optional<PageResult> { return model_.ProbeOk(); })
                    .WithShow([this] {
                        lblProbeLocation->setText(Q(model_.ProbeLocationText()));
                        lblProbeDistance->setText(Q(model_.ProbeDistanceText()));
                        lblProbeHelp->setText(Q(model_.ProbeHelp()));
                    })
                    .WithOpen([this] {
                        // The blockers keep the toggled handlers from running while Probe is
                        // checked; the two other choices are enabled as the model allows.
                        const QSignalBlocker b1(rbProbe), b2(rbSensorBuoy), b3(rbMinefield);
                        rbProbe->setChecked(true);
                        rbSensorBuoy->setEnabled(model_.ProbeChoiceEnabled(ProbeChoice::SensorBuoy));
                        rbMinefield->setEnabled(model_.ProbeChoiceEnabled(ProbeChoice::Minefield));
                    }));
    }
    {  // Self Destruct.
        auto* b = new QWidget;
        auto* f = new QVBoxLayout(b);
        f->addWidget(WrappedText(
            QStringLiteral("The ship destroys itself. This cannot be undone once the turn runs."), b));
        AddPage(PageSpec(id(UnitPage::SelfDestruct), QStringLiteral("Self Destruct"), b)
                    .WithOk([this]() -> std::optional<PageResult> { return model_.SelfDestructOk(); }));
    }
    {  // Note.
        auto* b = new QWidget;
        auto* f = new QVBoxLayout(b);
        edtUnitNote = new QLineEdit(b);
        edtUnitNote->setObjectName(QStringLiteral("edtUnitNote"));
        // A note takes at most 200 characters, a name 60.
        edtUnitNote->setMaxLength(200);
        f->addWidget(edtUnitNote);
        AddPage(PageSpec(id(UnitPage::UnitNote), QStringLiteral("Ship Note"), b)
                    .WithOk([this]() -> std::optional<PageResult> {
                        // An empty result from AskTypedText ends OK with no order, as on the Name
                        // page.
                        const auto note = AskTypedText(edtUnitNote->text(), false, AskYesNo);
                        if (!note) return std::nullopt;
                        return model_.NoteOk(*note);
                    })
                    .WithReady([this] { return UnitWindowModel::NoteReady(S(edtUnitNote->text())); })
                    .WithOpen([this] {
                        // Unlike the Name page, the note field starts empty on each opening.
                        edtUnitNote->clear();
                        edtUnitNote->setFocus();
                    }));
        connect(edtUnitNote, &QLineEdit::textChanged, this, update);
    }
    {  // Wait.
        auto* b = new QWidget;
        auto* f = new QVBoxLayout(b);
        sbUnitWait = new TSlideBar(b);
        sbUnitWait->setObjectName(QStringLiteral("sbUnitWait"));
        // The slider covers hours 0 to 100 of the turn; WaitText gives the label for a position.
        sbUnitWait->SetMin(0);
        sbUnitWait->SetMax(100);
        sbUnitWait->setMinimumHeight(36);
        lblUnitWait = NamedLabel(QStringLiteral("lblUnitWait"), b);
        f->addWidget(sbUnitWait);
        f->addWidget(lblUnitWait);
        AddPage(PageSpec(id(UnitPage::UnitWait), QStringLiteral("Wait"), b)
                    .WithOk([this]() -> std::optional<PageResult> {
                        return model_.WaitOk(sbUnitWait->Position());
                    })
                    .WithShow([this] {
                        lblUnitWait->setText(Q(UnitWindowModel::WaitText(sbUnitWait->Position())));
                    })
                    .WithOpen([this] {
                        // Blocked so setting the start hour does not fire OnChange and UpdatePage
                        // while the page opens.
                        const QSignalBlocker block(sbUnitWait);
                        sbUnitWait->SetPosition(UnitWindowModel::kWaitStart);
                        sbUnitWait->setFocus();
                    }));
        connect(sbUnitWait, &TSlideBar::OnChange, this, update);
    }
    // Clears the two text fields.
    ClearPage = [this] {
        edtUnitName->clear();
        edtUnitNote->clear();
    };
    return tab;
}

// ------------------------------------------------------------------ refreshing

void TfrmUnit::FillChoiceLists() {
    // The three combos are refilled from the lists held in the game state.
    FillChoices(cbModuleTypes, g_.Lists.cbModuleTypes);
    FillChoices(cbLoadCommodity, g_.Lists.cbLoadCommodity);
    FillChoices(cbUnloadCommodity, g_.Lists.cbUnloadCommodity);
}

void TfrmUnit::RefreshData(bool forceShow) {
    const UnitWindowView v = model_.View();
    // The caption is used only when a unit is selected (nonzero UID); otherwise the title is plain
    // "Unit".
    setWindowTitle(v.UID ? Q(v.Caption) : QStringLiteral("Unit"));
    lblStatus->setText(Q(v.Status));
    // The status line takes no room when the model has no status.
    lblStatus->setVisible(!v.Status.empty());
    lblUnitType->setText(Q(v.lblUnitType));
    lblUnitLocation->setText(Q(v.lblUnitLocation));
    // Crew text is drawn in the colour the model picks for it.
    SetLabelText(lblUnitCrew, v.lblUnitCrew.Text, v.lblUnitCrew.Color);
    lblUnitPosture->setText(Q(v.lblUnitPosture));
    lblUnitModules->setText(Q(v.lblUnitModules.Text));
    lblUnitModules->setToolTip(Q(v.lblUnitModules.Hint));
    lblUnitFreeSpaces->setText(Q(v.lblUnitFreeSpaces));
    lblCargoSpace->setText(Q(v.lblCargoSpace));
    lblUnitStockpile->setText(Q(v.lblUnitStockpile.Text));
    lblUnitStockpile->setToolTip(Q(v.lblUnitStockpile.Hint));
    lblUnitLeaders->setText(Q(v.lblUnitLeaders));
    lblUnitNotes->setText(Q(v.lblUnitNotes));
    lblSystemStockpile->setText(Q(v.lblSystemStockpile.Text));
    lblSystemStockpile->setToolTip(Q(v.lblSystemStockpile.Hint));
    for (TObjectList* l : {lstUnitOrders, lstUnitResults, lstUnitLeaders})
        l->ShowIndices = options_.DebugMode;
    lstUnitOrders->SetItems(v.lstUnitOrders);
    lstUnitResults->SetItems(v.lstUnitResults);
    lstUnitLeaders->SetItems(v.lstUnitLeaders);
    const UnitCommands& c = v.Commands;
    const std::pair<QToolButton*, bool> buttons[] = {
        {btnNameUnit, c.btnNameUnit},         {btnMoveUnit, c.btnMoveUnit},
        {btnJumpUnit, c.btnJumpUnit},         {btnBuildModule, c.btnBuildModule},
        {btnPrivateer, c.btnPrivateer},       {btnUnitLoad, c.btnUnitLoad},
        {btnUnitUnload, c.btnUnitUnload},     {btnChangePosture, c.btnChangePosture},
        {btnDetailedScan, c.btnDetailedScan}, {btnSelfDestruct, c.btnSelfDestruct},
        {btnUnitNote, c.btnUnitNote},         {btnUnitWait, c.btnUnitWait}};
    // Each tool button's enabled state is taken from the model's command flags.
    for (const auto& [button, on] : buttons) button->setEnabled(on);
    // The order list was just replaced, so the spend labels and timeline are recomputed for its
    // current row.
    ShowSpend();
    // A window that is already visible is neither shown again nor raised.
    if (forceShow && !isVisible()) {
        show();
        raise();
    }
}

void TfrmUnit::ShowSpend() {
    // The model receives the current row as is; it is -1 when no order is selected.
    const SpendLabels s = model_.Spend(lstUnitOrders->currentRow());
    lblUnitSpendValues->setText(Q(s.lblUnitSpendValues));
    lblUnitSpendValuesTot->setText(Q(s.lblUnitSpendValuesTot));
    pbTimeline->Highlight = s.Highlight;
    // update only schedules a repaint; paintEvent reads Highlight then.
    pbTimeline->update();
}

void TfrmUnit::TurnChanged() {
    // The open page is cancelled before the lists it uses are refilled and the pages reset.
    model_.CancelPage();
    FillChoiceLists();
    ResetPages();
    RefreshData(false);
}

void TfrmUnit::SelectionChanged() {
    // The model's selection handling runs inside FollowSelection.
    FollowSelection([this] { model_.SelectionChanged(); });
}

// Previews where the unit would go if the hovered map object were picked.
void TfrmUnit::DestinationHovered(int kind, int32_t id) {
    const UnitPage page = model_.Page();
    // Hovering changes nothing unless the Move or Jump page is open.
    if (page != UnitPage::MoveUnit && page != UnitPage::JumpUnit) return;
    // No preview for this object means the picked destination's labels come back.
    const std::optional<TripPreview> t = model_.Preview(kind, id);
    if (!t) {
        UpdatePage();  // the picked destination's labels again
        return;
    }
    const bool jump = page == UnitPage::JumpUnit;
    // The page decides which label set gets the preview: Jump's or Move's.
    const std::pair<QLabel*, const std::string*> labels[] = {
        {jump ? lblJumpDest : lblUnitDest, &t->Destination},
        {jump ? lblUnitJumpDist : lblUnitMoveDist, &t->Distance},
        {jump ? lblUnitJumpTotalDist : lblUnitMoveTotalDist, &t->Total}};
    for (const auto& [label, text] : labels) {
        label->setText(Q(*text));
        label->setStyleSheet(QStringLiteral("color: #4060a0"));  // not picked yet
    }
    // The fuel hint follows the preview and is hidden when the preview has none.
    ShowHint(jump ? lblUnitJumpFuel : lblUnitMoveFuel, t->FuelHint);
}

}  // namespace ov
