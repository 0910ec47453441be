/*
 * Builds the texts of the object windows by scanning the order, stockpile, module, leader and
 * result lists and keeping the lines whose system, unit or leader id matches. Each builder fills
 * an ItemsText, adding to Text and Count together. The separator picks the form. With "\r",
 * entries get a "kind|x|y|z|ref|" prefix and Items() later splits them into lines; the kinds are 1
 * for in-progress orders, 2 for own orders, 4 for results and 5 for leaders. Any other separator
 * gives plain descriptions. Nothing here changes the OrderBook.
 */
#include "orders/ObjectTexts.h"

#include <cmath>

#include "game/Fields.h"
#include "game/RecordFields.h"
#include "game/Vocabulary.h"
#include "orders/OrderLine.h"

namespace ov {

// Splits Text at each "\r" and drops empty pieces, so a trailing separator or two in a row add no
// blank item: "a\r\rb\r" gives {"a", "b"}.
std::vector<std::string> ItemsText::Items() const {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < Text.size()) {
        size_t end = Text.find('\r', start);
        if (end == std::string::npos) end = Text.size();
        if (end > start) out.push_back(Text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

namespace {

// Only the exact string "\r" selects the item form; any other separator, even one containing "\r",
// gives the summary form.
bool IsItems(const std::string& sep) {
    return sep == "\r";
}

// The position part of an item line: the three values joined as "a|b|c".
std::string Xyz(std::string_view a, std::string_view b, std::string_view c) {
    return std::string(a) + "|" + std::string(b) + "|" + std::string(c);
}

// The joined-without-trailing-separator form of the list builders.
void Join(ItemsText& r, const std::string& entry, const std::string& sep) {
    // Count, not an empty Text, decides whether the separator goes first, so an empty first entry
    // still puts sep before the second.
    if (r.Count > 0) r.Text += sep;
    r.Text += entry;
    ++r.Count;
}

// In-progress and own orders of one object (owner field ofUnitID, ofSystemID or ofLeaderID).
ItemsText ObjectOrderItems(const OrderBook& g, int ownerField, int32_t id, const std::string& nameToRemove,
                           const std::string& sep, bool systemTargets) {
    // In item form, in-progress orders come first as kind 1 lines carrying their InProgressOrders
    // index, then own orders as kind 2 lines carrying their OrderList index. Summary form lists
    // own orders only. Unlike Join, every entry here ends with sep, so a summary has a trailing
    // separator.
    ItemsText r;
    const bool items = IsItems(sep);
    // Every "name " in a description is cut out, so an order naming its own object reads without
    // that name.
    const std::string removeText = nameToRemove + " ";
    if (items) {
        for (size_t i = 0; i < g.InProgressOrders.size(); ++i) {
            const std::string& l = g.InProgressOrders[i];
            if (IntField(l, ownerField) != id) continue;
            r.Text += "1|" + Xyz(FieldView(l, ofParam1), FieldView(l, ofParam2), FieldView(l, ofParam3)) +
                      "|" + std::to_string(i) + "|" + GetField(l, ofDescription) + sep;
            ++r.Count;
        }
    }
    for (size_t i = 0; i < g.OrderList.size(); ++i) {
        const std::string& l = g.OrderList[i];
        if (IntField(l, ownerField) != id) continue;
        const std::string_view code = FieldView(l, ofCode);
        if (items) {
            std::string xyz = Xyz(FieldView(l, ofParam1), FieldView(l, ofParam2), FieldView(l, ofParam3));
            const int32_t dest = IntField(l, ofParam5);
            // A system's transfer or link order with a positive destination in param 5 takes the
            // destination system's coordinates. If all three of them read 0, params 1 to 3 stay.
            if (systemTargets && (code == CodeText(OrderCode::Xfer) || code == CodeText(OrderCode::Link)) &&
                dest > 0) {
                const int32_t x = ToInt(g.GetSystemField(dest, sfXLoc)),
                              y = ToInt(g.GetSystemField(dest, sfYLoc)),
                              z = ToInt(g.GetSystemField(dest, sfZLoc));
                if (x != 0 || y != 0 || z != 0)
                    xyz = std::to_string(x) + "|" + std::to_string(y) + "|" + std::to_string(z);
            }
            r.Text += "2|" + xyz + "|" + std::to_string(i) + "|";
        }
        std::string desc = GetField(l, ofDescription);
        // Name orders keep the name in their description, since it is what they change.
        if (code != CodeText(OrderCode::Name)) desc = ReplaceAll(desc, removeText, "");
        r.Text += desc + sep;
        ++r.Count;
    }
    return r;
}

}  // namespace

std::string OwnerName(const OrderBook& g, int32_t p) {
    // Numbers of 0 or below are neutral. The pirate number is tested before the 1..899 empire
    // range, and any other number above 899 gives an empty name.
    if (p <= 0) return "Neutral";
    if (p == kPirateOwner) return "Pirate";
    if (p <= 899) return g.GetPlayerField(p, pfEmpireName);
    return {};
}

namespace {
// The kind ties the note's order code to the id field it is matched on. Kinds other than 1 to 3
// match nothing, so FirstNote and AllNotes then give empty text.
bool IsNoteOf(const std::string& l, int kind, int32_t id) {
    const std::string_view code = FieldView(l, ofCode);
    switch (kind) {
        case 1:
            return code == CodeText(OrderCode::Snote) && IntField(l, ofSystemID) == id;
        case 2:
            return code == CodeText(OrderCode::Unote) && IntField(l, ofUnitID) == id;
        case 3:
            return code == CodeText(OrderCode::Lnote) && IntField(l, ofLeaderID) == id;
        default:
            return false;
    }
}
}  // namespace

std::string FirstNote(const OrderBook& g, int kind, int32_t id) {
    for (const auto& l : g.OrderList)
        if (IsNoteOf(l, kind, id)) return GetField(l, ofText);
    return {};
}

std::string AllNotes(const OrderBook& g, int kind, int32_t id) {
    std::string out;
    bool first = true;
    for (const auto& l : g.OrderList) {
        if (!IsNoteOf(l, kind, id)) continue;
        // "\r" goes between notes, not after them. A note with empty text still counts, so two
        // empty notes give "\r".
        if (!first) out += "\r";
        out += GetField(l, ofText);
        first = false;
    }
    return out;
}

std::string ArtifactName(const OrderBook& g, int32_t CTypeID) {
    std::string n = g.CommodityName(CTypeID);
    return n.find("Artifact") != std::string::npos ? n : std::string();
}

std::string AlienName(const OrderBook& g, int32_t CTypeID) {
    std::string n = g.CommodityName(CTypeID);
    return n.find("Alien ") != std::string::npos ? n : std::string();
}

// Each stockpile line of the system with a positive amount and a commodity id above 0 adds its
// artifact name and its alien name, each when non-empty. A commodity matching both words is
// therefore listed twice.
std::string SystemMiscText(const OrderBook& g, int32_t SID) {
    std::string text;
    for (const auto& l : g.StockpileList) {
        if (IntField(l, spfSystemID) != SID) continue;
        const double a = ToFloat(FieldView(l, spfAmount));
        const int32_t c = IntField(l, spfCTypeID);
        if (!(a > 0) || c <= 0) continue;
        for (const std::string& name : {ArtifactName(g, c), AlienName(g, c)}) {
            if (name.empty()) continue;
            if (!text.empty()) text += ", ";
            // Amounts above 1 are rounded half-even and take a plural "s": 2.5 gives "2 Alien
            // Spores". An amount of 1 or less shows only the name.
            if (a > 1) text += std::to_string(RoundHalfEven(a)) + " ";
            text += name;
            if (a > 1) text += "s";
        }
    }
    return text;
}

ItemsText SystemOrderItems(const OrderBook& g, int32_t SID, const std::string& sep) {
    // Systems pass true so that their transfer and link items point at the destination system.
    return ObjectOrderItems(g, ofSystemID, SID, g.GetSystemField(SID, sfName), sep, true);
}

ItemsText UnitOrderItems(const OrderBook& g, int32_t UID, const std::string& sep) {
    ItemsText r = ObjectOrderItems(g, ofUnitID, UID, g.GetUnitField(UID, ufName), sep, false);
    // " Module" is cut from the whole built text, item prefixes included.
    r.Text = ReplaceAll(r.Text, " Module", "");
    return r;
}

ItemsText LeaderOrderItems(const OrderBook& g, int32_t LID, const std::string& sep) {
    return ObjectOrderItems(g, ofLeaderID, LID, g.GetLeaderField(LID, lfName), sep, false);
}

// Empire orders are those whose unit, system and leader ids are all 0. Only own orders are listed,
// as kind 2 items, with no name cut from their descriptions, and each entry ends with sep.
ItemsText EmpireOrderItems(const OrderBook& g, const std::string& sep) {
    ItemsText r;
    for (size_t i = 0; i < g.OrderList.size(); ++i) {
        const std::string& l = g.OrderList[i];
        if (IntField(l, ofUnitID) != 0 || IntField(l, ofSystemID) != 0 || IntField(l, ofLeaderID) != 0)
            continue;
        if (IsItems(sep))
            r.Text += "2|" + Xyz(FieldView(l, ofParam1), FieldView(l, ofParam2), FieldView(l, ofParam3)) +
                      "|" + std::to_string(i) + "|";
        r.Text += GetField(l, ofDescription) + sep;
        ++r.Count;
    }
    return r;
}

ItemsText ModulesText(const OrderBook& g, int32_t UID, const std::string& sep) {
    ItemsText r;
    for (const auto& l : g.ModuleList) {
        if (IntField(l, mfUnitID) != UID) continue;
        const int t = g.ModuleTypeList.Find(IntField(l, mfModuleTypeID));
        const std::string name = t < 0 ? "???" : GetField(g.ModuleTypeList[static_cast<size_t>(t)], mtfName);
        Join(r, name + " (" + GetField(l, mfIntact) + "/" + GetField(l, mfTotal) + ")", sep);
    }
    return r;
}

// A line matches when SID is positive and is its system, or UID is positive and is its unit, so 0
// for both lists nothing. The amount is copied as written, not rounded. skipMain drops Credits,
// Metals and Food by name.
ItemsText StockText(const OrderBook& g, int32_t SID, int32_t UID, bool skipMain, const std::string& sep) {
    ItemsText r;
    for (const auto& l : g.StockpileList) {
        if (!((SID > 0 && IntField(l, spfSystemID) == SID) || (UID > 0 && IntField(l, spfUnitID) == UID)))
            continue;
        const int t = g.CommodityTypeList.Find(IntField(l, spfCTypeID));
        const std::string name =
            t < 0 ? "???" : GetField(g.CommodityTypeList[static_cast<size_t>(t)], ctfName);
        if (skipMain && (name == "Credits" || name == "Metals" || name == "Food")) continue;
        Join(r, GetField(l, spfAmount) + " " + name, sep);
    }
    return r;
}

Place3 LeaderPosition(const OrderBook& g, int32_t LID) {
    // An unknown leader is at (0, 0, 0). A positive location system wins; otherwise the unit
    // fields of lfLocUID give the position.
    const int i = g.LeaderList.Find(LID);
    if (i < 0) return {0, 0, 0};
    std::string_view l = g.LeaderList[static_cast<size_t>(i)];
    const int32_t sid = IntField(l, lfLocSID);
    if (sid > 0)
        return {ToInt(g.GetSystemField(sid, sfXLoc)), ToInt(g.GetSystemField(sid, sfYLoc)),
                ToInt(g.GetSystemField(sid, sfZLoc))};
    const int32_t uid = IntField(l, lfLocUID);
    return {ToInt(g.GetUnitField(uid, ufXLoc)), ToInt(g.GetUnitField(uid, ufYLoc)),
            ToInt(g.GetUnitField(uid, ufZLoc))};
}

// Lines with leader id 0 are skipped. The kind 5 prefix with position and leader id is added only
// when the item form and withItems are both on.
ItemsText LeadersText(const OrderBook& g, int32_t SID, int32_t UID, bool shortForm, bool withItems,
                      const std::string& sep) {
    ItemsText r;
    for (const auto& l : g.LeaderList) {
        if (!((SID > 0 && IntField(l, lfLocSID) == SID) || (UID > 0 && IntField(l, lfLocUID) == UID)))
            continue;
        const int32_t LID = IntField(l, lfLeaderID);
        if (LID == 0) continue;
        std::string e;
        if (IsItems(sep) && withItems) {
            const Place3 p = LeaderPosition(g, LID);
            e = "5|" + std::to_string(p[0]) + "|" + std::to_string(p[1]) + "|" + std::to_string(p[2]) + "|" +
                std::to_string(LID) + "|";
        }
        e += GetField(l, lfName);
        const int32_t serves = IntField(l, lfReportTo);
        // The master's empire is shown for player numbers 1 to 899 other than this player.
        if (serves >= 1 && serves <= 899 && serves != g.PlayerNum)
            e += " (" + g.GetPlayerField(serves, pfEmpireName) + ")";
        if (IntField(l, lfLeaderStatus) == 2) e += " ** CAPTURED **";
        // A missing health field reads -1, so it also gets a health word when the skills are known
        // (not "?").
        const int32_t health = IntField(l, lfHealth, -1);
        const std::string skills = GetField(l, lfSkills);
        if (health < 100 && skills != "?") e += " (" + HealthWord(health) + ")";
        if (!shortForm && skills != "?") e += ": " + skills;
        Join(r, e, sep);
    }
    return r;
}

namespace {
// Kind 4 items carry the result's position and reference number. Both forms end each entry with
// sep.
void AddResult(ItemsText& r, std::string_view l, const std::string& sep) {
    if (IsItems(sep)) {
        r.Text += "4|" + GetField(l, rfXLoc) + "|" + GetField(l, rfYLoc) + "|" + GetField(l, rfZLoc) + "|" +
                  GetField(l, rfRefNo) + "|" + GetField(l, rfMessage);
    } else {
        r.Text += GetField(l, rfMessage);
    }
    r.Text += sep;
    ++r.Count;
}
}  // namespace

// A result matching any of the three positive ids counts once. Results with a negative reference
// number are left out.
ItemsText ResultsText(const OrderBook& g, int32_t SID, int32_t UID, int32_t LID, const std::string& sep) {
    ItemsText r;
    for (const auto& l : g.ResultList) {
        const bool mine = (SID > 0 && IntField(l, rfSystemID) == SID) ||
                          (UID > 0 && IntField(l, rfUnitID) == UID) ||
                          (LID > 0 && IntField(l, rfLeaderID) == LID);
        if (mine && IntField(l, rfRefNo) >= 0) AddResult(r, l, sep);
    }
    return r;
}

// Only results tied to no system, unit or leader, and whose MessageKind equals kind, are listed.
ItemsText EmpireResultsText(const OrderBook& g, int32_t kind, const std::string& sep) {
    ItemsText r;
    for (const auto& l : g.ResultList) {
        if (IntField(l, rfSystemID) != 0 || IntField(l, rfUnitID) != 0 || IntField(l, rfLeaderID) != 0)
            continue;
        if (MessageKind(FieldView(l, rfMessage)) == kind) AddResult(r, l, sep);
    }
    return r;
}

}  // namespace ov
