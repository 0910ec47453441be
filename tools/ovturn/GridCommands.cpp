/*
 * Prints one table of the data grid for a loaded turn. GridCommandOptionsValid names the table
 * from the first option and checks the flags after it, so RunGridCommand can take options[0] as a
 * valid table name. RunGridCommand fills a DataGridModel from the game state, takes the chosen
 * table and its visible columns, and writes them either through the table's own CSV export over
 * every row or as a space-aligned text table.
 */
#include "GridCommands.h"

#include <algorithm>
#include <numeric>
#include <ostream>

#include "models/DataGridModel.h"

namespace ov {

namespace {

// Compares the name with each of the three tables' names; the comma expression sets l and yields
// true on the first match, and leaves l untouched when nothing matches.
bool ListNamed(const std::string& name, GridList& l) {
    for (const GridList each : {GridList::Systems, GridList::Units, GridList::Leaders})
        if (name == GridListName(each)) return l = each, true;
    return false;
}

bool Has(const std::vector<std::string>& options, const char* flag) {
    // Starts after options[0], which is the table's name, so only the flags are searched.
    return std::find(options.begin() + 1, options.end(), flag) != options.end();
}

// Columns padded to their widest cell (counted in bytes), two blanks between them.
void PrintTable(const GridTable& t, const std::vector<int>& cols, std::ostream& out) {
    // width[i] starts at the title's length and grows to the widest cell, so width[i] - s.size()
    // below never underflows; for example, width 5 and cell "abc" give 4 blanks.
    std::vector<size_t> width;
    for (const int c : cols) {
        size_t w = t.Columns[static_cast<size_t>(c)].Title.size();
        for (const GridRow& r : t.Rows) w = std::max(w, r.Cells[static_cast<size_t>(c)].size());
        width.push_back(w);
    }
    const auto line = [&](auto cell) {
        std::string text;
        for (size_t i = 0; i < cols.size(); ++i) {
            const std::string s = cell(cols[i]);
            text += s;
            if (i + 1 < cols.size()) text += std::string(width[i] - s.size() + 2, ' ');
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        out << text << "\n";
    };
    line([&](int c) { return t.Columns[static_cast<size_t>(c)].Title; });
    for (const GridRow& r : t.Rows) line([&](int c) { return r.Cells[static_cast<size_t>(c)]; });
}

}  // namespace

bool IsGridCommand(const std::string& cmd) {
    return cmd == "grid";
}

bool GridCommandOptionsValid(const std::vector<std::string>& options) {
    GridList l{};
    if (options.empty() || !ListNamed(options[0], l)) return false;
    for (size_t i = 1; i < options.size(); ++i) {
        const std::string& o = options[i];
        const bool known = o == "--csv" || (o == "--production" && l == GridList::Systems);
        if (!known || std::count(options.begin() + 1, options.end(), o) > 1) return false;
    }
    return true;
}

int RunGridCommand(const std::vector<std::string>& options, const GameState& g, const LoadResult& r,
                   std::ostream& out, std::ostream& err) {
    // An incomplete load prints the loader's messages and exits 1 before any model is built.
    if (!r.Complete) {
        for (const auto& m : r.Messages) err << m << "\n";
        return 1;
    }
    GridList l{};
    // The result is not checked because GridCommandOptionsValid has already accepted options[0].
    ListNamed(options[0], l);
    DataGridModel model(g);
    // Set before FillAll, which builds the tables.
    model.GridShowsProduction = Has(options, "--production");
    model.FillAll();
    const GridTable& t = model.Table(l);
    const std::vector<int> cols = t.VisibleColumns();
    if (Has(options, "--csv")) {
        // Row indices 0..n-1 in the table's own order, so the CSV holds every row unsorted.
        std::vector<size_t> rows(t.Rows.size());
        std::iota(rows.begin(), rows.end(), size_t{0});
        out << t.Csv(cols, rows);
    } else {
        PrintTable(t, cols, out);
    }
    return 0;
}

}  // namespace ov
