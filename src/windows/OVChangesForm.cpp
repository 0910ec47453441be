/*
 * Builds the Changes tool window and keeps its two lists in step with a ChangesModel. Each refill
 * asks the model for a view filtered by the typed text, keeps that view in view_, and rebuilds the
 * grouped Changes tree and the flat Forecast list from it. Every row item stores its group and its
 * index in its item data, so a double-click or Return on a row can be traced back through view_ to
 * the ChangeRow handed to OnActivate. SetComparison and RefreshData both end in Refill, and
 * showing or hiding the window is reported through VisibilityChanged.
 */
#include "windows/OVChangesForm.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "windows/FormParts.h"

namespace ov {

namespace {

// An item's row: the group (or -1 for the forecast) and the index in it, kept in its data.
constexpr int kGroupRole = Qt::UserRole;
constexpr int kRowRole = Qt::UserRole + 1;

TActivatingTree* MakeList(const QString& name, QWidget* parent) {
    auto* list = new TActivatingTree(parent);
    list->setObjectName(name);
    list->setHeaderHidden(true);
    list->setUniformRowHeights(true);
    list->setTextElideMode(Qt::ElideRight);
    return list;
}

// The full text also goes into the tool tip, because rows elide at the right. Group and row let
// Activate find the ChangeRow again in view_: the third row of the first group stores 0 and 2, and
// the fifth forecast row stores -1 and 4.
QTreeWidgetItem* RowItem(const ChangeRow& r, int group, int row) {
    auto* item = new QTreeWidgetItem({Q(r.Text)});
    item->setToolTip(0, Q(r.Text));
    item->setData(0, kGroupRole, group);
    item->setData(0, kRowRole, row);
    return item;
}

}  // namespace

TfrmChanges::TfrmChanges(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("frmChanges"));
    setWindowTitle(QStringLiteral("Changes"));
    auto* layout = new QVBoxLayout(this);
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    layout->addWidget(lblSummary);
    edtFilter = new QLineEdit(this);
    edtFilter->setObjectName(QStringLiteral("edtFilter"));
    edtFilter->setPlaceholderText(QStringLiteral("Filter"));
    edtFilter->setClearButtonEnabled(true);
    layout->addWidget(edtFilter);
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabsChanges"));
    auto* changes = MakeList(QStringLiteral("tvChanges"), tabs);
    auto* forecast = MakeList(QStringLiteral("lvForecast"), tabs);
    forecast->setRootIsDecorated(false);
    // The lists stay typed as TActivatingTree in locals so that OnReturn can be set below; the
    // members only know them as QTreeWidget.
    tvChanges = changes;
    lvForecast = forecast;
    tabs->addTab(tvChanges, QStringLiteral("Changes"));
    tabs->addTab(lvForecast, QStringLiteral("Forecast"));
    layout->addWidget(tabs, 1);
    auto* hint = new QLabel(
        QStringLiteral("Double-click a row (or press Return) to select its object on the map."), this);
    hint->setWordWrap(true);
    hint->setEnabled(false);
    layout->addWidget(hint);
    // Every keystroke in the filter rebuilds both lists from a freshly filtered view.
    connect(edtFilter, &QLineEdit::textChanged, this, [this] { Refill(); });
    for (TActivatingTree* list : {changes, forecast}) {
        connect(list, &QTreeWidget::itemDoubleClicked, this,
                [this](QTreeWidgetItem* item) { Activate(item); });
        list->OnReturn = [this](QTreeWidgetItem* item) { Activate(item); };
    }
    resize(460, 420);
    // Filled once before any comparison is set. Whenever the view's summary is empty, the label
    // reads "No turn loaded." instead.
    Refill();
}

void TfrmChanges::SetComparison(TurnComparison comparison) {
    model_.Set(std::move(comparison));
    Refill();
}

void TfrmChanges::RefreshData(bool forceShow) {
    Refill();
    if (forceShow) show();
}

void TfrmChanges::Refill() {
    // view_ is replaced before the items are rebuilt from it, so the numbers stored in the items
    // always index the view they came from.
    view_ = model_.View(edtFilter->text().toStdString());
    lblSummary->setText(Q(view_.Summary.empty() ? std::string("No turn loaded.") : view_.Summary));
    tvChanges->clear();
    for (size_t g = 0; g < view_.Groups.size(); ++g) {
        const ChangeGroup& group = view_.Groups[g];
        auto* top = new QTreeWidgetItem({Q(group.Title)});
        QFont bold = top->font(0);
        bold.setBold(true);
        top->setFont(0, bold);
        // Group headings carry -2, which matches neither the forecast's -1 nor any group index, so
        // Activate ignores them.
        top->setData(0, kGroupRole, -2);
        for (size_t r = 0; r < group.Rows.size(); ++r)
            top->addChild(RowItem(group.Rows[r], static_cast<int>(g), static_cast<int>(r)));
        tvChanges->addTopLevelItem(top);
        top->setExpanded(true);
    }
    lvForecast->clear();
    for (size_t r = 0; r < view_.Forecast.size(); ++r)
        lvForecast->addTopLevelItem(RowItem(view_.Forecast[r], -1, static_cast<int>(r)));
    // The Changes tab counts every entry of the comparison, not just the rows left after
    // filtering. The forecast tab's title comes from the view.
    tabs->setTabText(0, QStringLiteral("Changes (%1)").arg(model_.Comparison().Changes.Entries.size()));
    tabs->setTabText(1, Q(view_.ForecastTitle));
}

void TfrmChanges::Activate(QTreeWidgetItem* item) {
    // The bounds checks below drop any item whose numbers no longer fit view_.
    if (!item || !OnActivate) return;
    const int group = item->data(0, kGroupRole).toInt();
    const int row = item->data(0, kRowRole).toInt();
    if (group == -1 && row >= 0 && static_cast<size_t>(row) < view_.Forecast.size()) {
        OnActivate(view_.Forecast[static_cast<size_t>(row)]);
    } else if (group >= 0 && static_cast<size_t>(group) < view_.Groups.size()) {
        const auto& rows = view_.Groups[static_cast<size_t>(group)].Rows;
        if (row >= 0 && static_cast<size_t>(row) < rows.size()) OnActivate(rows[static_cast<size_t>(row)]);
    }
}

void TfrmChanges::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    emit VisibilityChanged(true);
}

void TfrmChanges::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    emit VisibilityChanged(false);
}

}  // namespace ov
