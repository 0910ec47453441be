/*
 * Shows the turn's results as a sortable, filterable table in a tool window, with the current
 * row's message in full below it. The window owns the row vector. MessageTableModel reads that
 * vector through a reference, and MessageFilter sits between the model and the view, so every
 * shown row index must pass through the proxy (as RowAt does) to reach a row. FillMessageList
 * rebuilds the rows, reapplies the filter, fits the columns and selects the first row, but only
 * while the window is visible; a hidden window marks its rows stale and showEvent fills them
 * later. Header clicks go to SortBy rather than to the view's own sorting, and an event filter on
 * the table and its viewport handles Return and resizes.
 */
#include "windows/OVMsgCenterForm.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "game/Fields.h"
#include "session/GameState.h"
#include "windows/FormParts.h"
#include "windows/TableExport.h"

namespace ov {

namespace {

// The "Locked" column's picture: a small padlock.
const QPixmap& LockPicture() {
    // Drawn once, on first use, and kept for the life of the program; every locked cell returns
    // this same pixmap.
    static const QPixmap pic = [] {
        QPixmap p(14, 14);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.6));
        // The shackle: QPainter angles are in sixteenths of a degree, so 180 * 16 draws a half
        // circle; the two lines below carry its legs down into the body.
        painter.drawArc(QRectF(3.5, 1, 7, 8), 0, 180 * 16);
        painter.drawLine(QPointF(3.5, 5), QPointF(3.5, 7));
        painter.drawLine(QPointF(10.5, 5), QPointF(10.5, 7));
        painter.setPen(QColor(0x80, 0x60, 0x10));
        painter.setBrush(QColor(0xE0, 0xB0, 0x30));
        // The body is drawn last so it covers the lower ends of the shackle's legs.
        painter.drawRoundedRect(QRectF(1.5, 6.5, 11, 7), 1.5, 1.5);
        return p;
    }();
    return pic;
}

bool IsNumberColumn(int c) {
    // Columns out of range, including -1 for no column, count as text instead of indexing
    // MessageColumns() out of bounds.
    return c >= 0 && c < kMessageColumnCount && MessageColumns()[static_cast<size_t>(c)].Number;
}

}  // namespace

// The rows as a table: cells as text, numbers centred, the "Locked" column as a picture.
class MessageTableModel : public QAbstractTableModel {
  public:
    // Keeps a reference to the window's row vector, not a copy, so that vector must outlive the
    // model and change only through Replace, or the views are not told of the change.
    explicit MessageTableModel(const std::vector<MessageRow>& rows, QObject* parent)
        : QAbstractTableModel(parent), rows_(rows) {}
    /// Replaces the rows (the window's vector this model reads) inside a model reset.
    void Replace(std::vector<MessageRow>& rows, std::vector<MessageRow> fresh) {
        // The reset must begin before the vector changes, so the proxy and the view drop every
        // index they hold before any of them can point past the end of a shorter vector.
        beginResetModel();
        rows = std::move(fresh);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat table: only the invisible root has children.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : kMessageColumnCount;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || section < 0 || section >= kMessageColumnCount) return {};
        if (role == Qt::DisplayRole)
            return QString::fromUtf8(MessageColumns()[static_cast<size_t>(section)].Caption);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(IsNumberColumn(section) ? Qt::AlignCenter
                                                               : Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    }
    QVariant data(const QModelIndex& i, int role) const override {
        if (!i.isValid() || i.row() >= static_cast<int>(rows_.size())) return {};
        const std::string& cell = rows_[static_cast<size_t>(i.row())][static_cast<size_t>(i.column())];
        // The Locked column shows no text, only the padlock; its raw value stays reachable through
        // kExportTextRole, so a CSV export still writes it.
        const bool locked = i.column() == mcLocked;
        switch (role) {
            case Qt::DisplayRole:
                return locked ? QVariant() : Q(cell);
            case kExportTextRole:
                return locked ? QVariant(Q(cell)) : QVariant();
            case Qt::DecorationRole:
                // A cell that ToInt reads as 0 gets no picture, so an unlocked row shows an empty
                // cell.
                return locked && ToInt(cell) != 0 ? QVariant(LockPicture()) : QVariant();
            case Qt::ToolTipRole:
                // As a paragraph, so that a long message wraps instead of running off the screen.
                if (i.column() == mcMessage || i.column() == mcPlace)
                    return cell.empty() ? QVariant()
                                        : QVariant(QStringLiteral("<p>%1</p>").arg(Q(cell).toHtmlEscaped()));
                // Besides the message and place columns, only a locked Locked cell has a tooltip,
                // which names its picture.
                return locked && ToInt(cell) != 0 ? QVariant(QStringLiteral("Locked")) : QVariant();
            case Qt::TextAlignmentRole:
                // Number columns are centred and texts left-aligned, matching their headers in
                // headerData.
                return QVariant::fromValue(IsNumberColumn(i.column()) ? Qt::AlignCenter
                                                                      : Qt::AlignLeft | Qt::AlignVCenter);
            default:
                return {};
        }
    }
    // Takes a source row, not a shown one; a caller holding a view index maps it through the proxy
    // first, as RowAt does.
    const MessageRow& Row(int r) const { return rows_[static_cast<size_t>(r)]; }

  private:
    const std::vector<MessageRow>& rows_;
};

// The "Show Markers" filter and the sort: numbers as numbers, texts ignoring case.
class MessageFilter : public QSortFilterProxyModel {
  public:
    explicit MessageFilter(MessageTableModel* source, QObject* parent)
        : QSortFilterProxyModel(parent), source_(source) {
        // The proxy does not own the source model; both are children of the same window.
        setSourceModel(source);
    }
    void SetMarkersOnly(bool on) {
        markersOnly_ = on;
        // Runs filterAcceptsRow again for the source rows, so the view shows the new selection of
        // rows at once.
        invalidateFilter();
    }

  protected:
    bool filterAcceptsRow(int row, const QModelIndex&) const override {
        // The row number here is a source row, so it indexes the model directly.
        return !markersOnly_ || IsMarkerRow(source_->Row(row));
    }
    bool lessThan(const QModelIndex& a, const QModelIndex& b) const override {
        const std::string& x = source_->Row(a.row())[static_cast<size_t>(a.column())];
        const std::string& y = source_->Row(b.row())[static_cast<size_t>(b.column())];
        // Number columns compare as integers, so 9 sorts before 10; compared as text, "10" would
        // come first because '1' < '9'.
        if (IsNumberColumn(a.column())) return ToInt(x) < ToInt(y);
        // Texts compare ignoring case, so "archer" sorts before "Bridge", where a plain comparison
        // would put the capital first.
        return Q(x).compare(Q(y), Qt::CaseInsensitive) < 0;
    }

  private:
    MessageTableModel* source_;
    bool markersOnly_ = false;
};

// Builds the bar, the table and the detail label, then installs the default file chooser and
// warning; every child widget is owned by the window through its parent.
TfrmMessageGrid::TfrmMessageGrid(const GameState& g, QWidget* parent) : QWidget(parent, Qt::Tool), g_(g) {
    setObjectName(QStringLiteral("frmMessageGrid"));
    setWindowTitle(QStringLiteral("Message Center"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    auto* bar = new QHBoxLayout;
    CheckBox1 = new QCheckBox(QStringLiteral("Show Markers"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setToolTip(QStringLiteral("Show only the markers placed on the map"));
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    lblMsgCount = new QLabel(this);
    lblMsgCount->setObjectName(QStringLiteral("lblMsgCount"));
    btnExportCsv = new QPushButton(QStringLiteral("Export CSV..."), this);
    btnExportCsv->setObjectName(QStringLiteral("btnExportCsv"));
    btnExportCsv->setToolTip(QStringLiteral("Save the rows shown, in their order, as a CSV file"));
    connect(btnExportCsv, &QPushButton::clicked, this, [this] { ExportCsv(); });
    bar->addWidget(CheckBox1);
    bar->addSpacing(12);
    bar->addWidget(lblMsgCount, 1);
    bar->addWidget(btnExportCsv);
    root->addLayout(bar);

    // The model reads rows_, which is still empty here, so the first real rows come from
    // FillMessageList.
    model_ = new MessageTableModel(rows_, this);
    proxy_ = new MessageFilter(model_, this);
    grMessages = new QTableView(this);
    grMessages->setObjectName(QStringLiteral("grMessages"));
    // The view sees only the proxy, so its indices (current index, double-click) are shown rows,
    // not positions in rows_.
    grMessages->setModel(proxy_);
    grMessages->setSelectionBehavior(QAbstractItemView::SelectRows);
    grMessages->setSelectionMode(QAbstractItemView::SingleSelection);
    grMessages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grMessages->setShowGrid(false);
    grMessages->setAlternatingRowColors(true);
    grMessages->setWordWrap(false);
    grMessages->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    grMessages->verticalHeader()->hide();
    grMessages->verticalHeader()->setDefaultSectionSize(20);
    QHeaderView* h = grMessages->horizontalHeader();
    h->setFixedHeight(22);
    h->setSectionsMovable(false);
    h->setSortIndicatorShown(true);
    h->setSortIndicator(-1, Qt::AscendingOrder);  // file order until a column is clicked
    h->setSectionsClickable(true);
    h->setHighlightSections(false);
    // Sorting runs through SortBy, not setSortingEnabled, so that the first click on a number
    // column can sort from the largest.
    connect(h, &QHeaderView::sectionClicked, this, [this](int c) { SortBy(c); });
    for (int c = 0; c < kMessageColumnCount; ++c)
        grMessages->setColumnHidden(c, MessageColumns()[static_cast<size_t>(c)].Hidden);
    // The selection keeps a visible highlight while the window is inactive.
    QPalette pal = grMessages->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0x87, 0xCE, 0xEB));  // sky blue
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    grMessages->setPalette(pal);
    connect(grMessages, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { ActivateRow(i.row()); });
    // Two filters: the table itself for Return and Enter, and its viewport for resizes, because
    // the message column fills the viewport's width.
    grMessages->installEventFilter(this);
    grMessages->viewport()->installEventFilter(this);
    grMessages->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grMessages, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Export CSV..."), this, [this] { ExportCsv(); });
        menu.exec(grMessages->viewport()->mapToGlobal(at));
    });
    root->addWidget(grMessages, 1);
    lblMsgDetail = new QLabel(this);
    lblMsgDetail->setObjectName(QStringLiteral("lblMsgDetail"));
    lblMsgDetail->setWordWrap(true);
    // Plain text, so a message containing markup characters shows exactly as written.
    lblMsgDetail->setTextFormat(Qt::PlainText);
    lblMsgDetail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    root->addWidget(lblMsgDetail);
    connect(grMessages->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ShowDetail(); });
    // After a reset or a sort the current index may stand on a different row, so the detail is
    // read again.
    connect(proxy_, &QAbstractItemModel::modelReset, this, [this] { ShowDetail(); });
    connect(proxy_, &QAbstractItemModel::layoutChanged, this, [this] { ShowDetail(); });

    // These are defaults; the public members can be replaced before use.
    ChooseFile = [this](const QString& name) { return ChooseCsvFile(this, name); };
    ShowMessage = [this](const QString& text) {
        QMessageBox::warning(this, QApplication::applicationName(), text);
    };
    resize(980, 340);
    // Shows "0 results" until the first fill.
    UpdateCount();
}

TfrmMessageGrid::~TfrmMessageGrid() = default;

void TfrmMessageGrid::FillMessageList() {
    // A hidden window is filled when it is next shown: a large turn has tens of thousands of
    // results, and the message center is closed for most steps between turns.
    rowsStale_ = !isVisible();
    // A stale window returns at once; showEvent calls back here once it is visible.
    if (rowsStale_) return;
    // The order matters: the rows are swapped first, then the filter runs against them, then
    // widths are measured on the shown rows, and only then is the first shown row selected.
    model_->Replace(rows_, ov::FillMessageList(g_));
    proxy_->SetMarkersOnly(CheckBox1->isChecked());
    FitColumns();
    UpdateCount();
    SelectFirstRow();
}

void TfrmMessageGrid::FitColumns() {
    // Each column as wide as its header or its widest shown text, as resizeColumnToContents
    // makes it, but measuring only the longest texts, not every row of tens of thousands.
    std::vector<size_t> shown;
    shown.reserve(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i)
        if (!CheckBox1->isChecked() || IsMarkerRow(rows_[i])) shown.push_back(i);
    QHeaderView* h = grMessages->horizontalHeader();
    for (int c = 0; c < kMessageColumnCount; ++c) {
        // The message column is not measured; FitMessageColumn gives it the width left over.
        if (c == mcMessage || grMessages->isColumnHidden(c)) continue;
        const auto col = static_cast<size_t>(c);
        int width = h->sectionSizeHint(c);
        // LongestTexts keeps at most kMeasuredTexts (12) of the offered texts with their row
        // numbers, and only those rows are measured.
        LongestTexts longest(kMeasuredTexts);
        for (const size_t row : shown) longest.Offer(rows_[row][col], row);
        for (const size_t row : longest.Indices()) {
            // sizeHintForIndex needs a view index, so each source row is mapped through the proxy.
            const QModelIndex at = proxy_->mapFromSource(model_->index(static_cast<int>(row), c));
            width =
                std::max(width, grMessages->sizeHintForIndex(at).width() + (grMessages->showGrid() ? 1 : 0));
        }
        grMessages->setColumnWidth(c, width);
        // Floors for narrow columns: a column whose widest text measures 25 pixels is set to 40 if
        // it holds numbers and to 60 if it holds text.
        const int least = IsNumberColumn(c) ? 40 : 60;
        if (grMessages->columnWidth(c) < least) grMessages->setColumnWidth(c, least);
    }
    // A long place gives way to the message (its tooltip has it whole).
    if (grMessages->columnWidth(mcPlace) > kPlaceWidth) grMessages->setColumnWidth(mcPlace, kPlaceWidth);
    // Runs last, because the message's width depends on the widths just set.
    FitMessageColumn();
}

void TfrmMessageGrid::FitMessageColumn() {
    // The message takes the room the other columns leave, and never less than kMessageWidth: in
    // a narrow window the table scrolls sideways rather than squeezing the message.
    int others = 0;
    for (int c = 0; c < kMessageColumnCount; ++c)
        if (c != mcMessage && !grMessages->isColumnHidden(c)) others += grMessages->columnWidth(c);
    // With a 900-pixel viewport and 520 pixels of other columns, the message gets 380; in a
    // 700-pixel viewport it would get 180, so it gets 260 and the table scrolls.
    grMessages->setColumnWidth(mcMessage, std::max(kMessageWidth, grMessages->viewport()->width() - others));
}

void TfrmMessageGrid::SortBy(int column) {
    QHeaderView* h = grMessages->horizontalHeader();
    // A new column sorts numbers from the largest and texts from A; the same column again turns.
    Qt::SortOrder order = IsNumberColumn(column) ? Qt::DescendingOrder : Qt::AscendingOrder;
    // sortColumn() is -1 before any click, so the first click on any column takes the default
    // order.
    if (proxy_->sortColumn() == column)
        order = proxy_->sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    proxy_->sort(column, order);
    // The indicator is set by hand because the view's own sorting is not enabled.
    h->setSortIndicator(column, order);
}

void TfrmMessageGrid::RefreshData(bool forceShow) {
    // Without forceShow nothing happens; a hidden window's rows are brought up to date by
    // showEvent instead.
    if (!forceShow) return;
    // show() on a hidden window triggers showEvent, which fills stale rows.
    show();
    raise();
    activateWindow();
}

void TfrmMessageGrid::CheckBox1Click() {
    // Column widths are not refitted here; they stay as FitColumns last measured them.
    proxy_->SetMarkersOnly(CheckBox1->isChecked());
    UpdateCount();
    SelectFirstRow();
}

void TfrmMessageGrid::SelectFirstRow() {
    grMessages->clearSelection();
    if (proxy_->rowCount() > 0) {
        // The current index goes to the message column of the first shown row, which is the top
        // row under any sort.
        grMessages->setCurrentIndex(proxy_->index(0, mcMessage));
        grMessages->scrollToTop();
        // A table too narrow to show the ids, the place and the message starts at the place.
        const QHeaderView* h = grMessages->horizontalHeader();
        const bool narrow =
            h->sectionPosition(mcMessage) + h->sectionSize(mcMessage) > grMessages->viewport()->width();
        // For example, with the place at 120 and the message ending at 1100 in an 800-pixel
        // viewport, the view scrolls to 120.
        grMessages->horizontalScrollBar()->setValue(narrow ? h->sectionPosition(mcPlace) : 0);
    }
    // Also runs on an empty table, where it clears the detail label.
    ShowDetail();
}

void TfrmMessageGrid::ShowDetail() {
    // With no current row, currentIndex() is invalid and its row is -1, which RowAt turns into
    // nullptr.
    const MessageRow* row = RowAt(grMessages->currentIndex().row());
    lblMsgDetail->setText(row ? Q((*row)[mcMessage]) : QString());
}

void TfrmMessageGrid::UpdateCount() {
    const int shown = proxy_->rowCount(), all = static_cast<int>(rows_.size());
    // With 5 of 20 rows shown this reads "5 of 20 results"; with all 20 shown, "20 results".
    lblMsgCount->setText(shown == all ? QStringLiteral("%1 results").arg(all)
                                      : QStringLiteral("%1 of %2 results").arg(shown).arg(all));
}

const MessageRow* TfrmMessageGrid::RowAt(int shownRow) const {
    if (shownRow < 0 || shownRow >= proxy_->rowCount()) return nullptr;
    // Column 0 serves only to build an index; any column maps to the same source row.
    return &model_->Row(proxy_->mapToSource(proxy_->index(shownRow, 0)).row());
}

int TfrmMessageGrid::ShownRowCount() const {
    return proxy_->rowCount();
}

void TfrmMessageGrid::ActivateRow(int shownRow) {
    const MessageRow* row = RowAt(shownRow);
    if (!row) return;
    // A row for which RowPlace gives no place does nothing.
    const std::optional<Place3> p = RowPlace(*row);
    if (p && OnPlaceActivated) OnPlaceActivated((*p)[0], (*p)[1], (*p)[2]);
}

void TfrmMessageGrid::ExportCsv() {
    // The suggested name follows the loaded turn file with its last extension replaced:
    // "turn12.trn" gives "turn12-messages.csv".
    const QString name = g_.TurnFileA.empty()
                             ? QStringLiteral("messages.csv")
                             : QString::fromStdString(g_.TurnFileA).section(QLatin1Char('.'), 0, -2) +
                                   QStringLiteral("-messages.csv");
    const TableExportResult r = ExportTableCsv(grMessages, name, ChooseFile);
    // The error and the saved path are checked separately, and either one may be empty.
    if (!r.Error.isEmpty() && ShowMessage) ShowMessage(r.Error);
    if (!r.Path.isEmpty() && OnSaved) OnSaved(SavedToText(QStringLiteral("Messages"), r.Path));
}

void TfrmMessageGrid::showEvent(QShowEvent* e) {
    // The base handler runs first, then the refill; isVisible() is true by now, so FillMessageList
    // does not mark the rows stale again.
    QWidget::showEvent(e);
    if (rowsStale_) FillMessageList();
    emit VisibilityChanged(true);
}

void TfrmMessageGrid::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    emit VisibilityChanged(false);
}

bool TfrmMessageGrid::eventFilter(QObject* watched, QEvent* e) {
    // The viewport's width changes with the window, so the message column is refitted to the new
    // room left over.
    if (watched == grMessages->viewport() && e->type() == QEvent::Resize) FitMessageColumn();
    if (watched == grMessages && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ActivateRow(grMessages->currentIndex().row());
            // Returning true stops the table from handling the same key as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace ov
