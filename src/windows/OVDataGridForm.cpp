/*
 * Shows the three tables of a DataGridModel (model_) in three tabbed QTableViews, each through a
 * GridTableModel that reads the model's table and a GridSortProxy that sorts it. Rebuilds go
 * through FillAll or ToggleProduction: the item models are reset around the rebuild, Reloaded
 * sizes the columns, and SelectRow maps the selected object's source row to a view row. The
 * player's clicks, movement keys and double-clicks run the other way: IdAt maps a view row back to
 * an object ID for OnSelect or OnCenterAt. The flag stale_ is set by TurnChanged and cleared only
 * by FillAll; while it is set, order updates, selection, production switching and CSV export do
 * nothing.
 */
#include "windows/OVDataGridForm.h"

#include <QAbstractTableModel>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "game/SafeFile.h"
#include "session/GameState.h"
#include "windows/FormParts.h"
#include "windows/TableExport.h"

namespace ov {

namespace {

// Pixel size of the header pictures, used both to draw them and as the header's icon size, so they
// are never scaled.
constexpr int kHeaderPicture = 18;

// The header pictures by number: 0 colonists, 1 soldiers, 2 fuel, 3 status, 4 food, 5 metals,
// 6 credits.
QIcon HeaderPicture(int picture) {
    // Indexed by picture number; an entry with an empty Name is drawn as a plain Badge of its
    // abbreviation instead of a commodity picture.
    static const struct {
        const char* Name;
        const char* Abbr;
        QColor Color;
    } kPictures[] = {
        {"Colonists", "Co", QColor(60, 120, 200)}, {"Soldiers", "So", QColor(170, 60, 60)},
        {"Fuel", "Fu", QColor(200, 140, 30)},      {"", "St", QColor(110, 110, 130)},
        {"Food", "Fo", QColor(90, 150, 30)},       {"Metals", "Me", QColor(120, 120, 120)},
        {"Credits", "Cr", QColor(200, 170, 40)},
    };
    // Any other number gives a null icon, so that header shows no picture.
    if (picture < 0 || picture > 6) return {};
    const auto& p = kPictures[picture];
    const QString abbr = QString::fromLatin1(p.Abbr);
    return QIcon(*p.Name ? CommodityPicture(p.Name, abbr, p.Color, kHeaderPicture)
                         : Badge(abbr, p.Color, kHeaderPicture));
}

}  // namespace

// One table of the model as a Qt item model: text cells, numbers centred, header pictures.
class GridTableModel : public QAbstractTableModel {
  public:
    // Holds a reference to one of model_'s tables, not a copy, so that table must outlive this
    // item model and must only be rebuilt between Begin and End.
    GridTableModel(const GridTable& t, QObject* parent) : QAbstractTableModel(parent), t_(t) {}

    const GridTable& Table() const { return t_; }

    // A flat table: no index has children.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(t_.Rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(t_.Columns.size());
    }
    // The cell text also serves as its tooltip, so a cell cut off by a narrow column can still be
    // read in full.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const auto col = static_cast<size_t>(index.column());
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return Q(t_.Rows[static_cast<size_t>(index.row())].Cells[col]);
        // Number columns are centred and text columns are left aligned; the header at 172 uses the
        // same rule.
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(t_.Columns[col].Number ? Qt::AlignCenter
                                                              : Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    }
    // A column with a picture shows only the icon in its header; its title still appears as the
    // tooltip at 170.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
        const GridColumn& c = t_.Columns[static_cast<size_t>(section)];
        switch (role) {
            case Qt::DisplayRole:
                return c.Picture >= 0 ? QVariant() : QVariant(Q(c.Title));
            case Qt::DecorationRole:
                return c.Picture >= 0 ? QVariant(HeaderPicture(c.Picture)) : QVariant();
            case Qt::ToolTipRole:
                return Q(c.Title);
            case Qt::TextAlignmentRole:
                return QVariant::fromValue(c.Number ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
            default:
                return {};
        }
    }
    /// Around a rebuild of the table: the views start again.
    void Begin() { beginResetModel(); }
    // Views and the sort proxy drop every index they hold, so they never read rows of the old
    // table.
    void End() { endResetModel(); }
    // Repaints one source row across all of its columns without a reset, so the sort order and the
    // selection stay as they are.
    void RowChanged(int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); }

  private:
    // See the constructor: this refers to model_'s table for as long as the item model lives.
    const GridTable& t_;
};

namespace {

// Sorts with the table's own comparison: names ignoring case, numbers by value.
class GridSortProxy : public QSortFilterProxyModel {
  public:
    // source_ is kept only to reach the GridTable; the proxy's source model is set separately in
    // MakeTable.
    GridSortProxy(const GridTableModel* source, QObject* parent)
        : QSortFilterProxyModel(parent), source_(source) {}

  protected:
    // The proxy passes source indexes here, so the rows are the table's own rows; both indexes lie
    // in the same column, which is why only l.column() is read.
    bool lessThan(const QModelIndex& l, const QModelIndex& r) const override {
        return source_->Table().Less(l.column(), static_cast<size_t>(l.row()), static_cast<size_t>(r.row()));
    }

  private:
    const GridTableModel* source_;
};

// How many of a column's longest texts are measured for its width.
constexpr size_t kMeasuredCells = 12;

// Indexed by the GridList value, in the same order as pages_ (Systems, Units, Leaders); the
// suggested file lies in the home directory.
QString SuggestedFile(GridList l) {
    static const char* kNames[] = {"Systems.csv", "Units.csv", "Leaders.csv"};
    return QDir::home().filePath(QString::fromLatin1(kNames[static_cast<int>(l)]));
}

}  // namespace

// The list of each page is set before MakeTable runs, because MakeTable reads p.List to choose its
// table in model_.
TfrmDataGrid::TfrmDataGrid(GameState& g, QWidget* parent) : QWidget(parent, Qt::Tool), g_(g), model_(g) {
    setObjectName(QStringLiteral("frmDataGrid"));
    setWindowTitle(QStringLiteral("Data Grid"));
    setMinimumSize(378, 195);
    resize(640, 380);
    // The index in pages_ must equal static_cast<int>(GridList), because PageOf looks pages up
    // that way.
    pages_[0].List = GridList::Systems;
    pages_[1].List = GridList::Units;
    pages_[2].List = GridList::Leaders;

    pcDataGrid = new QTabWidget(this);
    pcDataGrid->setObjectName(QStringLiteral("pcDataGrid"));
    // Wraps a table in a tab page without margins; tabs are added in the order Systems, Units,
    // Leaders, which CurrentList relies on.
    const auto page = [this](QWidget*& ts, const char* name, const QString& caption, QTableView* table) {
        ts = new QWidget;
        ts->setObjectName(QString::fromLatin1(name));
        auto* lay = new QVBoxLayout(ts);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(table);
        pcDataGrid->addTab(ts, caption);
    };
    // The tables are created before the pages because page() puts an existing table into its tab.
    grSystemList = MakeTable(pages_[0], "grSystemList");
    grUnitList = MakeTable(pages_[1], "grUnitList");
    grLeaderList = MakeTable(pages_[2], "grLeaderList");
    page(tsSystems, "tsSystems", QStringLiteral("Systems"), grSystemList);
    page(tsUnits, "tsUnits", QStringLiteral("Units"), grUnitList);
    page(tsLeaders, "tsLeaders", QStringLiteral("Leaders"), grLeaderList);

    auto* goods = new QLabel(this);
    goods->setObjectName(QStringLiteral("lblGoodsShown"));
    btnExportCsv = new QPushButton(QStringLiteral("Export CSV..."), this);
    btnExportCsv->setObjectName(QStringLiteral("btnExportCsv"));
    btnExportCsv->setToolTip(QStringLiteral("Save the table shown as a CSV file, as it is sorted"));
    connect(btnExportCsv, &QPushButton::clicked, this, [this] { ExportCsv(CurrentList()); });
    // The goods line names what the goods columns show, and appears only on the Systems page; it
    // is refreshed on a tab change and whenever the system table's proxy resets with its source,
    // as FillAll and ToggleProduction cause.
    const auto showGoods = [this, goods] {
        goods->setText(CurrentList() != GridList::Systems ? QString()
                       : model_.GridShowsProduction
                           ? QStringLiteral("Goods: production per turn (F11: stock)")
                           : QStringLiteral("Goods: stock (F11: production)"));
    };
    connect(pcDataGrid, &QTabWidget::currentChanged, goods, showGoods);
    connect(grSystemList->model(), &QAbstractItemModel::modelReset, goods, showGoods);
    showGoods();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(goods, 1);
    bottom->addWidget(btnExportCsv);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(pcDataGrid, 1);
    lay->addLayout(bottom);

    // Default file chooser; since it is a public hook, callers may replace it.
    ChooseCsvFile = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Export to CSV"), suggested,
                                            QStringLiteral("CSV files (*.csv)"));
    };
    // Only ShowMessage is kept; the question hook filled into ask is dropped.
    std::function<bool(const QString&)> ask;
    MessageBoxHooks(this, ask, ShowMessage);
}

// Members are destroyed before QWidget deletes the children, so without this the views and item
// models would still read model_'s tables after they were gone; the proxy is deleted before the
// source model it watches.
TfrmDataGrid::~TfrmDataGrid() {
    // The item models read the tables of model_, which goes before the child widgets do.
    for (Page& p : pages_) {
        p.View->setModel(nullptr);
        delete p.Proxy;
        delete p.Source;
    }
}

// Source and Proxy have this window as their parent but are deleted by the destructor; p is
// captured by reference in the lambdas below, which works because pages_ is a fixed member array
// that never moves.
QTableView* TfrmDataGrid::MakeTable(Page& p, const char* name) {
    auto* v = new QTableView;
    v->setObjectName(QString::fromLatin1(name));
    p.View = v;
    p.Source = new GridTableModel(model_.Table(p.List), this);
    p.Proxy = new GridSortProxy(p.Source, this);
    p.Proxy->setSourceModel(p.Source);
    v->setModel(p.Proxy);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setShowGrid(false);
    v->setAlternatingRowColors(true);
    v->setWordWrap(false);
    v->verticalHeader()->hide();
    // Rows are 6 pixels taller than the font.
    v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 6);
    QHeaderView* h = v->horizontalHeader();
    h->setSectionsMovable(false);
    h->setHighlightSections(false);
    h->setMinimumHeight(22);
    h->setIconSize(QSize(kHeaderPicture, kHeaderPicture));
    // The selection stays sky blue while another window has the focus.
    QPalette pal = v->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0x87, 0xCE, 0xEB));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    v->setPalette(pal);
    // Unsorted at first: the map's order. A column's first click sorts names A to Z and
    // numbers from the largest.
    v->setSortingEnabled(true);
    // Column -1 means no sort: the proxy keeps the source order.
    h->setSortIndicator(-1, Qt::AscendingOrder);
    p.Proxy->sort(-1);
    // QHeaderView reverses the order on each click of a column; on the first click of a new column
    // this forces descending for numbers and ascending for text. Setting the indicator emits this
    // signal again, which then returns at once because SortedColumn already matches; further
    // clicks on the same column toggle as usual.
    connect(h, &QHeaderView::sortIndicatorChanged, this, [&p, h](int section, Qt::SortOrder order) {
        if (section == p.SortedColumn || section < 0) return;
        p.SortedColumn = section;
        // The section is checked against the column count before the column is read.
        const bool number = p.Source->Table().Columns.size() > static_cast<size_t>(section) &&
                            p.Source->Table().Columns[static_cast<size_t>(section)].Number;
        const Qt::SortOrder first = number ? Qt::DescendingOrder : Qt::AscendingOrder;
        if (order != first) h->setSortIndicator(section, first);
    });
    // Only the player's clicks and keys choose a row: a row selected by code, or the first row
    // the view makes current when it gets the focus, selects nothing on the map.
    connect(v, &QTableView::clicked, this, [this, &p](const QModelIndex& i) {
        // The clicked index belongs to the proxy; RowChosen maps it back to the source.
        if (i.isValid()) RowChosen(p, i.row());
    });
    // Key releases in this table reach eventFilter, which makes the movement keys choose rows.
    v->installEventFilter(this);
    connect(v, &QTableView::doubleClicked, this, [this, &p](const QModelIndex& i) {
        if (i.isValid()) RowDoubleClicked(p, i.row());
    });
    v->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built on each request and runs modally; the production entry appears only in the
    // system table and is checked when production is shown.
    connect(v, &QWidget::customContextMenuRequested, this, [this, &p](const QPoint& at) {
        QMenu menu(p.View);
        menu.addAction(QStringLiteral("Export to CSV..."), this, [this, &p] { ExportCsv(p.List); });
        if (p.List == GridList::Systems) {
            QAction* production =
                menu.addAction(QStringLiteral("Show Production (F11)"), this, [this] { ToggleProduction(); });
            production->setCheckable(true);
            production->setChecked(model_.GridShowsProduction);
        }
        menu.exec(p.View->viewport()->mapToGlobal(at));
    });
    return v;
}

// Relies on GridList values 0 to 2, matching the order of pages_.
TfrmDataGrid::Page& TfrmDataGrid::PageOf(GridList l) {
    return pages_[static_cast<int>(l)];
}

const TfrmDataGrid::Page& TfrmDataGrid::PageOf(GridList l) const {
    return pages_[static_cast<int>(l)];
}

QTableView* TfrmDataGrid::Table(GridList l) const {
    return PageOf(l).View;
}

// Tab index 1 is Units, 2 is Leaders, and anything else, including -1 for no tab, is Systems.
GridList TfrmDataGrid::CurrentList() const {
    const int i = pcDataGrid->currentIndex();
    return i == 1 ? GridList::Units : i == 2 ? GridList::Leaders : GridList::Systems;
}

// Without forceShow nothing happens; filling a stale table waits for showEvent.
void TfrmDataGrid::RefreshData(bool forceShow) {
    if (!forceShow) return;
    show();
    raise();
}

// While hidden, the tables stay stale until showEvent fills them, so a hidden grid does no work on
// each load.
void TfrmDataGrid::TurnChanged() {
    stale_ = true;
    if (isVisible()) FillAll();
}

// All three source models are reset first because model_.FillAll rebuilds all three tables at
// once.
void TfrmDataGrid::FillAll() {
    for (Page& p : pages_) p.Source->Begin();
    model_.FillAll();
    for (Page& p : pages_) {
        p.Source->End();
        Reloaded(p);
    }
    // stale_ is cleared before SelectRow, which looks up rows in the new tables.
    stale_ = false;
    // The rows are selected through the selection model, which fires no clicked signal, so
    // OnSelect is not called back.
    SelectRow(PageOf(GridList::Systems), g_.SelSID);
    SelectRow(PageOf(GridList::Units), g_.SelUID);
    SelectRow(PageOf(GridList::Leaders), g_.SelLID);
}

// Runs after every reset, because a rebuild can change which columns are hidden.
void TfrmDataGrid::Reloaded(Page& p) {
    const GridTable& t = p.Source->Table();
    QHeaderView* h = p.View->horizontalHeader();
    for (size_t c = 0; c < t.Columns.size(); ++c) {
        const int col = static_cast<int>(c);
        p.View->setColumnHidden(col, t.Columns[c].Hidden);
        // Resets any Stretch mode a Notes column was given by an earlier fill.
        h->setSectionResizeMode(col, QHeaderView::Interactive);
    }
    // Each column as wide as its header or its widest cell, as resizeColumnsToContents makes it,
    // but measuring only the longest texts: that asks the delegate for every row of 20,000.
    const std::vector<std::vector<size_t>> longest = t.LongestCells(kMeasuredCells);
    for (size_t c = 0; c < t.Columns.size(); ++c) {
        if (t.Columns[c].Hidden) continue;
        const int col = static_cast<int>(c);
        int width = h->sectionSizeHint(col);
        for (const size_t row : longest[c]) {
            const QModelIndex at = p.Proxy->mapFromSource(p.Source->index(static_cast<int>(row), col));
            width = std::max(width, p.View->sizeHintForIndex(at).width() + (p.View->showGrid() ? 1 : 0));
        }
        p.View->setColumnWidth(col, width);
    }
    // Text columns at least 60 pixels (leaders 80), numbers at least 40; the notes take the room left.
    const int minText = p.List == GridList::Leaders ? 80 : 60;
    for (size_t c = 0; c < t.Columns.size(); ++c) {
        const int col = static_cast<int>(c);
        const int least = t.Columns[c].Number ? 40 : minText;
        if (p.View->columnWidth(col) < least) p.View->setColumnWidth(col, least);
        if (t.Columns[c].Title == "Notes") h->setSectionResizeMode(col, QHeaderView::Stretch);
    }
}

// A stale table is rebuilt by FillAll anyway, and its rows may not match the model's current
// objects.
void TfrmDataGrid::OrdersChanged() {
    if (stale_) return;
    // Each changed row is a source row and is repainted in place without a reset.
    for (const DataGridModel::ChangedRow& c : model_.FollowOrderChanges())
        PageOf(c.List).Source->RowChanged(c.Row);
}

// The page is shown even while the tables are stale; the row is selected later by FillAll, using
// the game's selected IDs.
void TfrmDataGrid::ShowObject(GridList l, int32_t id) {
    Page& p = PageOf(l);
    pcDataGrid->setCurrentWidget(p.View->parentWidget());
    if (!stale_) SelectRow(p, id);
}

// An ID of zero or below, or one without a row, clears the selection; a found source row is mapped
// to its sorted position before it is selected and scrolled to.
void TfrmDataGrid::SelectRow(Page& p, int32_t id) {
    const int row = id > 0 ? p.Source->Table().FindRow(id) : -1;
    if (row < 0) {
        p.View->selectionModel()->clear();
        return;
    }
    const QModelIndex at = p.Proxy->mapFromSource(p.Source->index(row, 0));
    p.View->selectionModel()->setCurrentIndex(
        at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    p.View->scrollTo(at);
}

// Proxy row to source row to object ID; 0 when the proxy row does not exist.
int32_t TfrmDataGrid::IdAt(const Page& p, int proxyRow) const {
    const QModelIndex src = p.Proxy->mapToSource(p.Proxy->index(proxyRow, 0));
    return src.isValid() ? p.Source->Table().Rows[static_cast<size_t>(src.row())].ID : 0;
}

// IDs of zero or below are never passed on.
void TfrmDataGrid::RowChosen(const Page& p, int proxyRow) {
    const int32_t id = IdAt(p, proxyRow);
    if (id > 0 && OnSelect) OnSelect(p.List, id);
}

// No centring when the model cannot place the object.
void TfrmDataGrid::RowDoubleClicked(const Page& p, int proxyRow) {
    Place3 at{};
    const int32_t id = IdAt(p, proxyRow);
    if (id > 0 && model_.ObjectPlace(p.List, id, at) && OnCenterAt) OnCenterAt(at[0], at[1], at[2]);
}

// Does nothing, and leaves the flag unchanged, while the table is stale or empty.
void TfrmDataGrid::ToggleProduction() {
    Page& p = PageOf(GridList::Systems);
    if (stale_ || p.Source->Table().Rows.empty()) return;
    const QModelIndex current = p.View->currentIndex();
    // The current row's object is kept by ID, because the rebuilt table can sort it to another
    // row.
    const int32_t id = current.isValid() ? IdAt(p, current.row()) : 0;
    p.Source->Begin();
    model_.GridShowsProduction = !model_.GridShowsProduction;
    model_.FillSystemList();
    p.Source->End();
    Reloaded(p);
    SelectRow(p, id);
    // Selecting by code notifies no one, so the main window is told directly, just as for a
    // player's choice.
    if (id > 0 && OnSelect) OnSelect(GridList::Systems, id);
}

// Columns follow the header's visual order and skip hidden ones; rows follow the proxy's order, so
// after a descending sort on a number column, the largest value is the first CSV row.
std::string TfrmDataGrid::CsvText(GridList l) const {
    const Page& p = PageOf(l);
    const QHeaderView* h = p.View->horizontalHeader();
    std::vector<int> columns;
    for (int visual = 0; visual < h->count(); ++visual) {
        const int col = h->logicalIndex(visual);
        if (!h->isSectionHidden(col)) columns.push_back(col);
    }
    std::vector<size_t> rows;
    rows.reserve(static_cast<size_t>(p.Proxy->rowCount()));
    for (int r = 0; r < p.Proxy->rowCount(); ++r)
        rows.push_back(static_cast<size_t>(p.Proxy->mapToSource(p.Proxy->index(r, 0)).row()));
    return p.Source->Table().Csv(columns, rows);
}

// Returns false when the tables are stale, when there is no chooser, or when the player cancels;
// ReplaceFile reports success with an empty string.
bool TfrmDataGrid::ExportCsv(GridList l) {
    if (stale_ || !ChooseCsvFile) return false;
    const QString path = ChooseCsvFile(SuggestedFile(l));
    if (path.isEmpty()) return false;
    const std::string error = ReplaceFile(S(path), CsvText(l));
    if (error.empty()) {
        // Indexed by GridList, in the same order as pages_.
        static const char* kWhat[] = {"Systems table", "Units table", "Leaders table"};
        QString what = QString::fromLatin1(kWhat[static_cast<int>(l)]);
        if (l == GridList::Systems && model_.GridShowsProduction)
            what += QStringLiteral(" (production per turn)");
        if (OnSaved) OnSaved(SavedToText(what, path));
        return true;
    }
    if (ShowMessage)
        ShowMessage(QStringLiteral("The table could not be saved as %1: %2").arg(path, Q(error)));
    return false;
}

void TfrmDataGrid::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Tables marked stale by TurnChanged while hidden are filled here, on the first show after the
    // load.
    if (stale_) FillAll();
    emit VisibilityChanged(true);
}

void TfrmDataGrid::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    emit VisibilityChanged(false);
}

// Handling the release rather than the press means the view has already moved its current row;
// skipping auto-repeat means a held key chooses only the row it stops at, not every row passed.
// The event is always passed on.
bool TfrmDataGrid::eventFilter(QObject* watched, QEvent* e) {
    // A key that moved through a table chooses the row it stopped at.
    if (e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(e)->isAutoRepeat()) {
        static const int kMoves[] = {Qt::Key_Up,       Qt::Key_Down, Qt::Key_PageUp,
                                     Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        const int key = static_cast<QKeyEvent*>(e)->key();
        for (const Page& p : pages_)
            if (watched == p.View &&
                std::find(std::begin(kMoves), std::end(kMoves), key) != std::end(kMoves) &&
                p.View->currentIndex().isValid())
                RowChosen(p, p.View->currentIndex().row());
    }
    return QWidget::eventFilter(watched, e);
}

void TfrmDataGrid::keyPressEvent(QKeyEvent* e) {
    // F11 is handled only on the Systems page; on other pages it goes to QWidget.
    if (e->key() == Qt::Key_F11 && CurrentList() == GridList::Systems) {
        ToggleProduction();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace ov
