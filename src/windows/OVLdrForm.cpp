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
    : QWidget(parent, Qt::Tool), g_(g), options_(options), model_(g) {
    setObjectName(QStringLiteral("frmLeader"));
    setWindowTitle(QStringLiteral("Leaders"));
    setMinimumSize(328, 234);
    MessageBoxHooks(this, AskYesNo, ShowMessage);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(4);
    QGridLayout* bar = nullptr;
    pnlLeaderButtons = CommandPanel(QStringLiteral("pnlLeaderButtons"), this, bar);
    auto page = [this](LeaderPage p) { return [this, p] { OpenPage(p); }; };
    AddCommands(
        bar, pnlLeaderButtons,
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
    root->addWidget(pnlLeaderButtons);
    lblStatus = StatusLine(this);
    lblStatus->setWordWrap(true);
    root->addWidget(lblStatus);

    pcLeaders = new QTabWidget(this);
    pcLeaders->setObjectName(QStringLiteral("pcLeaders"));
    tsInfo = BuildInfoTab();
    tsOrders = BuildOrdersTab();
    tsResults = ListTab(QStringLiteral("tsResults"), QStringLiteral("lstLeaderResults"), lstLeaderResults);
    pcLeaders->addTab(tsInfo, QStringLiteral("Info"));
    pcLeaders->addTab(tsOrders, QStringLiteral("Orders"));
    pcLeaders->addTab(tsResults, QStringLiteral("Results"));
    pcLeaders->setTabVisible(1, false);
    // A tab chosen by hand ends the page: the notebook goes back to its Default page.
    connect(pcLeaders, &QTabWidget::currentChanged, this, [this](int index) {
        if (pcLeaders->widget(index) != tsOrders) btnLeaderCancelClick();
    });
    root->addWidget(pcLeaders, 1);

    for (TObjectList* list : {lstLeaderOrders, lstLeaderResults}) {
        connect(list, &TObjectList::EscapePressed, this, [this] { ShowInfo(); });
        connect(list, &TObjectList::RowActivated, this,
                [this, list](int row) { ActivateListItem(*list, row, nullptr, OnCenterAt); });
    }
    lstLeaderOrders->SetOrdersMovable(true);
    ConnectOrderEditing(
        lstLeaderOrders, g_, AskYesNo, ShowMessage,
        [this](int32_t) { return model_.DeleteItem(lstLeaderOrders->currentRow()); },
        [this] { RefreshData(false); }, OnOrdersChanged);
    resize(520, 330);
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
    lstLeaderOrders = new TObjectList(QStringLiteral("lstLeaderOrders"), tab);
    layout->addWidget(lstLeaderOrders, 1);
    return tab;
}

QWidget* TfrmLeader::Page(LeaderPage page, const QString& title, QWidget* body) {
    QGroupBox* box = nullptr;
    QPushButton *ok = nullptr, *cancel = nullptr;
    QWidget* w = OrderPage(title, body, box, ok, cancel);
    w->setProperty("page", static_cast<int>(page));
    OkButtons[page] = ok;
    connect(ok, &QPushButton::clicked, this, [this] { PageOk(); });
    connect(cancel, &QPushButton::clicked, this, [this] { ShowInfo(); });
    if (page == LeaderPage::ReportTo) {
        gbLeaderReportTo = box;
        box->setObjectName(QStringLiteral("gbLeaderReportTo"));
    }
    nbLeader->addWidget(w);
    return w;
}

QWidget* TfrmLeader::BuildOrdersTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsOrders"));
    auto* v = new QVBoxLayout(tab);
    nbLeader = new QStackedWidget(tab);
    nbLeader->setObjectName(QStringLiteral("nbLeader"));
    v->addWidget(nbLeader, 1);
    lblPageStatus = NamedLabel(QStringLiteral("lblPageStatus"), tab);
    lblPageStatus->setStyleSheet(QStringLiteral("color: #a00000"));
    v->addWidget(lblPageStatus);
    nbLeader->addWidget(new QWidget);  // "Default"
    auto update = [this] { UpdatePage(); };
    auto edit = [this, &update](QLineEdit*& e, const char* name, QWidget* parent) {
        e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(200);
        connect(e, &QLineEdit::textChanged, this, update);
        connect(e, &QLineEdit::returnPressed, this, [this] { PageOk(); });
        return e;
    };
    auto choices = [this, &update](QComboBox*& box, const char* name, QWidget* parent) {
        box = new QComboBox(parent);
        box->setObjectName(QString::fromLatin1(name));
        connect(box, &QComboBox::currentIndexChanged, this, update);
        return box;
    };

    {  // Name.
        auto* b = new QWidget;
        (new QVBoxLayout(b))->addWidget(edit(edtLeaderName, "edtLeaderName", b));
        Page(LeaderPage::NameLeader, QStringLiteral("Name Leader"), b);
    }
    {  // Report To.
        auto* b = new QWidget;
        auto* f = new QVBoxLayout(b);
        lblLeaderReportToDest = NamedLabel(QStringLiteral("lblLeaderReportToDest"), b);
        lblLeaderReportToDist = NamedLabel(QStringLiteral("lblLeaderReportToDist"), b);
        lblLeaderReportToTime = NamedLabel(QStringLiteral("lblLeaderReportToTime"), b);
        f->addWidget(new QLabel(QStringLiteral("Pick the destination on the map."), b));
        f->addWidget(lblLeaderReportToDest);
        f->addWidget(lblLeaderReportToDist);
        f->addWidget(lblLeaderReportToTime);
        Page(LeaderPage::ReportTo, QStringLiteral("Leader Report To"), b);
    }
    {  // Train.
        auto* b = new QWidget;
        auto* f = new QVBoxLayout(b);
        f->addWidget(choices(cbSkillTypes, "cbSkillTypes", b));
        lblSkillCost = NamedLabel(QStringLiteral("lblSkillCost"), b);
        f->addWidget(lblSkillCost);
        Page(LeaderPage::TrainLeader, QStringLiteral("Train Leader"), b);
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
        Page(LeaderPage::Mission, QStringLiteral("Send On Mission"), b);
    }
    {  // Note.
        auto* b = new QWidget;
        (new QVBoxLayout(b))->addWidget(edit(edtLeaderNote, "edtLeaderNote", b));
        Page(LeaderPage::LeaderNote, QStringLiteral("Leader Note"), b);
    }
    {  // Wait.
        auto* b = new QWidget;
        auto* f = new QVBoxLayout(b);
        sbLeaderWait = new TSlideBar(b);
        sbLeaderWait->setObjectName(QStringLiteral("sbLeaderWait"));
        sbLeaderWait->SetMin(0);
        sbLeaderWait->SetMax(100);
        sbLeaderWait->setMinimumHeight(36);
        lblLeaderWait = NamedLabel(QStringLiteral("lblLeaderWait"), b);
        f->addWidget(sbLeaderWait);
        f->addWidget(lblLeaderWait);
        Page(LeaderPage::LeaderWait, QStringLiteral("Leader Wait"), b);
        connect(sbLeaderWait, &TSlideBar::OnChange, this, update);
    }
    return tab;
}

// ------------------------------------------------------------------ refreshing

void TfrmLeader::RefreshData(bool forceShow) {
    const LeaderWindowView v = model_.View();
    setWindowTitle(v.LID ? Q(v.Caption) : QStringLiteral("Leaders"));
    lblStatus->setText(Q(v.Status));
    lblStatus->setVisible(!v.Status.empty());
    lblLeaderLoc->setText(Q(v.lblLeaderLoc));
    lblLeaderPlr->setText(Q(v.lblLeaderPlr));
    lblLeaderHealth->setText(Q(v.lblLeaderHealth));
    lblLeaderSkills->setText(Q(v.lblLeaderSkills));
    lblLeaderNotes->setText(Q(v.lblLeaderNotes));
    for (TObjectList* l : {lstLeaderOrders, lstLeaderResults}) l->ShowIndices = options_.DebugMode;
    lstLeaderOrders->SetItems(v.lstLeaderOrders);
    lstLeaderResults->SetItems(v.lstLeaderResults);
    const LeaderCommands& c = v.Commands;
    const std::pair<QToolButton*, bool> buttons[] = {
        {btnNameLeader, c.btnNameLeader},   {btnLeaderReportTo, c.btnLeaderReportTo},
        {btnTrainLeader, c.btnTrainLeader}, {btnStartMission, c.btnStartMission},
        {btnLeaderNote, c.btnLeaderNote},   {btnLeaderWait, c.btnLeaderWait}};
    for (const auto& [button, on] : buttons) button->setEnabled(on);
    btnLeaderReportTo->setToolTip(Q(v.ReportToHint));
    UpdatePage();
    if (forceShow && !isVisible()) {
        show();
        raise();
    }
}

void TfrmLeader::ShowInfo() {
    btnLeaderCancelClick();
    pcLeaders->setCurrentWidget(tsInfo);
}

void TfrmLeader::TurnChanged() {
    model_.CancelPage();
    FillChoices(cbSkillTypes, g_.Lists.cbSkillTypes);
    FillChoices(cbMissionTypes, g_.Lists.cbMissionTypes);
    OrdersTab{pcLeaders, tsInfo, tsOrders, nbLeader}.Hide();
    RefreshData(false);
}

void TfrmLeader::SelectionChanged() {
    const LeaderPage before = model_.Page();
    model_.SelectionChanged();
    if (before != LeaderPage::Default && model_.Page() == LeaderPage::Default) ShowInfo();
    RefreshData(true);
}

void TfrmLeader::DestinationPicked() {
    UpdatePage();
}

// ------------------------------------------------------------------ pages

bool TfrmLeader::OpenPage(LeaderPage page) {
    const LeaderPage before = model_.Page();
    if (!model_.OpenPage(page)) {
        if (before != LeaderPage::Default) ShowInfo();
        return false;
    }
    lblPageStatus->clear();
    OrdersTab{pcLeaders, tsInfo, tsOrders, nbLeader}.Show(static_cast<int>(page));
    switch (page) {
        case LeaderPage::NameLeader:
            edtLeaderName->setText(Q(g_.GetLeaderField(model_.PageLeader(), lfName)));
            edtLeaderName->selectAll();
            edtLeaderName->setFocus();
            break;
        case LeaderPage::ReportTo:
            gbLeaderReportTo->setTitle(Q(model_.ReportToCaption()));
            break;
        case LeaderPage::TrainLeader:
            cbSkillTypes->setCurrentIndex(cbSkillTypes->findText(Q(model_.TrainPreselect())));
            cbSkillTypes->setFocus();
            break;
        case LeaderPage::Mission:
            cbMissionTypes->setCurrentIndex(-1);
            cbMissionTypes->setFocus();
            break;
        case LeaderPage::LeaderNote:
            edtLeaderNote->clear();
            edtLeaderNote->setFocus();
            break;
        case LeaderPage::LeaderWait:
            sbLeaderWait->SetPosition(LeaderWindowModel::kWaitStart);
            sbLeaderWait->setFocus();
            break;
        default:
            break;
    }
    UpdatePage();
    return true;
}

void TfrmLeader::UpdatePage() {
    const LeaderPage page = model_.Page();
    const auto okAt = OkButtons.find(page);
    const DestLabels& l = g_.Pick.Labels;
    bool ready = true;
    switch (page) {
        case LeaderPage::NameLeader:
            ready = !edtLeaderName->text().trimmed().isEmpty();
            break;
        case LeaderPage::ReportTo:
            lblLeaderReportToDest->setText(Q(l.lblLeaderReportToDest));
            lblLeaderReportToDist->setText(Q(l.lblLeaderReportToDist));
            lblLeaderReportToTime->setText(Q(l.lblLeaderReportToTime));
            ready = model_.ReportToReady();
            break;
        case LeaderPage::TrainLeader:
            lblSkillCost->setText(Q(model_.SkillCostText(S(cbSkillTypes->currentText()))));
            ready = cbSkillTypes->currentIndex() >= 0;
            break;
        case LeaderPage::Mission: {
            const std::string type = S(cbMissionTypes->currentText());
            const MissionTypeTexts t = model_.MissionType(type);
            lblMissionSkillCost->setText(Q(t.lblMissionSkillCost));
            lblMissionRisk->setText(Q(t.lblMissionRisk));
            lblMissionDirections->setText(Q(t.lblMissionDirections));
            lblMissionDest->setText(Q(l.lblMissionDest));
            ready = model_.MissionReady(type);
            break;
        }
        case LeaderPage::LeaderNote:
            ready = !edtLeaderNote->text().trimmed().isEmpty();
            break;
        case LeaderPage::LeaderWait:
            lblLeaderWait->setText(Q(LeaderWindowModel::WaitText(sbLeaderWait->Position())));
            break;
        default:
            break;
    }
    if (okAt != OkButtons.end()) okAt->second->setEnabled(ready);
}

void TfrmLeader::PageOk() {
    const LeaderPage page = model_.Page();
    const auto okAt = OkButtons.find(page);
    if (okAt != OkButtons.end() && !okAt->second->isEnabled()) return;
    PageResult r;
    switch (page) {
        case LeaderPage::NameLeader: {
            const auto name = AskTypedText(edtLeaderName->text(), true, AskYesNo);
            if (!name) return;
            r = model_.NameOk(*name);
            break;
        }
        case LeaderPage::ReportTo:
            r = model_.ReportToOk();
            break;
        case LeaderPage::TrainLeader:
            r = model_.TrainOk(S(cbSkillTypes->currentText()));
            break;
        case LeaderPage::Mission:
            r = model_.MissionOk(S(cbMissionTypes->currentText()));
            break;
        case LeaderPage::LeaderNote: {
            const auto note = AskTypedText(edtLeaderNote->text(), false, AskYesNo);
            if (!note) return;
            r = model_.NoteOk(*note);
            break;
        }
        case LeaderPage::LeaderWait:
            r = model_.WaitOk(sbLeaderWait->Position());
            break;
        default:
            return;
    }
    Finish(r);
}

void TfrmLeader::Finish(const PageResult& r) {
    if (ShowPageResult(r, lblPageStatus, ShowMessage)) return;
    if (model_.Page() == LeaderPage::Default) ShowInfo();
    RefreshData(false);
    if (r.Added && OnOrdersChanged) OnOrdersChanged();
}

void TfrmLeader::btnLeaderCancelClick() {
    model_.CancelPage();
    edtLeaderName->clear();
    edtLeaderNote->clear();
    {
        const QSignalBlocker b1(cbSkillTypes), b2(cbMissionTypes);
        cbSkillTypes->setCurrentIndex(-1);
        cbMissionTypes->setCurrentIndex(-1);
    }
    lblSkillCost->clear();
    lblPageStatus->clear();
    OrdersTab{pcLeaders, tsInfo, tsOrders, nbLeader}.Hide();
}

// ------------------------------------------------------------------ events

void TfrmLeader::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    pcLeaders->setCurrentWidget(tsInfo);
    emit VisibilityChanged(true);
}

void TfrmLeader::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    btnLeaderCancelClick();
    emit VisibilityChanged(false);
}

void TfrmLeader::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F9) {
        OpenPage(LeaderPage::LeaderNote);
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        ShowInfo();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace ov
