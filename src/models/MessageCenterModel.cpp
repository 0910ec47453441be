#include "models/MessageCenterModel.h"

#include "game/Fields.h"
#include "game/RecordFields.h"
#include "orders/ObjectTexts.h"

namespace ov {

const std::array<MessageColumnSpec, kMessageColumnCount>& MessageColumns() {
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
    return category >= 1 && category <= 9 ? words[category - 1] : "";
}

std::string PriorityWord(int32_t priority) {
    static const char* words[] = {"Low", "Medium", "High", "Critical"};
    return priority >= 1 && priority <= 4 ? words[priority - 1] : "";
}

std::string ResultPlace(const GameState& g, std::string_view l) {
    const auto named = [&](std::string name, int32_t id, int32_t owner) {
        if (name.empty()) name = "#" + std::to_string(id);
        const std::string who = owner == g.PlayerNum ? std::string() : OwnerName(g, owner);
        return who.empty() ? name : name + " (" + who + ")";
    };
    const int32_t sid = IntField(l, rfSystemID), uid = IntField(l, rfUnitID), lid = IntField(l, rfLeaderID);
    if (sid > 0 && g.SystemList.Find(sid) >= 0)
        return named(g.GetSystemField(sid, sfName), sid, ToInt(g.GetSystemField(sid, sfOwner)));
    if (uid > 0 && g.UnitList.Find(uid) >= 0)
        return named(g.GetUnitField(uid, ufName), uid, ToInt(g.GetUnitField(uid, ufOwner)));
    if (lid > 0 && g.LeaderList.Find(lid) >= 0)
        return named(g.GetLeaderField(lid, lfName), lid, ToInt(g.GetLeaderField(lid, lfOwner)));
    const int32_t x = IntField(l, rfXLoc), y = IntField(l, rfYLoc), z = IntField(l, rfZLoc);
    if (x != 0 || y != 0 || z != 0) return CoordText(x, y, z);
    if (sid > 0) return "System #" + std::to_string(sid);
    if (uid > 0) return "Unit #" + std::to_string(uid);
    if (lid > 0) return "Leader #" + std::to_string(lid);
    return {};
}

std::vector<MessageRow> FillMessageList(const GameState& g) {
    std::vector<MessageRow> rows;
    rows.reserve(g.ResultList.size());
    for (std::string_view l : g.ResultList) {
        MessageRow r;
        const auto num = [&](int field) { return NumOrZero(GetField(l, field)); };
        r[mcStarDate] = num(rfStarDate);
        r[mcSystemID] = num(rfSystemID);
        r[mcUnitID] = num(rfUnitID);
        r[mcLeaderID] = num(rfLeaderID);
        r[mcPlace] = ResultPlace(g, l);
        r[mcMessage] = std::string(FieldView(l, rfMessage));
        r[mcCategory] = CategoryWord(IntField(l, rfCategory));
        r[mcPriority] = PriorityWord(IntField(l, rfPriority));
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
