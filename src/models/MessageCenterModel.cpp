#include "models/MessageCenterModel.h"

#include "game/Fields.h"
#include "game/RecordFields.h"

namespace ov {

const std::array<MessageColumnSpec, kMessageColumnCount>& MessageColumns() {
    static const std::array<MessageColumnSpec, kMessageColumnCount> columns = {{
        {"StarDate", true, false},
        {"SystemID", true, false},
        {"UnitID", true, false},
        {"LeaderID", true, false},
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

std::vector<MessageRow> FillMessageList(const GameState& g) {
    std::vector<MessageRow> rows;
    rows.reserve(g.ResultList.size());
    for (const std::string& l : g.ResultList) {
        MessageRow r;
        const auto num = [&](int field) { return NumOrZero(GetField(l, field)); };
        r[mcStarDate] = num(rfStarDate);
        r[mcSystemID] = num(rfSystemID);
        r[mcUnitID] = num(rfUnitID);
        r[mcLeaderID] = num(rfLeaderID);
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
