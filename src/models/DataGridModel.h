#pragma once
// What the data grid shows, without Qt: the player's own systems, own units and every known
// leader as three tables of text cells with a number key per number cell, their row updates
// after renames, notes and new orders, the sort order the window uses, and the CSV text of a
// table. The window binds a QTableView to each table; `ovturn grid` prints the same tables.

#include <cstdint>
#include <string>
#include <vector>

#include "session/GameState.h"

namespace ov {

/// The three tables, in the order of the window's pages.
enum class GridList { Systems, Units, Leaders };

/// One column: its title, whether it holds numbers (sorted as numbers, centred, first sorted
/// descending), whether the window hides it, and the header picture that stands for its title
/// (-1: the title is shown as text). Pictures: 0 colonists, 1 soldiers, 2 fuel, 3 status,
/// 4 food, 5 metals, 6 credits.
struct GridColumn {
    std::string Title;
    bool Number = false;
    bool Hidden = false;
    int Picture = -1;
};

/// One row: the object's id and one text per column; Keys holds the value of each number cell
/// (0 for a text cell).
struct GridRow {
    int32_t ID = 0;
    std::vector<std::string> Cells;
    std::vector<double> Keys;
};

/// One of the grid's tables.
struct GridTable {
    GridList Kind = GridList::Systems;
    std::vector<GridColumn> Columns;
    std::vector<GridRow> Rows;

    /// The row whose ID is id (the first from the top), -1 when none.
    int FindRow(int32_t id) const;
    /// Row a sorts before row b in column col ascending: numbers by value, texts ignoring case
    /// (ASCII letters folded, other characters by their code). Equal cells are not less.
    bool Less(int col, size_t a, size_t b) const;
    /// The rows in the order a sort by column col shows them (equal cells keep their order).
    std::vector<size_t> SortedRows(int col, bool ascending) const;
    /// For each column, the rows of its n longest texts (in characters), longest first: a
    /// column's width fits its widest text, and measuring these few finds it.
    std::vector<std::vector<size_t>> LongestCells(size_t n) const;
    /// The columns the window shows, in order (the hidden ones left out).
    std::vector<int> VisibleColumns() const;
    /// CSV text (CsvText) of the rows in order with the columns in order, the titles first.
    std::string Csv(const std::vector<int>& columns, const std::vector<size_t>& rows) const;
};

/// The data grid's three tables over one game state.
class DataGridModel {
  public:
    explicit DataGridModel(const GameState& g) : g_(g) {}

    /// The system table's goods columns show production (true) or stock (false, at start). F11.
    bool GridShowsProduction = false;

    GridTable Systems, Units, Leaders;
    const GridTable& Table(GridList l) const;

    /// Rebuild one table completely from the game state.
    void FillSystemList();
    void FillUnitList();
    void FillLeaderList();
    /// All three, and the order changes seen so far count as followed.
    void FillAll();

    /// Rebuild the row of one object (its name, notes and every other cell); -1 when the object
    /// has no row, else the row's index.
    int UpdateSystemInGrid(int32_t SID);
    int UpdateUnitInGrid(int32_t UID);
    int UpdateLeaderInGrid(int32_t LID);

    /// A row that an update changed.
    struct ChangedRow {
        GridList List;
        int Row;
    };
    /// Brings the rows up to date with the order changes made since the last fill or call: the
    /// rows of the objects whose orders changed or that were renamed, and the leaders' rows
    /// after a system or unit was renamed (their assignment names it).
    std::vector<ChangedRow> FollowOrderChanges();

    /// Where an object of the list stands on the map, looked up by id (a leader: its system,
    /// else its unit). False when it is not on the map.
    bool ObjectPlace(GridList l, int32_t id, Place3& at) const;

  private:
    const GameState& g_;
    size_t journalSeen_ = 0;
};

/// The name of a table for ovturn: "systems", "units", "leaders".
const char* GridListName(GridList l);

}  // namespace ov
