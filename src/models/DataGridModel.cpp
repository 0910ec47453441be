/*
 * Builds the data grid's three tables from the game state and keeps them current. Each Fill method
 * replaces one table with fresh columns and a row per object, taking goods sums from the stockpile
 * or production lines and notes from the order list. The row builders push one cell and one sort
 * key per column, in the column order the Fill method declares. FillAll also records how much of
 * the order journal has been read, and FollowOrderChanges later reads only newer entries and
 * rebuilds the affected rows through the Update methods. GridTable's methods then sort, measure
 * and export a finished table.
 */
#include "models/DataGridModel.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <set>
#include <unordered_map>

#include "game/CellTable.h"
#include "game/CsvText.h"
#include "game/Fields.h"
#include "game/Vocabulary.h"
#include "orders/ObjectTexts.h"
#include "orders/OrderLine.h"

namespace ov {

namespace {

// The goods columns of a system row, in order: Credits, Metals, Fuel, Food, Colonists, Soldiers.
using GoodsSums = std::array<int64_t, 6>;
using GoodsIndex = CellTable<GoodsSums>;  // by object id
// Indexes into GoodsSums; their order must match the goods columns that SystemRow writes and
// FillSystemList titles.
enum { kCredits, kMetals, kFuel, kFood, kColonists, kSoldiers };

// The goods column of a commodity type id in the stock: credits 1, colonists 2, soldiers 3,
// metals 4, fuel 5, food 6; -1 for any other id.
int StockColumn(int32_t c) {
    switch (c) {
        case 1:
            return kCredits;
        case 2:
            return kColonists;
        case 3:
            return kSoldiers;
        case 4:
            return kMetals;
        case 5:
            return kFuel;
        case 6:
            return kFood;
        default:
            return -1;
    }
}

// Production adds the produced resources 9 to 12 to credits, metals, fuel and food.
int ProductionColumn(int32_t c) {
    switch (c) {
        case 9:
            return kCredits;
        case 10:
            return kMetals;
        case 11:
            return kFuel;
        case 12:
            return kFood;
        default:
            // Ids outside 9 to 12 fall back to the stock mapping, so a production line with id 4
            // also lands in metals.
            return StockColumn(c);
    }
}

// Sums of the lines of list by the id in idField (positive ids only), each line's amount added
// to the column its commodity id gives.
GoodsIndex SumGoods(const RecordList& list, int idField, int ctypeField, bool production) {
    GoodsIndex sums;
    for (std::string_view line : list) {
        const SplitLine l(line);
        const int32_t id = l.Int(idField);
        // Lines without a positive id in the chosen field are skipped, which lets the same
        // stockpile list be summed by system or by unit.
        if (id <= 0) continue;
        const int col = production ? ProductionColumn(l.Int(ctypeField)) : StockColumn(l.Int(ctypeField));
        if (col < 0) continue;
        // Production is a whole number a turn; stock is decimal, rounded line by line.
        const int64_t amount = production ? l.Int(prfAmount) : RoundHalfEven(ToFloat(l[spfAmount]));
        sums[static_cast<uint32_t>(id)][static_cast<size_t>(col)] += amount;
    }
    return sums;
}

GoodsIndex SystemGoods(const GameState& g, bool production) {
    return production ? SumGoods(g.ProductionList, prfSystemID, prfCTypeID, true)
                      : SumGoods(g.StockpileList, spfSystemID, spfCTypeID, false);
}

GoodsIndex UnitGoods(const GameState& g) {
    // Unit cargo comes from the same stockpile list as system stock, keyed by the unit id field
    // instead.
    return SumGoods(g.StockpileList, spfUnitID, spfCTypeID, false);
}

// The first note of every object, by kind: the note orders' texts in one walk of the orders.
struct NoteIndex {
    std::unordered_map<int32_t, std::string> Systems, Units, Leaders;

    // One pass over all orders fills the three maps; emplace leaves an existing key alone, so each
    // id keeps the first note met.
    explicit NoteIndex(const GameState& g) {
        for (const std::string& l : g.OrderList) {
            const std::string_view code = FieldView(l, ofCode);
            if (code == CodeText(OrderCode::Snote))
                Systems.emplace(IntField(l, ofSystemID), GetField(l, ofText));
            if (code == CodeText(OrderCode::Unote)) Units.emplace(IntField(l, ofUnitID), GetField(l, ofText));
            if (code == CodeText(OrderCode::Lnote))
                Leaders.emplace(IntField(l, ofLeaderID), GetField(l, ofText));
        }
    }
    // Returns a reference to a function-local empty string when the id has no note, so callers can
    // bind the result without a copy.
    static const std::string& Of(const std::unordered_map<int32_t, std::string>& m, int32_t id) {
        static const std::string none;
        const auto it = m.find(id);
        return it == m.end() ? none : it->second;
    }
};

// A text cell's key is 0; Less never reads it because text columns compare by their cells.
void AddText(GridRow& r, std::string text) {
    r.Cells.push_back(std::move(text));
    r.Keys.push_back(0);
}

void AddNumber(GridRow& r, std::string text) {
    // The key is parsed before the text is moved into Cells; swapping these two lines would parse
    // a moved-from string.
    r.Keys.push_back(ToFloat(text, 0));
    r.Cells.push_back(std::move(text));
}

void AddNumber(GridRow& r, int64_t n) {
    r.Cells.push_back(std::to_string(n));
    r.Keys.push_back(static_cast<double>(n));
}

// XLoc, YLoc, ZLoc of a place and the ID: the hidden columns every table ends with.
void AddPlaceAndID(GridRow& r, const std::string& x, const std::string& y, const std::string& z, int32_t id) {
    // Coordinates pass through NumOrZero and the id goes in as an integer, so all four hidden
    // columns sort by numeric keys.
    AddNumber(r, NumOrZero(x));
    AddNumber(r, NumOrZero(y));
    AddNumber(r, NumOrZero(z));
    AddNumber(r, id);
}

// The aggregate order is Title, Number, Hidden, Picture; hidden columns are flagged as numbers so
// a sort on them compares keys.
GridColumn Text(std::string title) {
    return {std::move(title), false, false, -1};
}
GridColumn Number(std::string title, int picture = -1) {
    return {std::move(title), true, false, picture};
}
GridColumn Hidden(std::string title) {
    return {std::move(title), true, true, -1};
}

GridRow SystemRow(const SplitLine& l, int32_t SID, const GoodsSums* goods, const std::string& note) {
    GridRow r;
    r.ID = SID;
    // Fourteen cells, matching the fourteen columns of FillSystemList: name, six goods, Unused,
    // Control, Notes and the four hidden ones.
    r.Cells.reserve(14);
    r.Keys.reserve(14);
    AddText(r, std::string(l[sfName]));
    // A system with no goods entry shows zero in all six goods columns.
    for (size_t i = 0; i < 6; ++i) AddNumber(r, goods ? (*goods)[i] : 0);
    AddNumber(r, l.Int(sfUnused));
    AddNumber(r, l.Int(sfControl));
    AddText(r, note);
    AddPlaceAndID(r, std::string(l[sfXLoc]), std::string(l[sfYLoc]), std::string(l[sfZLoc]), SID);
    return r;
}

GridRow UnitRow(const GameState& g, const SplitLine& l, int32_t UID, const GoodsSums* cargo,
                const std::string& note) {
    GridRow r;
    r.ID = UID;
    // Twelve cells, matching the twelve columns FillUnitList declares.
    r.Cells.reserve(12);
    r.Keys.reserve(12);
    AddText(r, std::string(l[ufName]));
    const int t = g.UnitTypeList.Find(l.Int(ufUnitTypeID));
    AddText(r, l.Int(ufUnitTypeID) <= 0 || t < 0 ? "???"
                                                 : GetField(g.UnitTypeList[static_cast<size_t>(t)], utfName));
    AddNumber(r, std::string(l[ufHits]));
    // Only three of the six sums are shown, in the column order Fuel, Colonists, Soldiers.
    for (const int col : {kFuel, kColonists, kSoldiers})
        AddNumber(r, cargo ? (*cargo)[static_cast<size_t>(col)] : 0);
    AddNumber(r, l.Int(ufUnitStatus));
    AddText(r, note);
    AddPlaceAndID(r, std::string(l[ufXLoc]), std::string(l[ufYLoc]), std::string(l[ufZLoc]), UID);
    return r;
}

// "Name", with " (empire)" when the leader serves another empire than the player (left out
// when that empire has no name) and " ** CAPTURED **" for a prisoner.
std::string LeaderName(const GameState& g, const SplitLine& l) {
    std::string name(l[lfName]);
    const int32_t serves = l.Int(lfReportTo);
    // The empire is looked up for any leader whose report-to player differs from the player, and
    // its name appended only when non-empty.
    if (serves != g.PlayerNum) {
        const std::string empire = g.GetPlayerField(serves, pfEmpireName);
        if (!empire.empty()) name += " (" + empire + ")";
    }
    if (l.Int(lfLeaderStatus) == 2) name += " ** CAPTURED **";
    return name;
}

// The system the leader is at, else the type and name of the unit it is aboard (empty when the
// unit is not known).
std::string Assignment(const GameState& g, const SplitLine& l) {
    const int32_t sid = l.Int(lfLocSID);
    // A positive system id wins even when a unit id is also set.
    if (sid >= 1) return g.GetSystemField(sid, sfName);
    const int32_t uid = l.Int(lfLocUID);
    const std::string unit = g.GetUnitField(uid, ufName);
    if (unit.empty()) return {};
    // Example: a unit named Hope whose type name is Scout gives Scout "Hope".
    return g.UnitTypeName(uid) + " \"" + unit + "\"";
}

GridRow LeaderRow(const GameState& g, const SplitLine& l, int32_t LID, const std::string& note) {
    GridRow r;
    r.ID = LID;
    r.Cells.reserve(9);
    r.Keys.reserve(9);
    AddText(r, LeaderName(g, l));
    AddText(r, Assignment(g, l));
    AddText(r, LeaderHealthText(l[lfHealth]));
    AddText(r, std::string(l[lfSkills]));
    AddText(r, note);
    // The place from LeaderPosition is turned into text so AddPlaceAndID treats it like
    // coordinates read from list lines.
    const Place3 at = LeaderPosition(g, LID);
    AddPlaceAndID(r, std::to_string(at[0]), std::to_string(at[1]), std::to_string(at[2]), LID);
    return r;
}

const GoodsSums* Find(const GoodsIndex& m, int32_t id) {
    return m.Find(static_cast<uint32_t>(id));
}

// Only ASCII A to Z are folded; other bytes compare by their unsigned value, so bytes above 127
// sort after every ASCII letter.
unsigned char Fold(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

}  // namespace

int GridTable::FindRow(int32_t id) const {
    // Linear in the number of rows, and each row update pays this walk.
    for (size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i].ID == id) return static_cast<int>(i);
    return -1;
}

bool GridTable::Less(int col, size_t a, size_t b) const {
    const auto c = static_cast<size_t>(col);
    // Number columns compare keys rather than text, so "10" sorts after "9".
    if (Columns[c].Number) return Rows[a].Keys[c] < Rows[b].Keys[c];
    const std::string& x = Rows[a].Cells[c];
    const std::string& y = Rows[b].Cells[c];
    // Example: "apple" sorts before "Banana" because 'a' is less than 'b' once both are folded.
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                        [](char p, char q) { return Fold(p) < Fold(q); });
}

std::vector<size_t> GridTable::SortedRows(int col, bool ascending) const {
    std::vector<size_t> order(Rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // An out-of-range column, such as -1, returns the rows in their stored order unsorted.
    if (col < 0 || col >= static_cast<int>(Columns.size())) return order;
    // Descending swaps the arguments instead of negating the result, so equal cells are still not
    // less and stable_sort keeps their stored order in both directions.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return ascending ? Less(col, a, b) : Less(col, b, a); });
    return order;
}

std::vector<std::vector<size_t>> GridTable::LongestCells(size_t n) const {
    // One walk over the rows for all columns: a row's cells are read while they are at hand.
    std::vector<LongestTexts> longest(Columns.size(), LongestTexts(n));
    for (size_t r = 0; r < Rows.size(); ++r)
        for (size_t c = 0; c < Columns.size(); ++c) longest[c].Offer(Rows[r].Cells[c], r);
    std::vector<std::vector<size_t>> rows;
    rows.reserve(Columns.size());
    for (const LongestTexts& l : longest) rows.push_back(l.Indices());
    return rows;
}

std::vector<int> GridTable::VisibleColumns() const {
    std::vector<int> cols;
    for (size_t i = 0; i < Columns.size(); ++i)
        if (!Columns[i].Hidden) cols.push_back(static_cast<int>(i));
    return cols;
}

// Columns and rows are taken as given and in that order; each index must be valid for Columns and
// Rows.
std::string GridTable::Csv(const std::vector<int>& columns, const std::vector<size_t>& rows) const {
    std::vector<std::string> header;
    header.reserve(columns.size());
    for (const int c : columns) header.push_back(Columns[static_cast<size_t>(c)].Title);
    std::vector<std::vector<std::string>> cells;
    cells.reserve(rows.size());
    for (const size_t r : rows) {
        std::vector<std::string>& out = cells.emplace_back();
        for (const int c : columns) out.push_back(Rows[r].Cells[static_cast<size_t>(c)]);
    }
    return CsvTable(header, cells);
}

const GridTable& DataGridModel::Table(GridList l) const {
    // Any value other than Systems and Units yields Leaders.
    return l == GridList::Systems ? Systems : l == GridList::Units ? Units : Leaders;
}

void DataGridModel::FillSystemList() {
    // The goods columns say what they hold when it is production (the CSV and the header's hints).
    const std::string unit = GridShowsProduction ? " per turn" : "";
    Systems = GridTable{GridList::Systems,
                        {Text("System"), Number("Credits" + unit, 6), Number("Metals" + unit, 5),
                         Number("Fuel" + unit, 2), Number("Food" + unit, 4), Number("Colonists" + unit, 0),
                         Number("Soldiers" + unit, 1), Number("Unused", 3), Number("Control"), Text("Notes"),
                         Hidden("XLoc"), Hidden("YLoc"), Hidden("ZLoc"), Hidden("ID")},
                        {}};
    const GoodsIndex goods = SystemGoods(g_, GridShowsProduction);
    const NoteIndex notes(g_);
    // Map points and system lines are paired by index, so only the prefix common to both is
    // walked, and a ptNone point is skipped together with its line.
    const size_t n = std::min(g_.Map.FSystems.size(), g_.SystemList.size());
    Systems.Rows.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const TLoc3D& s = *g_.Map.FSystems[i];
        if (s.PointType == TPointType::ptNone) continue;
        const SplitLine l(g_.SystemList[i]);
        // Only systems whose owner field equals the player's number get a row.
        if (l.Int(sfOwner, -1) != g_.PlayerNum) continue;
        const int32_t sid = l.Int(sfSystemID);
        Systems.Rows.push_back(
            SystemRow(l, sid, sid > 0 ? Find(goods, sid) : nullptr, NoteIndex::Of(notes.Systems, sid)));
    }
}

void DataGridModel::FillUnitList() {
    Units = GridTable{GridList::Units,
                      {Text("Ship"), Text("Type"), Number("Hits"), Number("Fuel", 2), Number("Colonists", 0),
                       Number("Soldiers", 1), Number("UnitStatus", 3), Text("Notes"), Hidden("XLoc"),
                       Hidden("YLoc"), Hidden("ZLoc"), Hidden("ID")},
                      {}};
    const GoodsIndex cargo = UnitGoods(g_);
    const NoteIndex notes(g_);
    // Units pair map points with unit lines by index, as systems do.
    const size_t n = std::min(g_.Map.FUnits.size(), g_.UnitList.size());
    for (size_t i = 0; i < n; ++i) {
        if (g_.Map.FUnits[i]->PointType == TPointType::ptNone) continue;
        const SplitLine l(g_.UnitList[i]);
        const int32_t type = l.Int(ufUnitTypeID);
        // Besides units of other owners, units of types 11 and 12 never get a row.
        if (l.Int(ufOwner, -1) != g_.PlayerNum || type == 11 || type == 12) continue;
        const int32_t uid = l.Int(ufUnitID);
        Units.Rows.push_back(
            UnitRow(g_, l, uid, uid > 0 ? Find(cargo, uid) : nullptr, NoteIndex::Of(notes.Units, uid)));
    }
}

void DataGridModel::FillLeaderList() {
    Leaders = GridTable{GridList::Leaders,
                        {Text("Leader"), Text("Assignment"), Text("Health"), Text("Skills"), Text("Notes"),
                         Hidden("XLoc"), Hidden("YLoc"), Hidden("ZLoc"), Hidden("ID")},
                        {}};
    const NoteIndex notes(g_);
    for (std::string_view line : g_.LeaderList) {
        const SplitLine l(line);
        // Every leader with a positive id gets a row, whoever owns it.
        const int32_t lid = ToInt(NumOrZero(l[lfLeaderID]));
        if (lid <= 0) continue;
        Leaders.Rows.push_back(LeaderRow(g_, l, lid, NoteIndex::Of(notes.Leaders, lid)));
    }
}

void DataGridModel::FillAll() {
    FillSystemList();
    FillUnitList();
    FillLeaderList();
    // The tables were just rebuilt from the current state, so every journal entry so far counts as
    // followed.
    journalSeen_ = g_.OrderJournal.size();
}

int DataGridModel::UpdateSystemInGrid(int32_t SID) {
    const int row = Systems.FindRow(SID);
    const int line = g_.SystemList.Find(SID);
    // Returns -1 when the table has no row for the id, for example an object left out at fill, or
    // when the list no longer has its line.
    if (row < 0 || line < 0) return -1;
    // The whole goods index is recomputed for this one row, reading GridShowsProduction as it
    // stands now.
    const GoodsIndex goods = SystemGoods(g_, GridShowsProduction);
    Systems.Rows[static_cast<size_t>(row)] = SystemRow(SplitLine(g_.SystemList[static_cast<size_t>(line)]),
                                                       SID, Find(goods, SID), FirstNote(g_, 1, SID));
    return row;
}

int DataGridModel::UpdateUnitInGrid(int32_t UID) {
    const int row = Units.FindRow(UID);
    const int line = g_.UnitList.Find(UID);
    if (row < 0 || line < 0) return -1;
    const GoodsIndex cargo = UnitGoods(g_);
    Units.Rows[static_cast<size_t>(row)] = UnitRow(g_, SplitLine(g_.UnitList[static_cast<size_t>(line)]), UID,
                                                   Find(cargo, UID), FirstNote(g_, 2, UID));
    return row;
}

int DataGridModel::UpdateLeaderInGrid(int32_t LID) {
    const int row = Leaders.FindRow(LID);
    const int line = g_.LeaderList.Find(LID);
    if (row < 0 || line < 0) return -1;
    Leaders.Rows[static_cast<size_t>(row)] =
        LeaderRow(g_, SplitLine(g_.LeaderList[static_cast<size_t>(line)]), LID, FirstNote(g_, 3, LID));
    return row;
}

std::vector<DataGridModel::ChangedRow> DataGridModel::FollowOrderChanges() {
    const std::vector<OrderChange>& journal = g_.OrderJournal;
    std::set<int32_t> systems, units, leaders;
    bool placesRenamed = false;
    // Starting at the smaller of journalSeen_ and the size means a journal shorter than last time
    // yields no entries, and none is read twice.
    for (size_t i = std::min(journalSeen_, journal.size()); i < journal.size(); ++i) {
        const OrderChange& c = journal[i];
        // An empty side of an order is skipped, so an order with only a before or only an after
        // text still marks its objects.
        for (const std::string* line : {&c.Before, &c.After}) {
            if (line->empty()) continue;
            if (const int32_t id = IntField(*line, ofSystemID); id > 0) systems.insert(id);
            if (const int32_t id = IntField(*line, ofUnitID); id > 0) units.insert(id);
            if (const int32_t id = IntField(*line, ofLeaderID); id > 0) leaders.insert(id);
        }
        for (const RecordEdit& e : c.Edits) {
            // An edit to the system or unit list counts as a rename, which later forces every
            // leader row to be rebuilt.
            if (e.List == okSystem) systems.insert(e.ID), placesRenamed = true;
            if (e.List == okUnit) units.insert(e.ID), placesRenamed = true;
            if (e.List == okLeader) leaders.insert(e.ID);
        }
    }
    journalSeen_ = journal.size();
    std::vector<ChangedRow> changed;
    // The sets drop duplicate ids and update in ascending id order; an id with no row adds nothing
    // to the result.
    for (const int32_t id : systems)
        if (const int row = UpdateSystemInGrid(id); row >= 0) changed.push_back({GridList::Systems, row});
    for (const int32_t id : units)
        if (const int row = UpdateUnitInGrid(id); row >= 0) changed.push_back({GridList::Units, row});
    // A renamed system or ship renames the assignment of the leaders there.
    for (size_t row = 0; row < Leaders.Rows.size(); ++row) {
        const int32_t lid = Leaders.Rows[row].ID;
        // Without a rename only leaders named in the journal are rebuilt; after one, every leader
        // row is.
        if (!placesRenamed && !leaders.count(lid)) continue;
        const std::vector<std::string> before = Leaders.Rows[row].Cells;
        const int line = g_.LeaderList.Find(lid);
        if (line >= 0)
            Leaders.Rows[row] = LeaderRow(g_, SplitLine(g_.LeaderList[static_cast<size_t>(line)]), lid,
                                          FirstNote(g_, 3, lid));
        // A leader named in the journal is always reported; any other only when a cell actually
        // changed, such as a leader aboard a renamed unit.
        if (leaders.count(lid) || Leaders.Rows[row].Cells != before)
            changed.push_back({GridList::Leaders, static_cast<int>(row)});
    }
    return changed;
}

bool DataGridModel::ObjectPlace(GridList l, int32_t id, Place3& at) const {
    const TLoc3D* obj = nullptr;
    if (l == GridList::Systems) obj = g_.Map.FindSystemObj(id);
    if (l == GridList::Units) obj = g_.Map.FindUnitObj(id);
    if (l == GridList::Leaders) {
        // A leader is placed by its system when the system id is positive, else by its unit.
        const int32_t sid = ToInt(g_.GetLeaderField(id, lfLocSID));
        obj =
            sid > 0 ? g_.Map.FindSystemObj(sid) : g_.Map.FindUnitObj(ToInt(g_.GetLeaderField(id, lfLocUID)));
    }
    if (!obj) return false;
    at = {obj->X, obj->Y, obj->Z};
    return true;
}

const char* GridListName(GridList l) {
    return l == GridList::Systems ? "systems" : l == GridList::Units ? "units" : "leaders";
}

}  // namespace ov
