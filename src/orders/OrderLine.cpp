/*
 * Builds and reshapes order lines, text records of "|"-separated fields, and keeps the order-list
 * items of object windows aligned with them. BuildOrderLine writes fields 1 to 14, SetTripFields
 * writes the trip values 15 to 20 through Fixed2, and OrderFileLine drops the description for the
 * orders file. Renumber rewrites the list position of own-order items after a delete or a move.
 */
#include "orders/OrderLine.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "game/Fields.h"

namespace ov {

OrderCode CodeOfLine(std::string_view line) {
    return ParseOrderCode(FieldView(line, ofCode));
}

namespace {

// The text without the characters that would split a field or a line.
std::string FieldText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '|' && c != '\r' && c != '\n') out += c;
    return out;
}

}  // namespace

std::string BuildOrderLine(const OrderArgs& a, int32_t playerNum) {
    // Only the ID field of the owner's kind is nonzero; an empire order leaves all three at 0.
    const int32_t uid = a.Kind == okUnit ? a.OwnerID : 0;
    const int32_t sid = a.Kind == okSystem ? a.OwnerID : 0;
    const int32_t lid = a.Kind == okLeader ? a.OwnerID : 0;
    std::string line;
    line.reserve(64 + a.Text.size() + a.Description.size());
    // Example: unit 7 of player 2 starts "7|0|0|2|".
    for (int32_t v : {uid, sid, lid, playerNum}) line += std::to_string(v) + "|";
    line += FieldText(a.Code) + "|";
    for (int32_t v : {a.Param1, a.Param2, a.Param3, a.Param4, a.Param5}) line += std::to_string(v) + "|";
    // Fields 12 and 13 are written as "0"; no separator follows the description, so it is field 14
    // and the last one.
    line += FieldText(a.Text) + "|0|0|" + FieldText(a.Description);
    return line;
}

std::string OrderFileLine(std::string_view line) {
    std::vector<std::string_view> f;
    SplitFields(line, f);
    std::string out;
    bool first = true;
    for (size_t i = 0; i < f.size(); ++i) {
        // i counts from 0 and fields from 1, so i + 1 == 14 skips the description; any trip fields
        // after it shift down by one.
        if (i + 1 == ofDescription) continue;
        if (!first) out += '|';
        out += f[i];
        first = false;
    }
    return out;
}

std::string Fixed2(double v) {
    // Hundredths rounded half away from zero, as the viewer has always written them.
    if (std::isfinite(v) && std::fabs(v) < 9.0e13) {
        const long long h = std::llround(v * 100.0);
        const unsigned long long a =
            h < 0 ? 0ull - static_cast<unsigned long long>(h) : static_cast<unsigned long long>(h);
        std::string s = (h < 0 ? "-" : "") + std::to_string(a / 100) + ".";
        const unsigned long long frac = a % 100;
        if (frac < 10) s += '0';
        return s + std::to_string(frac);
    }
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string SetTripFields(std::string_view line, const std::array<double, 6>& values) {
    std::vector<std::string_view> f;
    SplitFields(line, f);
    std::vector<std::string> parts(f.begin(), f.end());
    // A 14-field line is padded to 20 so the six slots exist; index ofLegHours - 1 + k maps k 0 to
    // 5 onto 0-based 14 to 19.
    if (parts.size() < ofTotalDistance) parts.resize(ofTotalDistance);
    for (size_t k = 0; k < values.size(); ++k) parts[ofLegHours - 1 + k] = Fixed2(values[k]);
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '|';
        out += parts[i];
    }
    while (!out.empty() && out.back() == '|') out.pop_back();
    return out;
}

OrderItem ParseOrderItem(std::string_view item) {
    OrderItem r;
    r.Kind = IntField(item, 1);
    r.X = IntField(item, 2);
    r.Y = IntField(item, 3);
    r.Z = IntField(item, 4);
    // A missing position reads as -1, which Renumber skips.
    r.Index = IntField(item, 5, -1);
    r.Text = GetField(item, 6);
    return r;
}

namespace {
void Renumber(std::vector<std::string>& items, const std::function<int32_t(int32_t)>& map) {
    for (auto& item : items) {
        // Only own-order items (kind 2) point at order lines; items with no position are left
        // alone, and an item is rewritten only when its position changes.
        if (IntField(item, 1) != 2) continue;
        const int32_t i = IntField(item, 5, -1);
        if (i < 0) continue;
        const int32_t j = map(i);
        if (j != i) item = SetField(item, 5, std::to_string(j));
    }
}
}  // namespace

void RenumberItemsAfterDelete(std::vector<std::string>& items, int32_t index) {
    // Example: after deleting 3, position 5 becomes 4 and 2 stays 2.
    Renumber(items, [index](int32_t i) { return i > index ? i - 1 : i; });
}

void RenumberItemsAfterMove(std::vector<std::string>& items, int32_t B, int32_t C) {
    // Mirrors the erase-then-insert of MoveOrder. Example: B 1, C 4 maps 1 to 4 and 2..4 to 1..3;
    // B 4, C 1 maps 4 to 1 and 1..3 to 2..4.
    Renumber(items, [B, C](int32_t i) {
        if (i == B) return C;
        if (C < B && i >= C && i < B) return i + 1;
        if (C > B && i > B && i <= C) return i - 1;
        return i;
    });
}

const char* OwnerKindWord(OrderOwnerKind kind) {
    switch (kind) {
        case okSystem:
            return "system";
        case okUnit:
            return "unit";
        case okLeader:
            return "leader";
        case okEmpire:
            return "empire";
    }
    return "";
}

}  // namespace ov
