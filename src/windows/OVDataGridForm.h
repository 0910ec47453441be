#pragma once
// TfrmDataGrid: the data grid. The player's own systems, own units and every known leader in
// three sortable tables (pages "Systems", "Units", "Leaders"). A row selected by the player
// selects its object as a click on the map does; a double-click centres the map on it; F11 on
// the Systems page switches the goods columns between stock and production. Each table can be
// saved as CSV (the button below the tables, or the table's context menu). The tables come from
// DataGridModel; this window binds a QTableView with a sort proxy to each.

#include <QWidget>
#include <cstdint>
#include <functional>

#include "models/DataGridModel.h"

class QAbstractItemModel;
class QPushButton;
class QSortFilterProxyModel;
class QTabWidget;
class QTableView;

namespace ov {

class GameState;
class GridTableModel;

class TfrmDataGrid : public QWidget {
    Q_OBJECT

  public:
    /// A tool window over parent (the main window); g outlives it.
    TfrmDataGrid(GameState& g, QWidget* parent);
    ~TfrmDataGrid() override;

    /// Shows the window when forceShow (filling the tables first when a load left them stale).
    void RefreshData(bool forceShow = false);
    /// A turn was loaded: the tables are filled again (at once when the window shows, else when
    /// it is next shown).
    void TurnChanged();
    /// Orders were given, deleted or moved: the rows of the objects concerned follow.
    void OrdersChanged();
    /// The main window selected an object: its row is selected and scrolled to and its page
    /// shown, without selecting the object again. An object without a row clears the table's
    /// selection.
    void ShowObject(GridList l, int32_t id);
    /// F11: stock or production in the system table, the selected system kept selected.
    void ToggleProduction();
    /// The table as the window shows it (visible columns in order, rows as sorted) as CSV.
    std::string CsvText(GridList l) const;
    /// Asks for a file (ChooseCsvFile) and saves the table there; false when nothing was saved.
    bool ExportCsv(GridList l);

    DataGridModel& Model() { return model_; }
    QTableView* Table(GridList l) const;
    /// The table of the page shown.
    GridList CurrentList() const;

    /// The player chose a row: the main window selects its object (SystemClicked and its twins).
    std::function<void(GridList, int32_t)> OnSelect;
    std::function<void(int32_t x, int32_t y, int32_t z)> OnCenterAt;
    /// Asks where to save a CSV file (suggested: a file name); empty when the player cancels.
    std::function<QString(const QString& suggested)> ChooseCsvFile;
    /// Hears where an export saved its file (SavedToText), for the main window's status bar.
    std::function<void(const QString&)> OnSaved;
    std::function<void(const QString&)> ShowMessage;

    QTabWidget* pcDataGrid = nullptr;
    QWidget *tsSystems = nullptr, *tsUnits = nullptr, *tsLeaders = nullptr;
    QTableView *grSystemList = nullptr, *grUnitList = nullptr, *grLeaderList = nullptr;
    QPushButton* btnExportCsv = nullptr;

  signals:
    void VisibilityChanged(bool visible);

  protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    struct Page {
        GridList List;
        QTableView* View = nullptr;
        GridTableModel* Source = nullptr;
        QSortFilterProxyModel* Proxy = nullptr;
        int SortedColumn = -1;
    };
    QTableView* MakeTable(Page& p, const char* name);
    Page& PageOf(GridList l);
    const Page& PageOf(GridList l) const;
    /// Fills all three tables and selects the rows of the selected objects.
    void FillAll();
    /// Refills one table's view after its model table was rebuilt.
    void Reloaded(Page& p);
    void SelectRow(Page& p, int32_t id);
    void RowChosen(const Page& p, int proxyRow);
    void RowDoubleClicked(const Page& p, int proxyRow);
    int32_t IdAt(const Page& p, int proxyRow) const;

    GameState& g_;
    DataGridModel model_;
    Page pages_[3];
    bool stale_ = true;
};

}  // namespace ov
