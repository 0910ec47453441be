/*
 * Turns the turn's result lines into message-center rows. FillMessageList splits each line, copies
 * its number fields as text, maps the category and priority numbers to words, and asks ResultPlace
 * for a readable place. MessageColumns is the one column table behind both the row layout, indexed
 * by MessageColumn, and MessageTable's visible headers, so its order must match that enum.
 * IsMarkerRow and RowPlace read finished rows back, and MessageTable prints them without the
 * hidden columns.
 */
#include "models/MessageCenterModel.h"

#include <algorithm>
#include <optional>

#include "game/Fields.h"
#include "game/RecordFields.h"
#include "orders/ObjectTexts.h"

namespace ov {

const std::array<MessageColumnSpec, kMessageColumnCount>& MessageColumns() {
    // Entries must stay in MessageColumn order: each is the caption, Number, then Hidden. Viewed,
    // XLoc, YLoc and ZLoc are hidden, so MessageTable prints 9 of the 13 columns.
    static const std::array<MessageColumnSpec, kMessageColumnCount> columns = {{
        {"StarDate", true, false},
        {"SystemID", true, false},
        {"UnitID", true, false},
        {"LeaderID", true, false},
        {"Place", false, false},
        {"Message", false, false},
        {"Category", false, false},
        {"Priority", false, false},
        {"Viewed", true, true},
        {"Locked", true, false},
        {"XLoc", true, true},
        {"YLoc", true, true},
        {"ZLoc", true, true},
    }};
    return columns;
}

std::string CategoryWord(int32_t category) {
    static const char* words[] = {"Info",      "News",    "Moves",  "Builds", "Production",
                                  "Transfers", "Repairs", "Combat", "Marker"};
    // The range test guards the array: category 1 gives words[0] "Info" and 9 gives "Marker",
    // while 0, negatives and 10 give "" instead of reading past the table.
    return category >= 1 && category <= 9 ? words[category - 1] : "";
}

std::string PriorityWord(int32_t priority) {
    static const char* words[] = {"Low", "Medium", "High", "Critical"};
    return priority >= 1 && priority <= 4 ? words[priority - 1] : "";
}

std::string ResultPlace(const GameState& g, std::string_view l) {
    // The record of id in list, by its name and owner fields.
    const auto named = [&](const RecordList& list, int32_t id, int nameField,
                           int ownerField) -> std::optional<std::string> {
        const int i = list.Find(id);
        if (i < 0) return std::nullopt;
        const SplitLine rec(list[static_cast<size_t>(i)], std::max(nameField, ownerField));
        std::string name = rec[nameField].empty() ? "#" + std::to_string(id) : std::string(rec[nameField]);
        const int32_t owner = rec.Int(ownerField);
        const std::string who = owner == g.PlayerNum ? std::string() : OwnerName(g, owner);
        return who.empty() ? name : name + " (" + who + ")";
    };
    const SplitLine f(l, rfZLoc);
    const int32_t sid = f.Int(rfSystemID), uid = f.Int(rfUnitID), lid = f.Int(rfLeaderID);
    std::optional<std::string> place;
    // Systems win over units, and units over leaders: a result naming a known system and a known
    // unit shows the system.
    if (sid > 0) place = named(g.SystemList, sid, sfName, sfOwner);
    if (!place && uid > 0) place = named(g.UnitList, uid, ufName, ufOwner);
    if (!place && lid > 0) place = named(g.LeaderList, lid, lfName, lfOwner);
    if (place) return std::move(*place);
    const int32_t x = f.Int(rfXLoc), y = f.Int(rfYLoc), z = f.Int(rfZLoc);
    // Coordinates come before the "#id" fallbacks, so an unknown system at 12/-40/7 shows
    // "12/-40/7", not "System #...". All three zero counts as no place.
    if (x != 0 || y != 0 || z != 0) return CoordText(x, y, z);
    if (sid > 0) return "System #" + std::to_string(sid);
    if (uid > 0) return "Unit #" + std::to_string(uid);
    if (lid > 0) return "Leader #" + std::to_string(lid);
    return {};
}

std::vector<MessageRow> FillMessageList(const GameState& g) {
    std::vector<MessageRow> rows;
    rows.reserve(g.ResultList.size());
    // Every result line yields a row, in list order; nothing is filtered or sorted here.
    for (std::string_view l : g.ResultList) {
        MessageRow r;
        const SplitLine f(l);
        const auto num = [&](int field) { return NumOrZero(f[field]); };
        r[mcStarDate] = num(rfStarDate);
        r[mcSystemID] = num(rfSystemID);
        r[mcUnitID] = num(rfUnitID);
        r[mcLeaderID] = num(rfLeaderID);
        r[mcPlace] = ResultPlace(g, l);
        r[mcMessage] = std::string(f[rfMessage]);
        r[mcCategory] = CategoryWord(f.Int(rfCategory));
        r[mcPriority] = PriorityWord(f.Int(rfPriority));
        r[mcViewed] = num(rfViewed);
        r[mcLocked] = num(rfLocked);
        r[mcXLoc] = num(rfXLoc);
        r[mcYLoc] = num(rfYLoc);
        r[mcZLoc] = num(rfZLoc);
        rows.push_back(std::move(r));
    }
    return rows;
}

bool IsMarkerRow(const MessageRow& row) {
    return row[mcCategory] == "Marker";
}

std::optional<Place3> RowPlace(const MessageRow& row) {
    // Reads back the hidden XLoc/YLoc/ZLoc cells, which FillMessageList filled through NumOrZero,
    // so a non-numeric coordinate arrives here as 0.
    const Place3 p{ToInt(row[mcXLoc]), ToInt(row[mcYLoc]), ToInt(row[mcZLoc])};
    if (p[0] == 0 && p[1] == 0 && p[2] == 0) return std::nullopt;
    return p;
}

std::vector<std::vector<std::string>> MessageTable(const std::vector<MessageRow>& rows, bool markersOnly) {
    std::vector<std::vector<std::string>> out;
    std::vector<std::string> header;
    for (const MessageColumnSpec& c : MessageColumns())
        if (!c.Hidden) header.emplace_back(c.Caption);
    out.push_back(std::move(header));
    for (const MessageRow& r : rows) {
        if (markersOnly && !IsMarkerRow(r)) continue;
        std::vector<std::string> cells;
        for (int c = 0; c < kMessageColumnCount; ++c)
            if (!MessageColumns()[static_cast<size_t>(c)].Hidden) cells.push_back(r[static_cast<size_t>(c)]);
        out.push_back(std::move(cells));
    }
    return out;
}

}  // namespace ov
