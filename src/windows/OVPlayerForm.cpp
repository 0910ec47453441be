/*
 * The player window of one empire, with its controls built in code: an info tab with technology
 * rating bars, an orders tab whose pages (name, manifesto, message, treaties, investment, capital
 * move) each hand their input to the model's matching Ok call, three read-only lists and a victory
 * point chart. Data flows one way: the model's View fills the labels, lists and command buttons in
 * RefreshData, and its Chart fills the series in FillChart. Page OK lambdas return the model's
 * PageResult, or an empty optional when the typed text was refused. Treaty replies are asked one
 * at a time by a single-shot timer, so the event loop turns between questions.
 */
#include "windows/OVPlayerForm.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <limits>

#include "config/MapOptions.h"
#include "game/Fields.h"
#include "orders/OrderLine.h"
#include "orders/OrderModel.h"
#include "session/GameState.h"
#include "windows/FormParts.h"
#include "windows/OVTreatyForm.h"
#include "windows/ObjectList.h"

namespace ov {

namespace {

// Set on a victory point series while the player hides its line with a click on its legend entry.
constexpr const char* kHiddenByPlayer = "hiddenByPlayer";

// A series of an empire of the turn shows unless the player hid it; its legend entry stays, in
// the line's colour, hollow and greyed while the line is hidden.
void ShowSeriesAndMarker(QLegendMarker* m, const QColor& text) {
    // A series with an empty name is a slot no empire uses this turn, since FillChart clears every
    // name first. Example: a named series the player hid keeps its legend entry, with a hollow
    // marker and a faded label, but its line is not drawn.
    QAbstractSeries* s = m->series();
    const bool active = !s->name().isEmpty();
    const bool hidden = s->property(kHiddenByPlayer).toBool();
    s->setVisible(active && !hidden);
    m->setVisible(active);
    // The cast holds because BuildChartTab adds only QLineSeries to the chart.
    const QColor c = static_cast<QLineSeries*>(s)->color();
    m->setPen(QPen(c));
    m->setBrush(hidden ? QBrush(Qt::NoBrush) : QBrush(c));
    QColor label = text;
    // Alpha 120 of 255 greys the label without hiding it.
    if (hidden) label.setAlpha(120);
    m->setLabelBrush(label);
}

}  // namespace

namespace {

// A player choice box: the items show their second field and keep the whole line.
void FillPlayers(QComboBox* box, const std::vector<std::string>& items) {
    // Without the blocker, clear and each addItem would emit currentIndexChanged, which BuildPages
    // connects to UpdatePage.
    const QSignalBlocker block(box);
    box->clear();
    for (const std::string& line : items) box->addItem(Q(GetField(line, 2)), Q(line));
    // Nothing stays chosen until a page's Open picks the first item, so ChosenLine returns an
    // empty string until then.
    box->setCurrentIndex(-1);
}

std::string ChosenLine(const QComboBox* box) {
    // The whole line kept as item data is returned, not the shown field; with no choice the result
    // is empty.
    return box->currentIndex() < 0 ? std::string() : S(box->currentData().toString());
}

QLabel* Caption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

}  // namespace

TfrmPlayer::TfrmPlayer(GameState& g, const TMapOptions& options, QWidget* parent)
    : TObjectWindow(g, options, parent, QStringLiteral("frmPlayer"), QStringLiteral("Player")), model_(g) {
    // Both this style and pages_ must be set before the pages are built below.
    style_.HiddenOrdersTab = false;
    style_.Map = MapFollows::PickingPages;
    style_.ReturnPressesOk = false;
    style_.OkEndsPage = true;
    // Page callbacks for the base window, in order: the open page as an int, opening a page
    // (always reported as done), cancelling it, and an empty fourth entry.
    pages_ = {[this] { return static_cast<int>(model_.Page()); },
              [this](int page) {
                  model_.OpenPage(static_cast<PlayerPage>(page));
                  return true;
              },
              [this] { model_.CancelPage(); },
              {}};
    // Replaceable; by default each treaty question is asked in a modal proposal dialog.
    AskTreaty = [this](const TreatyQuestion& q) {
        TfrmTreatyProposal dialog(this);
        return dialog.Ask(q);
    };
    frmPlayerMessage = new TfrmPlayerMessage(this);
    // Single-shot, so every treaty question is scheduled alone and the event loop runs between two
    // of them.
    treatyTimer_ = new QTimer(this);
    treatyTimer_->setSingleShot(true);
    connect(treatyTimer_, &QTimer::timeout, this, [this] { NextTreatyQuestion(); });

    auto page = [](PlayerPage p) { return static_cast<int>(p); };
    // The last value of each entry is the orders page its button opens.
    pnlPlayerButtons = AddCommandBar(
        QStringLiteral("pnlPlayerButtons"),
        {
            {&btnNameEmpire, "btnNameEmpire", "Name Empire", "Give the empire a new name",
             page(PlayerPage::NameEmpire)},
            {&btnEmpireManifesto, "btnEmpireManifesto", "Empire Manifesto",
             "Write what the empire stands for", page(PlayerPage::EmpireManifesto)},
            {&btnSendMessage, "btnSendMessage", "Send Message", "Send a message to other empires",
             page(PlayerPage::SendMessage)},
            {&btnProposeTreaty, "btnProposeTreaty", "Propose Treaty", "Propose a treaty to an empire",
             page(PlayerPage::ProposeTreaty)},
            {&btnBreakTreaty, "btnBreakTreaty", "Break Treaty", "Break the treaty with an empire",
             page(PlayerPage::BreakTreaty)},
            {&btnInvestInTech, "btnInvestInTech", "Invest in Technology",
             "Invest credits of the capital in technology research", page(PlayerPage::InvestInTech)},
            {&btnMoveCapital, "btnMoveCapital", "Move Capital",
             "Move the capital to a system picked on the map", page(PlayerPage::MoveCapital)},
        },
        4);

    pcPlayers = AddTabs(QStringLiteral("pcPlayers"));
    tsInfo = BuildInfoTab();
    tsOrders = BuildPages();
    // Each of the three lists built here shows its results in green.
    auto listTab = [](const char* tab, const char* list, TObjectList*& out) {
        QWidget* w = ListTab(QString::fromLatin1(tab), QString::fromLatin1(list), out);
        out->GreenResults = true;
        return w;
    };
    tsResults = listTab("tsResults", "lstPlayerResults", lstPlayerResults);
    tsMessages = listTab("tsMessages", "lstPlayerMessages", lstPlayerMessages);
    tsRelations = listTab("tsRelations", "lstPlayerRelations", lstPlayerRelations);
    tsVPChart = BuildChartTab();
    pcPlayers->addTab(tsInfo, QStringLiteral("Info"));
    pcPlayers->addTab(tsOrders, QStringLiteral("Orders"));
    pcPlayers->addTab(tsResults, QStringLiteral("Results"));
    pcPlayers->addTab(tsMessages, QStringLiteral("Messages"));
    pcPlayers->addTab(tsRelations, QStringLiteral("Relations"));
    pcPlayers->addTab(tsVPChart, QStringLiteral("VP Chart"));
    SetTabs(tsInfo, tsOrders);

    // Activating an order may start a treaty reply; activating a message shows its full text in
    // the message window.
    WatchList(lstPlayerOrders, [this](int row) { OrderActivated(row); });
    WatchList(lstPlayerResults);
    WatchList(lstPlayerMessages,
              [this](int row) { frmPlayerMessage->ShowText(Q(lstPlayerMessages->Item(row).Text)); });
    WatchList(lstPlayerRelations);
    // Deleting an order is left to the model, by its index.
    EditOrders(lstPlayerOrders, [this](int32_t index) { return model_.DeleteItem(index); });

    resize(500, 400);
    // Filled last, since both calls read widgets and lists built above.
    FillChart();
    RefreshData(false);
}

TfrmPlayer::~TfrmPlayer() = default;

// ------------------------------------------------------------------ building the tabs

QWidget* TfrmPlayer::BuildInfoTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsInfo"));
    auto* v = new QVBoxLayout(tab);
    auto* who = new QGridLayout;
    // Values are bold, against the right-aligned captions beside them.
    auto value = [tab](const char* name) {
        auto* l = NamedLabel(QString::fromLatin1(name), tab);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    lblPlayerName = value("lblPlayerName");
    lblPlayerEmail = value("lblPlayerEmail");
    lblPlayerTech = value("lblPlayerTech");
    who->addWidget(Caption(QStringLiteral("Player Name:"), tab), 0, 0);
    who->addWidget(lblPlayerName, 0, 1);
    who->addWidget(Caption(QStringLiteral("Email:"), tab), 1, 0);
    who->addWidget(lblPlayerEmail, 1, 1);
    who->addWidget(Caption(QStringLiteral("Tech Level:"), tab), 2, 0);
    who->addWidget(lblPlayerTech, 2, 1);
    who->setColumnStretch(1, 1);
    v->addLayout(who);

    auto* box = new QGroupBox(QStringLiteral("Technology Investments:"), tab);
    auto* grid = new QGridLayout(box);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const auto& rows = PlayerRatingRows();
    // RatingBars and RatingLabels are indexed by k, so each must hold at least as many slots as
    // PlayerRatingRows has rows.
    for (size_t k = 0; k < rows.size(); ++k) {
        const int row = static_cast<int>(k);
        grid->addWidget(Caption(QString::fromLatin1(rows[k].Caption), box), row, 0);
        auto* bar = new QProgressBar(box);
        bar->setObjectName(QString::fromLatin1(rows[k].Bar));
        bar->setRange(kRatingBarMin, kRatingBarMax);
        bar->setTextVisible(false);
        RatingBars[k] = bar;
        grid->addWidget(bar, row, 1);
        auto* label = new QLabel(box);
        label->setObjectName(QString::fromLatin1(rows[k].Label));
        label->setFont(fixed);
        label->setAlignment(Qt::AlignCenter);
        // Wide enough for four digits and a percent sign plus 8 pixels, so the column does not
        // jump as values change.
        label->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QStringLiteral("0000%")) + 8);
        RatingLabels[k] = label;
        grid->addWidget(label, row, 2);
    }
    grid->setColumnStretch(1, 1);
    v->addWidget(box);
    v->addStretch(1);
    return tab;
}

QWidget* TfrmPlayer::BuildPages() {
    // The Default page: the empire's orders.
    auto* orders = new QWidget;
    lstPlayerOrders = new TObjectList(QStringLiteral("lstPlayerOrders"), orders);
    auto* l = new QVBoxLayout(orders);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(lstPlayerOrders);
    QWidget* tab = BuildOrdersTab(QStringLiteral("nbPlayer"), false, orders);
    // BuildOrdersTab sets notebook_, so this copy must come after the call.
    nbPlayer = notebook_;
    auto id = [](PlayerPage p) { return static_cast<int>(p); };
    auto update = [this] { UpdatePage(); };

    {  // Name Empire.
        auto* b = new QWidget;
        auto* f = new QHBoxLayout(b);
        f->addWidget(new QLabel(QStringLiteral("New name:"), b));
        edtEmpireName = new QLineEdit(b);
        edtEmpireName->setObjectName(QStringLiteral("edtEmpireName"));
        f->addWidget(edtEmpireName, 1);
        AddPage(PageSpec(id(PlayerPage::NameEmpire), QStringLiteral("Name Empire"), b)
                    .WithOk([this]() -> std::optional<PageResult> {
                        // When AskTypedText gives nothing back, OK ends without a result and the
                        // model is not called.
                        const auto name = AskTypedText(edtEmpireName->text(), false, AskYesNo);
                        if (!name) return std::nullopt;
                        const PageResult r = model_.NameOk(*name);
                        // The field is cleared only when an order was added, so a refused name
                        // stays for editing.
                        if (r.Added) edtEmpireName->clear();
                        return r;
                    })
                    .WithOpen([this] { edtEmpireName->setFocus(); }));
        // Return here presses the page's OK, while the window's own Return does not
        // (ReturnPressesOk is false).
        connect(edtEmpireName, &QLineEdit::returnPressed, this, [this] { PageOk(); });
    }
    {  // Empire Manifesto.
        auto* b = new QWidget;
        mmoEmpireManifesto = new QPlainTextEdit(b);
        mmoEmpireManifesto->setObjectName(QStringLiteral("mmoEmpireManifesto"));
        (new QVBoxLayout(b))->addWidget(mmoEmpireManifesto);
        AddPage(PageSpec(id(PlayerPage::EmpireManifesto), QStringLiteral("Empire Manifesto"), b)
                    .WithOk([this]() -> std::optional<PageResult> {
                        const auto text = AskTypedText(mmoEmpireManifesto->toPlainText(), false, AskYesNo);
                        if (!text) return std::nullopt;
                        // The text is left in place; RefreshData does not overwrite it while this
                        // page is open.
                        return model_.ManifestoOk(*text);
                    })
                    .WithOpen([this] { mmoEmpireManifesto->setFocus(); }));
    }
    {  // Send Message.
        auto* b = new QWidget;
        auto* f = new QVBoxLayout(b);
        auto* to = new QHBoxLayout;
        to->addWidget(new QLabel(QStringLiteral("Recipient:"), b));
        cbPlayerNames = new QComboBox(b);
        cbPlayerNames->setObjectName(QStringLiteral("cbPlayerNames"));
        to->addWidget(cbPlayerNames, 1);
        f->addLayout(to);
        mmoPlayerMessage = new QPlainTextEdit(b);
        mmoPlayerMessage->setObjectName(QStringLiteral("mmoPlayerMessage"));
        f->addWidget(mmoPlayerMessage, 1);
        AddPage(PageSpec(id(PlayerPage::SendMessage), QStringLiteral("Send Message"), b)
                    .WithOk([this]() -> std::optional<PageResult> {
                        const auto text = AskTypedText(mmoPlayerMessage->toPlainText(), false, AskYesNo);
                        if (!text) return std::nullopt;
                        const PageResult r = model_.MessageOk(*text, ChosenLine(cbPlayerNames));
                        if (r.Added) mmoPlayerMessage->clear();
                        return r;
                    })
                    .WithReady([this] { return PlayerWindowModel::MessageReady(ChosenLine(cbPlayerNames)); })
                    .WithOpen([this] {
                        // The first recipient is chosen when there is one; an empty list leaves no
                        // choice, so the page is not ready.
                        cbPlayerNames->setCurrentIndex(cbPlayerNames->count() > 0 ? 0 : -1);
                        mmoPlayerMessage->clear();
                        mmoPlayerMessage->setFocus();
                    }));
        // Changing the recipient runs UpdatePage again, so the page's Ready check follows the
        // choice.
        connect(cbPlayerNames, &QComboBox::currentIndexChanged, this, update);
    }
    // Captures by reference are used only while BuildPages runs; the stored lambdas capture this
    // and box by value, so they stay valid afterwards.
    auto treatyPage = [&](PlayerPage page, const QString& title, const char* name, QComboBox*& out) {
        auto* b = new QWidget;
        auto* box = new QComboBox(b);
        out = box;
        box->setObjectName(QString::fromLatin1(name));
        (new QVBoxLayout(b))->addWidget(box);
        AddPage(PageSpec(id(page), title, b)
                    .WithOk([this, box]() -> std::optional<PageResult> {
                        return model_.TreatyOk(ChosenLine(box));
                    })
                    .WithReady([box] { return PlayerWindowModel::TreatyReady(ChosenLine(box)); })
                    .WithOpen([box] {
                        box->setCurrentIndex(box->count() > 0 ? 0 : -1);
                        box->setFocus();
                    }));
        connect(box, &QComboBox::currentIndexChanged, this, update);
    };
    treatyPage(PlayerPage::ProposeTreaty, QStringLiteral("Propose Treaty With Who?"),
               "cbProposeTreatyPlayers", cbProposeTreatyPlayers);
    treatyPage(PlayerPage::BreakTreaty, QStringLiteral("Break A Treaty With Who?"), "cbBreakTreatyPlayers",
               cbBreakTreatyPlayers);
    {  // Invest In Tech.
        auto* b = new QWidget;
        auto* f = new QHBoxLayout(b);
        f->addWidget(new QLabel(QStringLiteral("Enter Credits to Invest this turn:"), b));
        spnCredits = new QSpinBox(b);
        spnCredits->setObjectName(QStringLiteral("spnCredits"));
        // Every int is accepted here; which amounts make an order is left to InvestOk.
        spnCredits->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        EscapeShowsInfo(spnCredits);
        f->addWidget(spnCredits);
        f->addStretch(1);
        AddPage(PageSpec(id(PlayerPage::InvestInTech), QStringLiteral("Invest In Tech"), b)
                    .WithOk([this]() -> std::optional<PageResult> {
                        return model_.InvestOk(spnCredits->value());
                    })
                    .WithOpen([this] {
                        spnCredits->setFocus();
                        spnCredits->selectAll();
                    }));
    }
    {  // Move Capital.
        auto* b = new QWidget;
        auto* f = new QVBoxLayout(b);
        lblNewCapital = NamedLabel(QStringLiteral("lblNewCapital"), b);
        f->addWidget(lblNewCapital);
        lblCapitalStatus = NamedLabel(QStringLiteral("lblCapitalStatus"), b);
        lblCapitalStatus->setStyleSheet(QStringLiteral("color: #a00000"));
        f->addWidget(lblCapitalStatus);
        // Ready comes from the model, which decides whether a system for the capital has been
        // picked.
        AddPage(PageSpec(id(PlayerPage::MoveCapital), QStringLiteral("Select System for New Capital"), b)
                    .WithOk([this]() -> std::optional<PageResult> { return model_.MoveCapitalOk(); })
                    .WithReady([this] { return model_.MoveCapitalReady(); })
                    .WithShow([this] {
                        lblNewCapital->setText(Q(g_.Pick.Labels.lblNewCapital));
                        const std::string status = model_.MoveCapitalStatus();
                        // The status replaces the Open prompt only when the model has a status or
                        // is ready; with an empty status and no pick the prompt stays.
                        if (!status.empty() || model_.MoveCapitalReady())
                            lblCapitalStatus->setText(Q(status));
                    })
                    .WithOpen([this] {
                        lblCapitalStatus->setText(
                            QStringLiteral("Pick the system for the new capital on the map."));
                    })
                    .PickingDestination());
    }
    // Empties both capital labels, used when pages are cleared.
    ClearPage = [this] {
        lblNewCapital->clear();
        lblCapitalStatus->clear();
    };
    return tab;
}

QWidget* TfrmPlayer::BuildChartTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsVPChart"));
    auto* chart = new QChart;
    chart->setObjectName(QStringLiteral("VPChartChart"));
    chart->legend()->setAlignment(Qt::AlignLeft);
    chart->legend()->setMarkerShape(QLegend::MarkerShapeCircle);
    chart->setMargins(QMargins(4, 4, 4, 4));
    // Each turn gets a category label at its own position, turned upright to fit many turns.
    auto* bottom = new QCategoryAxis(chart);
    bottom->setObjectName(QStringLiteral("BottomAxis"));
    bottom->setLabelsAngle(90);
    bottom->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    bottom->setGridLineVisible(false);
    auto* left = new QValueAxis(chart);
    left->setObjectName(QStringLiteral("LeftAxis"));
    // Hidden, but the lines are still scaled by its range.
    left->setVisible(false);
    chart->addAxis(bottom, Qt::AlignBottom);
    chart->addAxis(left, Qt::AlignLeft);
    // The series are made once, one per slot, and reused every turn by FillChart.
    for (size_t i = 0; i < Series.size(); ++i) {
        auto* s = new QLineSeries(chart);
        s->setObjectName(QStringLiteral("Series%1").arg(i + 1));
        chart->addSeries(s);
        s->attachAxis(bottom);
        s->attachAxis(left);
        Series[i] = s;
    }
    // A click on a legend entry hides or shows that empire's line.
    for (QLegendMarker* m : chart->legend()->markers()) {
        connect(m, &QLegendMarker::clicked, this, [this, m] {
            QAbstractSeries* series = m->series();
            // The hidden flag lives on the series and FillChart does not reset it, so a hidden
            // line stays hidden on later turns.
            series->setProperty(kHiddenByPlayer, !series->property(kHiddenByPlayer).toBool());
            ShowSeriesAndMarker(m, palette().color(QPalette::WindowText));
        });
    }
    VPChart = new QChartView(chart, tab);
    VPChart->setObjectName(QStringLiteral("VPChart"));
    VPChart->setRenderHint(QPainter::Antialiasing);
    VPChart->setRubberBand(QChartView::NoRubberBand);
    auto* l = new QVBoxLayout(tab);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(VPChart);
    return tab;
}

// ------------------------------------------------------------------ contents

void TfrmPlayer::FillChart() {
    QChart* chart = VPChart->chart();
    chart->setTitle(QString());
    // Object bounding coordinates run the gradient from the top (button colour) to the bottom
    // (base colour) whatever the chart's size.
    QLinearGradient face(0, 0, 0, 1);
    face.setCoordinateMode(QGradient::ObjectBoundingMode);
    face.setColorAt(0, palette().color(QPalette::Button));
    face.setColorAt(1, palette().color(QPalette::Base));
    chart->setBackgroundBrush(face);
    // Every series starts empty, untitled and hidden; the turn's empires come back.
    for (QLineSeries* s : Series) {
        s->clear();
        s->setName(QString());
        s->setVisible(false);
    }
    const PlayerChartView c = model_.Chart();
    int32_t top = 0;
    for (const ChartSeries& cs : c.Series) {
        // Number counts from 1: Number 1 fills Series[0]; it must lie in 1..Series.size().
        QLineSeries* s = Series[static_cast<size_t>(cs.Number - 1)];
        s->setName(Q(cs.Title));
        QPen pen(ToQColor(cs.Color));
        pen.setWidth(cs.PenWidth);
        s->setPen(pen);
        QList<QPointF> points;
        for (const ChartPoint& p : cs.Points) {
            points.append(QPointF(p.X, p.Value));
            // top becomes the largest value over all series, for the left axis.
            top = std::max(top, p.Value);
        }
        s->replace(points);
        s->setVisible(true);
    }
    // Run after the names are set, so unused slots keep both line and legend entry hidden.
    for (QLegendMarker* m : chart->legend()->markers())
        ShowSeriesAndMarker(m, palette().color(QPalette::WindowText));
    auto* bottom = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    // Old labels are removed first because append adds to the labels already there; the loop walks
    // a returned copy of the labels, so removing is allowed.
    for (const QString& label : bottom->categoriesLabels()) bottom->remove(label);
    const int n = static_cast<int>(c.Labels.size());
    for (int i = 0; i < n; ++i) bottom->append(Q(c.Labels[static_cast<size_t>(i)]), i);
    bottom->setStartValue(-0.5);
    // Half a category of room on each side: five labels give -0.5..4.5, none give -0.5..0.5.
    bottom->setRange(-0.5, std::max(0, n - 1) + 0.5);
    auto* left = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
    // Five percent headroom over the highest value: top 200 gives 0..210; top 0 still gives
    // 0..1.05.
    left->setRange(0, std::max(1, top) * 1.05);
}

void TfrmPlayer::FillChoiceLists() {
    FillPlayers(cbPlayerNames, PlayerWindowModel::PlayerChoices(g_.Lists.cbPlayerNames, true));
    FillPlayers(cbProposeTreatyPlayers,
                PlayerWindowModel::PlayerChoices(g_.Lists.cbProposeTreatyPlayers, false));
    FillPlayers(cbBreakTreatyPlayers, PlayerWindowModel::PlayerChoices(g_.Lists.cbBreakTreatyPlayers, false));
}

void TfrmPlayer::RefreshData(bool forceShow) {
    const PlayerWindowView v = model_.View();
    setWindowTitle(v.Caption.empty() ? QStringLiteral("Player") : Q(v.Caption));
    // Leaves the manifesto alone while its page is open, so text being typed survives a refresh.
    if (model_.Page() != PlayerPage::EmpireManifesto)
        mmoEmpireManifesto->setPlainText(Q(v.mmoEmpireManifesto));
    lblPlayerName->setText(Q(v.lblPlayerName));
    lblPlayerEmail->setText(Q(v.lblPlayerEmail));
    lblPlayerTech->setText(Q(v.lblPlayerTech));
    for (size_t k = 0; k < RatingLabels.size(); ++k) {
        const RatingRow& r = v.Ratings[k];
        RatingLabels[k]->setText(Q(r.Text));
        // Coloured with black text only when there is text; an empty rating has no background.
        RatingLabels[k]->setStyleSheet(
            r.Text.empty()
                ? QString()
                : QStringLiteral("background-color: %1; color: black").arg(ToQColor(r.Color).name()));
        RatingBars[k]->setValue(r.Position);
    }
    // Row indices are shown in debug mode only.
    for (TObjectList* l : {lstPlayerOrders, lstPlayerResults, lstPlayerMessages, lstPlayerRelations})
        l->ShowIndices = options_.DebugMode;
    lstPlayerOrders->SetItems(v.lstPlayerOrders);
    lstPlayerResults->SetItems(v.lstPlayerResults);
    lstPlayerMessages->SetItems(v.lstPlayerMessages);
    lstPlayerRelations->SetItems(v.lstPlayerRelations);
    // Buttons are found by name in the command bar; a name without a button is ignored.
    v.Commands.ForEach([this](const char* name, bool on) {
        if (auto* b = pnlPlayerButtons->findChild<QToolButton*>(QString::fromLatin1(name))) b->setEnabled(on);
    });
    // Shows and raises the window only when it was hidden; a visible window is not raised.
    if (forceShow && !isVisible()) {
        show();
        raise();
    }
}

void TfrmPlayer::ShowAfterLoad() {
    // New messages win: any open page is cancelled and the Messages tab chosen with the tab
    // widget's signals blocked, then the window is shown.
    if (g_.HasNewMessages) {
        CancelPage();
        {
            const QSignalBlocker block(pcPlayers);
            pcPlayers->setCurrentWidget(tsMessages);
        }
        RefreshData(true);
    } else {
        ShowInfo();
    }
}

void TfrmPlayer::TurnChanged() {
    // The treaty round and its timer stop first so no question about the old turn can fire; the
    // page is cancelled before the choice lists are refilled and the pages reset.
    round_.Stop();
    treatyTimer_->stop();
    model_.CancelPage();
    FillChoiceLists();
    ResetPages();
    FillChart();
    RefreshData(false);
}

// ------------------------------------------------------------------ lists

void TfrmPlayer::OrderActivated(int row) {
    // A row without an order gives a negative index; both that and an index past the order list
    // are ignored.
    const int index = lstPlayerOrders->OrderIndexAt(row);
    if (index < 0 || static_cast<size_t>(index) >= g_.OrderList.size()) return;
    // Only a Reply order opens a treaty answer.
    if (FieldView(g_.OrderList[static_cast<size_t>(index)], ofCode) == CodeText(OrderCode::Reply))
        GetTreatyResponse(static_cast<size_t>(index));
}

// ------------------------------------------------------------------ treaties

bool TfrmPlayer::GetTreatyResponse(size_t position) {
    // Returns false when there is no question at position, orders cannot be changed, or the dialog
    // is dismissed; otherwise the model's Done.
    const std::optional<TreatyQuestion> q = model_.TreatyQuestionAt(position);
    if (!q) return false;
    if (const OrderResult can = CanModifyOrders(g_); !can.Done) {
        ShowMessage(Q(can.Message));
        return false;
    }
    const std::optional<TreatyAnswer> answer = AskTreaty(*q);
    if (!answer) return false;
    const OrderResult r = model_.AnswerTreaty(position, *answer);
    if (!r.Message.empty()) ShowMessage(Q(r.Message));
    RefreshData(false);
    // Called after the refresh, so listeners see the window already updated.
    if (OnOrdersChanged) OnOrdersChanged();
    return r.Done;
}

void TfrmPlayer::AnswerPendingTreaties() {
    treatyTimer_->stop();
    // The first question comes only after TreatyPauseMs, and only when Start found a round to run.
    if (round_.Start(g_)) treatyTimer_->start(TreatyPauseMs);
}

bool TfrmPlayer::TreatyRoundRunning() const {
    return round_.Running();
}

void TfrmPlayer::NextTreatyQuestion() {
    // No further question ends the round.
    const std::optional<size_t> next = round_.Next(g_);
    if (!next) {
        round_.Stop();
        return;
    }
    // A question that got no answer is reported to the round with Skipped.
    if (!GetTreatyResponse(*next)) round_.Skipped();
    // A load while the dialog was open ended the round.
    if (round_.Running() && round_.Next(g_)) {
        treatyTimer_->start(TreatyPauseMs);
    } else {
        round_.Stop();
    }
}

}  // namespace ov
