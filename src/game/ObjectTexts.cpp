/*
 * Builds the texts the object windows show for a system, unit, leader or the empire by scanning
 * the turn's record lists for lines naming the object. The list builders return an ItemsText
 * holding the joined text and its entry count. A separator of exactly "\r" selects the items form,
 * where each entry starts with a kind digit and a place or index, "|"-separated, ahead of its
 * text. Any other separator gives plain entries.
 */
#include "game/ObjectTexts.h"

#include <cmath>

#include "game/Fields.h"
#include "game/Vocabulary.h"

namespace ov {

namespace {

bool IsItems(const std::string& sep) { return sep == "\r"; }

std::string Xyz(std::string_view a, std::string_view b, std::string_view c) {
    return std::string(a) + "|" + std::string(b) + "|" + std::string(c);
}

// The joined-without-trailing-separator form of the list builders.
void Join(ItemsText& r, const std::string& entry, const std::string& sep) {
    // Example: entries "a" then "b" with sep ", " give "a, b" and Count 2. The first entry adds no
    // separator because Count is still 0.
    if (r.Count > 0) r.Text += sep;
    r.Text += entry;
    ++r.Count;
}

// In-progress and own orders of one object (owner field 1 unit, 2 system, 3 leader).
ItemsText ObjectOrderItems(const GameState& g, int ownerField, int32_t id, const std::string& nameToRemove,
                           const std::string& sep, bool systemTargets) {
    ItemsText r;
    const bool items = IsItems(sep);
    // The object's name plus a space is cut from descriptions, so "Vega Build mine" on a system
    // named Vega shows "Build mine".
    const std::string removeText = nameToRemove + " ";
    // In-progress orders appear only in the items form, before the own orders. Each has kind 1,
    // its index in InProgressOrders, and its description unchanged.
    if (items) {
        for (size_t i = 0; i < g.InProgressOrders.size(); ++i) {
            const std::string& l = g.InProgressOrders[i];
            if (IntField(l, ownerField) != id) continue;
            r.Text += "1|" + Xyz(FieldView(l, 6), FieldView(l, 7), FieldView(l, 8)) + "|" + std::to_string(i) + "|" +
                      GetField(l, 14) + sep;
            ++r.Count;
        }
    }
    for (size_t i = 0; i < g.OrderList.size(); ++i) {
        const std::string& l = g.OrderList[i];
        if (IntField(l, ownerField) != id) continue;
        const std::string_view code = FieldView(l, 5);
        if (items) {
            std::string xyz = Xyz(FieldView(l, 6), FieldView(l, 7), FieldView(l, 8));
            const int32_t dest = IntField(l, 10);
            // A system's transfer and link orders take the place of the destination system in
            // field 10. A destination whose three coordinates all read 0 leaves the order's own
            // place.
            if (systemTargets && (code == "XFER" || code == "LINK") && dest > 0) {
                const int32_t x = ToInt(g.GetSystemField(dest, 2)), y = ToInt(g.GetSystemField(dest, 3)),
                              z = ToInt(g.GetSystemField(dest, 4));
                if (x != 0 || y != 0 || z != 0)
                    xyz = std::to_string(x) + "|" + std::to_string(y) + "|" + std::to_string(z);
            }
            r.Text += "2|" + xyz + "|" + std::to_string(i) + "|";
        }
        std::string desc = GetField(l, 14);
        if (code != "NAME") desc = ReplaceAll(desc, removeText, "");
        // Unlike Join, every entry here ends with sep, so the text keeps a trailing separator.
        r.Text += desc + sep;
        ++r.Count;
    }
    return r;
}

}  // namespace

std::string OwnerName(const GameState& g, int32_t p) {
    // Example: 0 or -3 gives "Neutral", 999 "Pirate", 5 that player's field 2, and 900 to 998 or
    // above 999 an empty string.
    if (p <= 0) return "Neutral";
    if (p == 999) return "Pirate";
    if (p <= 899) return g.GetPlayerField(p, 2);
    return {};
}

namespace {
bool IsNoteOf(const std::string& l, int kind, int32_t id) {
    const std::string_view code = FieldView(l, 5);
    // Kind 1 matches system notes by field 2, kind 2 unit notes by field 1, and kind 3 leader
    // notes by field 3. This numbering differs from ObjectOrderItems' owner fields.
    switch (kind) {
        case 1: return code == "SNOTE" && IntField(l, 2) == id;
        case 2: return code == "UNOTE" && IntField(l, 1) == id;
        case 3: return code == "LNOTE" && IntField(l, 3) == id;
        default: return false;
    }
}
}  // namespace

std::string FirstNote(const GameState& g, int kind, int32_t id) {
    for (const auto& l : g.OrderList)
        if (IsNoteOf(l, kind, id)) return GetField(l, 11);
    return {};
}

std::string AllNotes(const GameState& g, int kind, int32_t id) {
    std::string out;
    bool first = true;
    for (const auto& l : g.OrderList) {
        if (!IsNoteOf(l, kind, id)) continue;
        // Notes are joined by "\r" with none after the last. No match gives an empty string.
        if (!first) out += "\r";
        out += GetField(l, 11);
        first = false;
    }
    return out;
}

std::string ArtifactName(const GameState& g, int32_t CTypeID) {
    std::string n = g.CommodityName(CTypeID);
    // A case-sensitive substring test on the commodity name. Other commodities give an empty
    // string, which SystemMiscText skips.
    return n.find("Artifact") != std::string::npos ? n : std::string();
}

std::string AlienName(const GameState& g, int32_t CTypeID) {
    std::string n = g.CommodityName(CTypeID);
    return n.find("Alien ") != std::string::npos ? n : std::string();
}

std::string SystemMiscText(const GameState& g, int32_t SID) {
    std::string text;
    for (const auto& l : g.StockpileList) {
        if (IntField(l, 3) != SID) continue;
        const double a = ToFloat(FieldView(l, 6));
        const int32_t c = IntField(l, 5);
        // !(a > 0) also drops an amount that parses as NaN, not only zero and negatives.
        if (!(a > 0) || c <= 0) continue;
        for (const std::string& name : {ArtifactName(g, c), AlienName(g, c)}) {
            if (name.empty()) continue;
            if (!text.empty()) text += ", ";
            // Amounts above 1 get the rounded count in front and a plural "s": amount 3 gives "3
            // Xs", while amount 1 gives the bare name.
            if (a > 1) text += std::to_string(RoundHalfEven(a)) + " ";
            text += name;
            if (a > 1) text += "s";
        }
    }
    return text;
}

ItemsText SystemOrderItems(const GameState& g, int32_t SID, const std::string& sep) {
    return ObjectOrderItems(g, 2, SID, g.GetSystemField(SID, 6), sep, true);
}

ItemsText UnitOrderItems(const GameState& g, int32_t UID, const std::string& sep) {
    ItemsText r = ObjectOrderItems(g, 1, UID, g.GetUnitField(UID, 6), sep, false);
    r.Text = ReplaceAll(r.Text, " Module", "");
    return r;
}

ItemsText LeaderOrderItems(const GameState& g, int32_t LID, const std::string& sep) {
    return ObjectOrderItems(g, 3, LID, g.GetLeaderField(LID, 5), sep, false);
}

ItemsText EmpireOrderItems(const GameState& g, const std::string& sep) {
    ItemsText r;
    for (size_t i = 0; i < g.OrderList.size(); ++i) {
        const std::string& l = g.OrderList[i];
        // Empire-wide orders name no unit, system or leader, so fields 1, 2 and 3 are all 0.
        if (IntField(l, 1) != 0 || IntField(l, 2) != 0 || IntField(l, 3) != 0) continue;
        if (IsItems(sep))
            r.Text += "2|" + Xyz(FieldView(l, 6), FieldView(l, 7), FieldView(l, 8)) + "|" + std::to_string(i) + "|";
        r.Text += GetField(l, 14) + sep;
        ++r.Count;
    }
    return r;
}

ItemsText ModulesText(const GameState& g, int32_t UID, const std::string& sep) {
    ItemsText r;
    for (const auto& l : g.ModuleList) {
        if (IntField(l, 3) != UID) continue;
        const int t = g.ModuleTypeList.Find(IntField(l, 4));
        const std::string name = t < 0 ? "???" : GetField(g.ModuleTypeList[static_cast<size_t>(t)], 2);
        Join(r, name + " (" + GetField(l, 5) + "/" + GetField(l, 6) + ")", sep);
    }
    return r;
}

ItemsText StockText(const GameState& g, int32_t SID, int32_t UID, bool skipMain, const std::string& sep) {
    ItemsText r;
    for (const auto& l : g.StockpileList) {
        // Both ids may be given, and a line matching either is taken. An id of 0 or less matches
        // nothing.
        if (!((SID > 0 && IntField(l, 3) == SID) || (UID > 0 && IntField(l, 4) == UID))) continue;
        const int t = g.CommodityTypeList.Find(IntField(l, 5));
        const std::string name = t < 0 ? "???" : GetField(g.CommodityTypeList[static_cast<size_t>(t)], 2);
        if (skipMain && (name == "Credits" || name == "Metals" || name == "Food")) continue;
        Join(r, GetField(l, 6) + " " + name, sep);
    }
    return r;
}

Place3 LeaderPosition(const GameState& g, int32_t LID) {
    const int i = g.LeaderList.Find(LID);
    // An unknown leader gives 0,0,0. A leader not at a system takes the place of the unit in field
    // 4.
    if (i < 0) return {0, 0, 0};
    const std::string& l = g.LeaderList[static_cast<size_t>(i)];
    const int32_t sid = IntField(l, 3);
    if (sid > 0)
        return {ToInt(g.GetSystemField(sid, 2)), ToInt(g.GetSystemField(sid, 3)), ToInt(g.GetSystemField(sid, 4))};
    const int32_t uid = IntField(l, 4);
    return {ToInt(g.GetUnitField(uid, 2)), ToInt(g.GetUnitField(uid, 3)), ToInt(g.GetUnitField(uid, 4))};
}

ItemsText LeadersText(const GameState& g, int32_t SID, int32_t UID, bool shortForm, bool withItems,
                      const std::string& sep) {
    ItemsText r;
    for (const auto& l : g.LeaderList) {
        if (!((SID > 0 && IntField(l, 3) == SID) || (UID > 0 && IntField(l, 4) == UID))) continue;
        const int32_t LID = IntField(l, 2);
        if (LID == 0) continue;
        std::string e;
        if (IsItems(sep) && withItems) {
            const Place3 p = LeaderPosition(g, LID);
            e = "5|" + std::to_string(p[0]) + "|" + std::to_string(p[1]) + "|" + std::to_string(p[2]) + "|" +
                std::to_string(LID) + "|";
        }
        e += GetField(l, 5);
        const int32_t serves = IntField(l, 10);
        // Serving a player in 1..899 other than the viewer adds that empire's name. Pirates (999)
        // add nothing.
        if (serves >= 1 && serves <= 899 && serves != g.PlayerNum) e += " (" + g.GetPlayerField(serves, 2) + ")";
        if (IntField(l, 7) == 2) e += " ** CAPTURED **";
        const int32_t health = IntField(l, 6, -1);
        const std::string skills = GetField(l, 8);
        if (health < 100 && skills != "?") e += " (" + HealthWord(health) + ")";
        if (!shortForm && skills != "?") e += ": " + skills;
        Join(r, e, sep);
    }
    return r;
}

namespace {
void AddResult(ItemsText& r, const std::string& l, const std::string& sep) {
    if (IsItems(sep)) {
        // The items form writes kind 4, then fields 5 to 9 (place, reference number, message). The
        // plain form is the message alone.
        r.Text += "4|" + GetField(l, 5) + "|" + GetField(l, 6) + "|" + GetField(l, 7) + "|" + GetField(l, 8) + "|" +
                  GetField(l, 9);
    } else {
        r.Text += GetField(l, 9);
    }
    r.Text += sep;
    ++r.Count;
}
}  // namespace

ItemsText ResultsText(const GameState& g, int32_t SID, int32_t UID, int32_t LID, const std::string& sep) {
    ItemsText r;
    for (const auto& l : g.ResultList) {
        const bool mine = (SID > 0 && IntField(l, 2) == SID) || (UID > 0 && IntField(l, 3) == UID) ||
                          (LID > 0 && IntField(l, 4) == LID);
        // Listed when it names any given object and its field 8 is not negative.
        if (mine && IntField(l, 8) >= 0) AddResult(r, l, sep);
    }
    return r;
}

ItemsText EmpireResultsText(const GameState& g, int32_t kind, const std::string& sep) {
    ItemsText r;
    for (const auto& l : g.ResultList) {
        if (IntField(l, 2) != 0 || IntField(l, 3) != 0 || IntField(l, 4) != 0) continue;
        // Only results naming no system, unit or leader, whose message MessageKind classes as
        // kind.
        if (MessageKind(FieldView(l, 9)) == kind) AddResult(r, l, sep);
    }
    return r;
}

}  // namespace ov
