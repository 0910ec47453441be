/*
 * The leader window, built on TObjectWindow's parts: a bar of six order buttons, each opening an
 * order page, and Info, Orders and Results tabs. The order pages are registered through AddPage as
 * PageSpecs whose Ok, Ready, Show and Open callbacks read the page widgets and call
 * LeaderWindowModel. RefreshData takes one LeaderWindowView from the model and copies it into
 * labels, lists and button states, then updates the open page. TurnChanged cancels the model's
 * page and refills the skill and mission choices before resetting the pages and refreshing. The
 * constructor builds every widget before the first RefreshData, which writes to all of them.
 */
#include "windows/OVLdrForm.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/MapOptions.h"
#include "controls/SlideBar.h"
#include "session/GameState.h"
#include "windows/FormParts.h"
#include "windows/ObjectList.h"

namespace ov {

TfrmLeader::TfrmLeader(GameState& g, const TMapOptions& options, QWidget* parent)
    : TObjectWindow(g, options, parent, QStringLiteral("frmLeader"), QStringLiteral("Leaders")), model_(g) {
    style_.Map = MapFollows::Never;
    style_.ReturnPressesOk = false;  // the name and note fields give their OK themselves
    style_.NotePage = static_cast<int>(LeaderPage::LeaderNote);
    style_.ChangedOnlyWhenAdded = true;
    // The base class reaches the model's pages only through these callbacks: the current page
    // number, opening a page (its result returned), and cancelling. The fourth entry is left
    // empty. Page numbers are LeaderPage values cast to int, the same numbers given to
    // AddCommandBar and PageSpec, so the base's ints and the model's enum agree.
    pages_ = {[this] { return static_cast<int>(model_.Page()); },
              [this](int page) { return model_.OpenPage(static_cast<LeaderPage>(page)); },
              [this] { model_.CancelPage(); },
              {}};
    setMinimumSize(328, 234);

    auto page = [](LeaderPage p) { return static_cast<int>(p); };
    // Each entry ties a button field, its object name and two texts to the number of the page it
    // opens.
    pnlLeaderButtons = AddCommandBar(
        QStringLiteral("pnlLeaderButtons"),
        {
            {&btnNameLeader, "btnNameLeader", "Name", "Name Leader", page(LeaderPage::NameLeader)},
            {&btnLeaderReportTo, "btnLeaderReportTo", "Report To", "Report To", page(LeaderPage::ReportTo)},
            {&btnTrainLeader, "btnTrainLeader", "Train", "Train Leader", page(LeaderPage::TrainLeader)},
            {&btnStartMission, "btnStartMission", "Mission", "Send Leader on Mission",
             page(LeaderPage::Mission)},
            {&btnLeaderNote, "btnLeaderNote", "Note", "Attach Note", page(LeaderPage::LeaderNote)},
            {&btnLeaderWait, "btnLeaderWait", "Wait", "Wait", page(LeaderPage::LeaderWait)},
        },
        6);
    lblStatus = AddStatusLine();
    // The status line wraps long text; RefreshData hides it when the model gives no status.
    lblStatus->setWordWrap(true);

    pcLeaders = AddTabs(QStringLiteral("pcLeaders"));
    // BuildInfoTab creates lstLeaderOrders and ListTab creates lstLeaderResults through its
    // reference argument; both must exist before the loop below wires them.
    tsInfo = BuildInfoTab();
    tsOrders = BuildPages();
    tsResults = ListTab(QStringLiteral("tsResults"), QStringLiteral("lstLeaderResults"), lstLeaderResults);
    pcLeaders->addTab(tsInfo, QStringLiteral("Info"));
    pcLeaders->addTab(tsOrders, QStringLiteral("Orders"));
    pcLeaders->addTab(tsResults, QStringLiteral("Results"));
    SetTabs(tsInfo, tsOrders);

    // The lambda reads OnCenterAt when a row is activated, not when it is wired, so the main
    // window may set the callback after construction.
    for (TObjectList* list : {lstLeaderOrders, lstLeaderResults})
        WatchList(list, [this, list](int row) { ActivateListItem(*list, row, nullptr, OnCenterAt); });
    // The delete works on the orders list's highlighted row; the int32_t argument is not used.
    EditOrders(lstLeaderOrders, [this](int32_t) { return model_.DeleteItem(lstLeaderOrders->currentRow()); });
    resize(520, 330);
    // Fills the window from the model without showing it.
    RefreshData(false);
}

QWidget* TfrmLeader::BuildInfoTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsInfo"));
    auto* layout = new QHBoxLayout(tab);
    // A small window scrolls the leader's texts instead of squeezing them over each other.
    auto* scroll = new QScrollArea(tab);
    scroll->setObjectName(QStringLiteral("sbxLeader"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    gbLeader = new QGroupBox;
    gbLeader->setObjectName(QStringLiteral("gbLeader"));
    scroll->setWidget(gbLeader);
    // Captions at the top of their rows: the values wrap onto as many lines as they need.
    auto* grid = new QGridLayout(gbLeader);
    grid->setVerticalSpacing(4);
    int row = 0;
    // Each call adds a row: the caption top-aligned in column 0 and the value label in column 1,
    // then moves to the next row.
    auto add = [&](const char* caption, QLabel*& label, const char* name) {
        label = NamedLabel(QString::fromLatin1(name), gbLeader);
        label->setMinimumWidth(80);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(new QLabel(QString::fromLatin1(caption), gbLeader), row, 0, Qt::AlignTop);
        grid->addWidget(label, row++, 1);
    };
    add("Location:", lblLeaderLoc, "lblLeaderLoc");
    add("Player:", lblLeaderPlr, "lblLeaderPlr");
    add("Health:", lblLeaderHealth, "lblLeaderHealth");
    add("Skills:", lblLeaderSkills, "lblLeaderSkills");
    add("Notes:", lblLeaderNotes, "lblLeaderNotes");
    grid->setColumnStretch(1, 1);
    // The notes take the room that is left: several notes run onto many lines.
    grid->setRowStretch(row - 1, 1);
    lblLeaderNotes->setStyleSheet(QStringLiteral("color: rgb(47, 105, 255); font-weight: bold"));
    layout->addWidget(scroll, 1);
    // The text panel and the orders list each take a stretch of 1, so they share the tab's width
    // equally.
    lstLeaderOrders = new TObjectList(QStringLiteral("lstLeaderOrders"), tab);
    layout->addWidget(lstLeaderOrders, 1);
    return tab;
}

QWidget* TfrmLeader::BuildPages() {
    // BuildOrdersTab creates the notebook and the page status label; they are copied into the
    // public fields.
    QWidget* tab = BuildOrdersTab(QStringLiteral("nbLeader"), true);
    nbLeader = notebook_;
    lblPageStatus = pageStatus_;
    auto id = [](LeaderPage p) { return static_cast<int>(p); };
    auto update = [this] { UpdatePage(); };
    // Every line edit is limited to 200 characters. A text change reruns UpdatePage so the page's
    // readiness follows the text, and Return gives the page's OK.
    auto edit = [this, &update](QLineEdit*& e, const char* name, QWidget* parent) {
        e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(200);
        connect(e, &QLineEdit::textChanged, this, update);
        connect(e, &QLineEdit::returnPressed, this, [this] { PageOk(); });
        return e;
    };
    // A change of choice reruns UpdatePage, so cost labels and readiness follow the selected
    // entry.
    auto choices = [this, &update](QComboBox*& box, const char* name, QWidget* parent) {
        box = new QComboBox(parent);
        box->setObjectName(QString::fromLatin1(name));
        connect(box, &QComboBox::currentIndexChanged, this, update);
        return box;
    };

    {  // Name.
        auto* b = new QWidget;
        (new QVBoxLayout(b))->addWidget(edit(edtLeaderName, "edtLeaderName", b));
        AddPage(PageSpec(id(LeaderPage::NameLeader), QStringLiteral("Name Leader"), b)
                    .WithOk([this]() -> std::optional<PageResult> {
                        // When AskTypedText gives no text, OK returns no result and no order is
                        // made. The Note page passes false as the second argument.
                        const auto name = AskTypedText(edtLeaderName->text(), true, AskYesNo);
                        if (!name) return std::nullopt;
                        return model_.NameOk(*name);
                    })
                    .WithReady([this] { return LeaderWindowModel::NameReady(S(edtLeaderName->text())); })
                    .WithOpen([this] {
                        // The page opens with the leader's current name, all selected, so typing
                        // replaces it.
                        edtLeaderName->setText(Q(g_.GetLeaderField(model_.PageLeader(), lfName)));
                        edtLeaderName->selectAll();
                        edtLeaderName->setFocus();
                    }));
    }
    {  // Report To.
        auto* b = new QWidget;
        auto* f = new QVBoxLayout(b);
        lblLeaderReportToDest = NamedLabel(QStringLiteral("lblLeaderReportToDest"), b);
        lblLeaderReportToDist = NamedLabel(QStringLiteral("lblLeaderReportToDist"), b);
        lblLeaderReportToTime = NamedLabel(QStringLiteral("lblLeaderReportToTime"), b);
        f->addWidget(WrappedText(QStringLiteral("Pick the destination on the map."), b));
        f->addWidget(lblLeaderReportToDest);
        f->addWidget(lblLeaderReportToDist);
        f->addWidget(lblLeaderReportToTime);
        // AddPage's result gives the page's group box, which is kept so that each opening can
        // retitle it with the model's caption. The destination labels come from the game state's
        // pick labels at every Show.
        gbLeaderReportTo =
            AddPage(PageSpec(id(LeaderPage::ReportTo), QStringLiteral("Leader Report To"), b)
                        .WithOk([this]() -> std::optional<PageResult> { return model_.ReportToOk(); })
                        .WithReady([this] { return model_.ReportToReady(); })
                        .WithShow([this] {
                            const DestLabels& l = g_.Pick.Labels;
                            lblLeaderReportToDest->setText(Q(l.lblLeaderReportToDest));
                            lblLeaderReportToDist->setText(Q(l.lblLeaderReportToDist));
                            lblLeaderReportToTime->setText(Q(l.lblLeaderReportToTime));
                        })
                        .WithOpen([this] { gbLeaderReportTo->setTitle(Q(model_.ReportToCaption())); })
                        .PickingDestination())
                .Box;
        gbLeaderReportTo->setObjectName(QStringLiteral("gbLeaderReportTo"));
    }
    {  // Train.
        auto* b = new QWidget;
        auto* f = new QVBoxLayout(b);
        f->addWidget(choices(cbSkillTypes, "cbSkillTypes", b));
        lblSkillCost = NamedLabel(QStringLiteral("lblSkillCost"), b);
        f->addWidget(lblSkillCost);
        AddPage(
            PageSpec(id(LeaderPage::TrainLeader), QStringLiteral("Train Leader"), b)
                .WithOk([this]() -> std::optional<PageResult> {
                    return model_.TrainOk(S(cbSkillTypes->currentText()));
                })
                .WithReady([this] { return LeaderWindowModel::TrainReady(S(cbSkillTypes->currentText())); })
                .WithShow([this] {
                    lblSkillCost->setText(Q(model_.SkillCostText(S(cbSkillTypes->currentText()))));
                })
                .WithOpen([this] {
                    // findText gives -1 when the preselected skill is not in the list, and the
                    // page then opens with no skill chosen.
                    cbSkillTypes->setCurrentIndex(cbSkillTypes->findText(Q(model_.TrainPreselect())));
                    cbSkillTypes->setFocus();
                }));
    }
    {  // Mission.
        auto* b = new QWidget;
        auto* f = new QVBoxLayout(b);
        f->addWidget(choices(cbMissionTypes, "cbMissionTypes", b));
        lblMissionSkillCost = NamedLabel(QStringLiteral("lblMissionSkillCost"), b);
        lblMissionRisk = NamedLabel(QStringLiteral("lblMissionRisk"), b);
        lblMissionDirections = NamedLabel(QStringLiteral("lblMissionDirections"), b);
        lblMissionDest = NamedLabel(QStringLiteral("lblMissionDest"), b);
        for (QLabel* l : {lblMissionSkillCost, lblMissionRisk, lblMissionDirections, lblMissionDest})
            f->addWidget(l);
        AddPage(PageSpec(id(LeaderPage::Mission), QStringLiteral("Send On Mission"), b)
                    .WithOk([this]() -> std::optional<PageResult> {
                        return model_.MissionOk(S(cbMissionTypes->currentText()));
                    })
                    .WithReady([this] { return model_.MissionReady(S(cbMissionTypes->currentText())); })
                    .WithShow([this] {
                        const MissionTypeTexts t = model_.MissionType(S(cbMissionTypes->currentText()));
                        lblMissionSkillCost->setText(Q(t.lblMissionSkillCost));
                        lblMissionRisk->setText(Q(t.lblMissionRisk));
                        lblMissionDirections->setText(Q(t.lblMissionDirections));
                        lblMissionDest->setText(Q(g_.Pick.Labels.lblMissionDest));
                    })
                    .WithOpen([this] {
                        // The mission page always opens with no mission chosen, so its texts start
                        // from the model's view of an empty choice.
                        cbMissionTypes->setCurrentIndex(-1);
                        cbMissionTypes->setFocus();
                    })
                    .PickingDestination());
    }
    {  // Note.
        auto* b = new QWidget;
        (new QVBoxLayout(b))->addWidget(edit(edtLeaderNote, "edtLeaderNote", b));
        AddPage(PageSpec(id(LeaderPage::LeaderNote), QStringLiteral("Leader Note"), b)
                    .WithOk([this]() -> std::optional<PageResult> {
                        const auto note = AskTypedText(edtLeaderNote->text(), false, AskYesNo);
                        if (!note) return std::nullopt;
                        return model_.NoteOk(*note);
                    })
                    .WithReady([this] { return LeaderWindowModel::NoteReady(S(edtLeaderNote->text())); })
                    .WithOpen([this] {
                        // Unlike the name, the note page opens empty each time.
                        edtLeaderNote->clear();
                        edtLeaderNote->setFocus();
                    }));
    }
    {  // Wait.
        auto* b = new QWidget;
        auto* f = new QVBoxLayout(b);
        sbLeaderWait = new TSlideBar(b);
        sbLeaderWait->setObjectName(QStringLiteral("sbLeaderWait"));
        sbLeaderWait->SetMin(0);
        // The wait slider runs from 0 to 100, opens at kWaitStart, and WaitText describes its
        // position at each Show.
        sbLeaderWait->SetMax(100);
        sbLeaderWait->setMinimumHeight(36);
        lblLeaderWait = NamedLabel(QStringLiteral("lblLeaderWait"), b);
        f->addWidget(sbLeaderWait);
        f->addWidget(lblLeaderWait);
        AddPage(PageSpec(id(LeaderPage::LeaderWait), QStringLiteral("Leader Wait"), b)
                    .WithOk([this]() -> std::optional<PageResult> {
                        return model_.WaitOk(sbLeaderWait->Position());
                    })
                    .WithShow([this] {
                        lblLeaderWait->setText(Q(LeaderWindowModel::WaitText(sbLeaderWait->Position())));
                    })
                    .WithOpen([this] {
                        sbLeaderWait->SetPosition(LeaderWindowModel::kWaitStart);
                        sbLeaderWait->setFocus();
                    }));
        // The slider's changes rerun UpdatePage, as the edits and combo boxes do.
        connect(sbLeaderWait, &TSlideBar::OnChange, this, update);
    }
    // The combo boxes are reset with signals blocked so UpdatePage does not run for each reset.
    // lblSkillCost is therefore cleared here directly, because no Show rewrites it.
    ClearPage = [this] {
        edtLeaderName->clear();
        edtLeaderNote->clear();
        {
            const QSignalBlocker b1(cbSkillTypes), b2(cbMissionTypes);
            cbSkillTypes->setCurrentIndex(-1);
            cbMissionTypes->setCurrentIndex(-1);
        }
        lblSkillCost->clear();
    };
    return tab;
}

// ------------------------------------------------------------------ refreshing

void TfrmLeader::RefreshData(bool forceShow) {
    const LeaderWindowView v = model_.View();
    // A view with a zero LID gets the generic title.
    setWindowTitle(v.LID ? Q(v.Caption) : QStringLiteral("Leaders"));
    lblStatus->setText(Q(v.Status));
    lblStatus->setVisible(!v.Status.empty());
    lblLeaderLoc->setText(Q(v.lblLeaderLoc));
    lblLeaderPlr->setText(Q(v.lblLeaderPlr));
    lblLeaderHealth->setText(Q(v.lblLeaderHealth));
    lblLeaderSkills->setText(Q(v.lblLeaderSkills));
    lblLeaderNotes->setText(Q(v.lblLeaderNotes));
    // ShowIndices follows the Debug Mode option at every refresh, so a change of the option shows
    // at the next refresh.
    for (TObjectList* l : {lstLeaderOrders, lstLeaderResults}) l->ShowIndices = options_.DebugMode;
    lstLeaderOrders->SetItems(v.lstLeaderOrders);
    lstLeaderResults->SetItems(v.lstLeaderResults);
    const LeaderCommands& c = v.Commands;
    // Each order button is paired with its flag from the model's commands and enabled or disabled
    // by it.
    const std::pair<QToolButton*, bool> buttons[] = {
        {btnNameLeader, c.btnNameLeader},   {btnLeaderReportTo, c.btnLeaderReportTo},
        {btnTrainLeader, c.btnTrainLeader}, {btnStartMission, c.btnStartMission},
        {btnLeaderNote, c.btnLeaderNote},   {btnLeaderWait, c.btnLeaderWait}};
    for (const auto& [button, on] : buttons) button->setEnabled(on);
    btnLeaderReportTo->setToolTip(Q(v.ReportToHint));
    // The open page is updated after the new data, so its labels and readiness match the refreshed
    // leader.
    UpdatePage();
    // Only a hidden window is shown and raised; a visible one is left where it is in the stacking
    // order.
    if (forceShow && !isVisible()) {
        show();
        raise();
    }
}

void TfrmLeader::TurnChanged() {
    // The model's page is cancelled first, so no page stays open on the old turn while the choices
    // are replaced.
    model_.CancelPage();
    FillChoices(cbSkillTypes, g_.Lists.cbSkillTypes);
    FillChoices(cbMissionTypes, g_.Lists.cbMissionTypes);
    ResetPages();
    RefreshData(false);
}

void TfrmLeader::SelectionChanged() {
    FollowSelection([this] { model_.SelectionChanged(); });
}

}  // namespace ov
