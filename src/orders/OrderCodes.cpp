// The table of order codes: one row per code and owner kind, and the operations that read it.
#include "orders/OrderCodes.h"

#include <array>

#include "game/Fields.h"
#include "game/Vocabulary.h"
#include "orders/OrderReadContext.h"
#include "scene/MapLines.h"

namespace ov {

// Where a move or jump leg starts and the trip values worked out for it. Give fills it in before
// the order is added, so the start is the unit's position before this order. For other orders it
// keeps its default From of 0,0,0 and is still passed to Draw.
struct OrderLeg {
    Place3 From{0, 0, 0};
    TripValues Trip;
};

namespace {

// The first n characters of a UTF-8 text, and whether there were more.
std::string Utf8Left(const std::string& s, size_t n, bool& longer) {
    // Counts characters, not bytes. Each outer step takes one lead byte and then skips the
    // continuation bytes (top bits 10) after it. For "héllo" with n = 2, i passes 'h' and the two
    // bytes of 'é', so it stops at 3. The result is "hé", and longer is true because 3 < 6.
    size_t chars = 0, i = 0;
    while (i < s.size() && chars < n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        ++chars;
    }
    // With n = 0 the result is empty, and longer is true for any non-empty text.
    longer = i < s.size();
    return s.substr(0, i);
}

// The text as an order line keeps it and the orders file gives it back (CleanTypedText, which
// every text of an order goes through), without blanks at both ends.
std::string LineText(const std::string& text) {
    // DescribeOrder stores this, so the description, the refusal checks and the stored line all
    // see the same cleaned and trimmed text.
    return std::string(TrimView(CleanTypedText(text, true).Text));
}

// The kind of map point a PROBE order deploys.
TPointType ProbeKind(const std::string& text, int32_t p4) {
    // The text must match exactly. "Sensor Buoy" with Param4 of 0 falls through to a plain probe.
    // Any Param4 of 1 or more counts as a buoy, not only kSensorBuoyParam.
    if (text == "Sensor Buoy" && p4 >= 1) return TPointType::ptSensorBuoy;
    if (text == "Minefield") return TPointType::ptMinefield;
    return TPointType::ptProbe;
}

// Each call advances ProbeSizeSeed, which is held in the OrderBook. The sizes therefore depend on
// how many probes have been drawn before, including those redrawn by RestoreOrderEffects.
int32_t RandomProbeSize(OrderBook& g) {
    g.ProbeSizeSeed = g.ProbeSizeSeed * 1103515245u + 12345u;
    // The size is the seed's bits from 16 upward, taken modulo 10.
    return static_cast<int32_t>((g.ProbeSizeSeed >> 16) % 10);
}

TripInputs LegInputs(bool jump, int32_t speed, int32_t x, int32_t y, int32_t z) {
    // Both Give and RebuildUnitLines build the inputs here, so a leg drawn when the order is given
    // matches the same leg rebuilt later. A jump always carries speed 0, whatever Param4 holds.
    return TripInputs{jump, jump ? 0 : speed, Place3{x, y, z}};
}

// Names and labels the descriptions use.
std::string SystemName(const OrderBook& g, int32_t sid) {
    // Names come from the records. Labels (SystemLabel, UnitLabel) come from the map object's
    // text, and are empty when the object is not on the map.
    return g.GetSystemField(sid, sfName);
}
std::string UnitName(const OrderBook& g, int32_t uid) {
    return g.GetUnitField(uid, ufName);
}
std::string SystemLabel(const OrderBook& g, int32_t sid) {
    const TLoc3D* s = g.Map.FindSystemObj(sid);
    return s ? s->Text : std::string();
}
std::string UnitLabel(const OrderBook& g, int32_t uid) {
    const TLoc3D* u = g.Map.FindUnitObj(uid);
    return u ? u->Text : std::string();
}
std::string LeaderName(const OrderBook& g, int32_t lid) {
    return g.GetLeaderField(lid, lfName);
}
std::string PlayerName(const OrderBook& g, int32_t pid) {
    return g.GetPlayerField(pid, pfEmpireName);
}
std::string Num(int32_t n) {
    return std::to_string(n);
}
// Appends " (Recurring)" only when Param1 is exactly kRecurring (1).
std::string Recurring(const OrderRequest& r) {
    return OrderParams(r).Recurring() ? " (Recurring)" : "";
}
// a.Text has already been cleaned and trimmed by DescribeOrder.
std::string Note(const OrderBook&, const OrderRequest&, OrderArgs& a) {
    return "Note: " + a.Text;
}
std::string WaitUntil(const OrderBook&, const OrderRequest& r, OrderArgs&) {
    return "Wait Until Hour: " + Num(OrderParams(r).Hour());
}
std::string Training(const OrderRequest& r, const char* what) {
    const OrderParams p(r);
    // P4 = 999 with P1 = 1 gives "Train Maximum Colonists (Recurring)". P4 = 20 with P1 = 0 gives
    // "Train 20 Colonists". `what` carries its own leading blank.
    return "Train " + (p.AllAmount() ? std::string("Maximum") : Num(p.Amount())) + what + Recurring(r);
}
// "Offered+Wanted" of a trade.
std::pair<std::string, std::string> TradeGoods(const std::string& text) {
    // Splits at the first '+'. "Ore+Food" gives ("Ore", "Food"). "Ore" with no '+' gives ("Ore",
    // ""), because substr(0, npos) is the whole text.
    const size_t plus = text.find('+');
    return {text.substr(0, plus), plus == std::string::npos ? std::string() : text.substr(plus + 1)};
}
std::string LoadOrUnload(const OrderBook& g, const OrderRequest& r, OrderArgs& a, bool load) {
    const OrderParams p(r);
    // Writes Param2 back as exactly 1 or 0: any value other than kAllExcept, such as 7, is stored
    // as 0. A source or destination below 1 is stored as 0.
    a.Param2 = p.AllExcept() ? kAllExcept : 0;
    if (p.Target() < 1) a.Param5 = 0;
    // For all except 10 Ore from unit 12, this reads "<label> Loading all except 10 Ore from <unit
    // 12's name>".
    std::string d = UnitLabel(g, r.OwnerID) + (load ? " Loading" : " Unloading") +
                    (p.AllExcept() ? " all except" : "") + " " + Num(p.Amount()) + " " + a.Text;
    if (p.Target() >= 1) d += (load ? " from " : " to ") + UnitName(g, p.Target());
    return d;
}
std::string MoveOrJump(const OrderBook& g, const OrderRequest& r, bool move) {
    const OrderParams p(r);
    // A Param5 of 1 or more means intercepting that unit, and X, Y, Z are ignored in the text.
    // Otherwise the map's label for the coordinates is the target.
    const std::string target =
        p.Target() < 1 ? g.Map.LocLabel(p.X(), p.Y(), p.Z()) : "intercept " + UnitName(g, p.Target());
    return UnitLabel(g, r.OwnerID) + (move ? " Moving speed " + Num(p.Speed()) + " to " : " Jumping to ") +
           target;
}

// Refusals.
std::string PlayerRefusal(const OrderArgs& a) {
    // Only a negative Param5 is refused. A Param5 of 0 (MESAG to all players) and any positive id
    // pass here.
    return a.Param5 < 0 ? "\"" + a.Code + "\" names player " + Num(a.Param5) : std::string();
}
std::string NamesPlayer(const OrderBook&, const OrderArgs& a) {
    return PlayerRefusal(a);
}

// Effects on the records.
std::vector<RecordEdit> Edit(OrderOwnerKind list, int32_t id, int field, std::string before,
                             const std::string& after) {
    // The single before/after pair an Apply returns. Give moves it into the journal entry of the
    // order.
    return {RecordEdit{list, id, field, std::move(before), after}};
}
std::vector<RecordEdit> RenameEmpireField(OrderBook& g, int field, const std::string& text) {
    // The old value must be read before SetPlayerField overwrites it, or the edit would record the
    // new text twice.
    std::vector<RecordEdit> edits =
        Edit(okEmpire, g.PlayerNum, field, g.GetPlayerField(g.PlayerNum, field), text);
    g.SetPlayerField(g.PlayerNum, field, text);
    return edits;
}

// Map objects.
void DrawLeg(OrderBook& g, const OrderArgs& a, const OrderLeg* leg, bool move) {
    // A null leg comes from RestoreOrderEffects, where the leg's start is not known. In that case
    // every leg of the unit is rebuilt from the order list instead of drawing one segment.
    if (!g.Map.FindUnitObj(a.OwnerID)) return;
    if (!leg) return RebuildUnitLines(g, a.OwnerID);
    const Place3& f = leg->From;
    (move ? SetMoveLinesBetween : SetJumpLinesBetween)(g.Map, f[0], f[1], f[2], a.Param1, a.Param2, a.Param3,
                                                       a.OwnerID, leg->Trip);
}
void UndoLeg(OrderBook& g, std::string_view line) {
    // Rebuilds all of the unit's move and jump lines from the current order list, rather than
    // deleting one segment, because later legs start where earlier ones end.
    RebuildUnitLines(g, IntField(line, ofUnitID));
}
// The line between a system and the system its order names (XFER, LINK) taken away.
void UndoSystemLine(OrderBook& g, std::string_view line, TLineType type) {
    // Reads the owner from the line's system id and the other system from Param5. It does nothing
    // when either system is not on the map.
    const int32_t sid = IntField(line, ofSystemID);
    if (!g.Map.FindSystemObj(sid)) return;
    const TLoc3D* dest = g.Map.FindSystemObj(IntField(line, ofParam5));
    if (!dest) return;
    g.Map.DeleteSpecificLine(type, sid, dest->X, dest->Y, dest->Z);
}

// A null column entry marks a text or parameter the code does not use. DescribeOrder clears those
// fields.
constexpr const char* kNone = nullptr;
using P = std::array<const char*, 5>;
using T = OrderTarget;
using C = OrderCode;

// Everything about each code, by owner. Columns: owner, code, what Text holds (null: no text),
// text required, what Param1..Param5 hold (null: not used, kept 0), what Param5 names,
// Describe, Refuse, Apply (records), Draw (map), Undo (map, on delete). The ledger entries of
// an order are booked by BookOrderLedgerEntries.
const OrderCodeRow kRows[] = {
    // ---- System orders (the system window) ----
    {okSystem, C::Name, "new name", true, P{}, T::None,
     [](const OrderBook& g, const OrderRequest& r, OrderArgs& a) {
         // Describe runs before Apply, so the label here is still the system's old name.
         return "Rename System \"" + SystemLabel(g, r.OwnerID) + "\" to \"" + a.Text + "\"";
     },
     nullptr,
     [](OrderBook& g, const OrderArgs& a) {
         // Returns no edits when the system is not on the map, and then leaves the record
         // untouched.
         TLoc3D* sys = g.Map.FindSystemObj(a.OwnerID);
         if (!sys) return std::vector<RecordEdit>{};
         // The old name is read before SetSystemField so it can serve as the edit's before value
         // and be handed to RenameOrderTargets.
         const std::string oldName = g.GetSystemField(a.OwnerID, sfName);
         std::vector<RecordEdit> edits = Edit(okSystem, a.OwnerID, sfName, oldName, a.Text);
         g.SetSystemField(a.OwnerID, sfName, a.Text);
         // The map object's text is updated too, so SystemLabel and the map show the new name.
         sys->Text = a.Text;
         RenameOrderTargets(g, a.OwnerID, oldName, a.Text);
         return edits;
     },
     nullptr, nullptr},
    {okSystem, C::Bldfc, "facility type name", true, P{}, T::None,
     [](const OrderBook&, const OrderRequest&, OrderArgs& a) { return "Build " + a.Text + " Facility"; }, nullptr,
     nullptr, nullptr, nullptr},
    {okSystem, C::Salfc, "facility type name", true, P{}, T::None,
     [](const OrderBook&, const OrderRequest&, OrderArgs& a) { return "Salvage " + a.Text + " Facility"; },
     nullptr, nullptr, nullptr, nullptr},
    {okSystem, C::Bldun, "unit type name", true, P{}, T::None,
     [](const OrderBook&, const OrderRequest&, OrderArgs& a) { return "Build " + a.Text + " Unit"; }, nullptr,
     nullptr, nullptr, nullptr},
    {okSystem, C::Trcol, kNone, false, P{"recurring", kNone, kNone, "colonists (kAllAmount: maximum)", kNone},
     T::None,
     [](const OrderBook&, const OrderRequest& r, OrderArgs&) { return Training(r, " Colonists"); }, nullptr,
     nullptr, nullptr, nullptr},
    {okSystem, C::Trsol, kNone, false, P{"recurring", kNone, kNone, "soldiers (kAllAmount: maximum)", kNone},
     T::None, [](const OrderBook&, const OrderRequest& r, OrderArgs&) { return Training(r, " Soldiers"); },
     nullptr, nullptr, nullptr, nullptr},
    {okSystem, C::Xfer, "commodity", true,
     P{"recurring", "all except Param4", "kept as given", "amount (kAllAmount: all)", "destination system"},
     T::System,
     [](const OrderBook& g, const OrderRequest& r, OrderArgs& a) {
         const OrderParams p(r);
         const std::string from = SystemName(g, r.OwnerID), to = SystemName(g, p.Target());
         // All-except is tested before all, so P2 = 1 with P4 = 999 reads "Transfer All Except
         // 999". With P4 = 50, Text "Ore" and P1 = 1, the text is "<from> Transfer 50 Ore to <to>
         // (Recurring)".
         if (p.AllExcept())
             return from + " Transfer All Except " + Num(p.Amount()) + " " + a.Text + " to " + to + Recurring(r);
         if (p.AllAmount()) return from + " Transfer All " + a.Text + " to " + to + Recurring(r);
         return from + " Transfer " + Num(p.Amount()) + " " + a.Text + " to " + to + Recurring(r);
     },
     [](const OrderBook& g, const OrderArgs& a) {
         return g.Map.FindSystemObj(a.Param5) ? std::string()
                                              : "destination system " + Num(a.Param5) + " is not on the map";
     },
     nullptr,
     [](OrderBook& g, const OrderArgs& a, const OrderLeg*) {
         // The destination is looked up only when the owning system is on the map. Either one
         // missing draws nothing.
         const TLoc3D* sys = g.Map.FindSystemObj(a.OwnerID);
         const TLoc3D* dest = sys ? g.Map.FindSystemObj(a.Param5) : nullptr;
         if (!dest) return;
         SetXFerLinesBetween(g.Map, sys->X, sys->Y, sys->Z, dest->X, dest->Y, dest->Z, a.OwnerID,
                             OrderParams(a).Recurring() ? TLineType::XFerLineRecur : TLineType::XFerLine, a.Text);
     },
     [](OrderBook& g, std::string_view line) {
         // Picks the line type from the stored Param1 in the same way Draw does from the args, so
         // the delete targets the line that Draw made.
         UndoSystemLine(g, line,
                        IntField(line, ofParam1) == kRecurring ? TLineType::XFerLineRecur : TLineType::XFerLine);
     }},
    {okSystem, C::Link, kNone, false, P{kNone, kNone, kNone, kNone, "system to link to (itself: cancel the link)"},
     T::System,
     [](const OrderBook& g, const OrderRequest& r, OrderArgs&) {
         const std::string name = SystemName(g, r.OwnerID);
         // A Param5 equal to the owner's own id means cancelling the link.
         return r.Param5 == r.OwnerID ? name + " Cancel Link" : name + " Link To " + SystemName(g, r.Param5);
     },
     [](const OrderBook& g, const OrderArgs& a) {
         return g.Map.FindSystemObj(a.Param5) ? std::string()
                                              : "system to link to " + Num(a.Param5) + " is not on the map";
     },
     nullptr,
     [](OrderBook& g, const OrderArgs& a, const OrderLeg*) {
         // A cancel draws no line.
         if (a.Param5 == a.OwnerID) return;
         const TLoc3D* sys = g.Map.FindSystemObj(a.OwnerID);
         const TLoc3D* dest = sys ? g.Map.FindSystemObj(a.Param5) : nullptr;
         if (!dest) return;
         SetLinkLinesBetween(g.Map, sys->X, sys->Y, sys->Z, dest->X, dest->Y, dest->Z, a.OwnerID);
     },
     [](OrderBook& g, std::string_view line) { UndoSystemLine(g, line, TLineType::LinkLine); }},
    {okSystem, C::Snote, "note", true, P{kNone, kNone, kNone, "kNoteOnMap: also a marker on the map", kNone},
     T::None, Note, nullptr, nullptr,
     [](OrderBook& g, const OrderArgs& a, const OrderLeg*) {
         const TLoc3D* sys = g.Map.FindSystemObj(a.OwnerID);
         // Any positive Param4 puts a marker on the map, not only kNoteOnMap.
         if (!sys || a.Param4 <= 0) return;
         g.Map.AddMarker(sys->X, sys->Y, sys->Z, a.Text, 0xFFFFFF, 0, sys->Player, TPointType::ptMarker);
         // Pushes the last index of FMarkers onto the markers stack.
         g.Map.AddPtToStack(stMarkers, static_cast<int>(g.Map.FMarkers.size()) - 1);
     },
     [](OrderBook& g, std::string_view line) {
         // The marker is found again by the system's position and the note's text, both read back
         // from the stored line.
         const TLoc3D* sys = g.Map.FindSystemObj(IntField(line, ofSystemID));
         if (sys && IntField(line, ofParam4) > 0)
             g.Map.DeleteSpecificMarker(sys->X, sys->Y, sys->Z, GetField(line, ofText));
     }},
    {okSystem, C::Trade, "offered and wanted commodity joined by \"+\"", true,
     P{kNone, kNone, kNone, "amount offered", "estimated amount received"}, T::None,
     [](const OrderBook&, const OrderRequest& r, OrderArgs& a) {
         const auto [offered, wanted] = TradeGoods(a.Text);
         // With Param4 100 and Text "Ore+Food", this reads "Trade 100 Ore for Food". The estimated
         // amount in Param5 is not shown.
         return "Trade " + Num(r.Param4) + " " + offered + " for " + wanted;
     },
     [](const OrderBook&, const OrderArgs& a) { return a.Param4 == 0 ? std::string("no quantity") : std::string(); },
     nullptr, nullptr, nullptr},
    {okSystem, C::Swait, kNone, false, P{kNone, kNone, kNone, "hour", kNone}, T::None, WaitUntil, nullptr, nullptr,
     nullptr, nullptr},

    // ---- Unit orders (the unit window) ----
    {okUnit, C::Name, "new name", true, P{}, T::None,
     [](const OrderBook& g, const OrderRequest& r, OrderArgs& a) {
         return "Rename Ship \"" + UnitLabel(g, r.OwnerID) + "\" to \"" + a.Text + "\"";
     },
     nullptr,
     [](OrderBook& g, const OrderArgs& a) {
         TLoc3D* unit = g.Map.FindUnitObj(a.OwnerID);
         if (!unit) return std::vector<RecordEdit>{};
         std::vector<RecordEdit> edits = Edit(okUnit, a.OwnerID, ufName, g.GetUnitField(a.OwnerID, ufName), a.Text);
         g.SetUnitField(a.OwnerID, ufName, a.Text);
         unit->Text = a.Text;
         return edits;
     },
     nullptr, nullptr},
    {okUnit, C::Move, kNone, false, P{"X", "Y", "Z", "speed", "unit or minefield to intercept, else 0"},
     T::UnitWhenSet,
     [](const OrderBook& g, const OrderRequest& r, OrderArgs& a) {
         // Stores an intercept target below 1 as 0. The description reads r, so it is not
         // affected. JUMP does not normalize Param5 this way.
         if (r.Param5 < 1) a.Param5 = 0;
         return MoveOrJump(g, r, true);
     },
     nullptr, nullptr, [](OrderBook& g, const OrderArgs& a, const OrderLeg* leg) { DrawLeg(g, a, leg, true); },
     UndoLeg},
    {okUnit, C::Jump, kNone, false, P{"X", "Y", "Z", kNone, "unit to intercept, else 0"}, T::UnitWhenSet,
     [](const OrderBook& g, const OrderRequest& r, OrderArgs&) { return MoveOrJump(g, r, false); }, nullptr,
     nullptr, [](OrderBook& g, const OrderArgs& a, const OrderLeg* leg) { DrawLeg(g, a, leg, false); }, UndoLeg},
    {okUnit, C::Load, "commodity", false, P{kNone, "all except Param4", kNone, "amount", "unit loaded from, else 0"},
     T::UnitWhenSet,
     [](const OrderBook& g, const OrderRequest& r, OrderArgs& a) { return LoadOrUnload(g, r, a, true); }, nullptr,
     nullptr, nullptr, nullptr},
    {okUnit, C::Unld, "commodity", false, P{kNone, "all except Param4", kNone, "amount", "unit unloaded to, else 0"},
     T::UnitWhenSet,
     [](const OrderBook& g, const OrderRequest& r, OrderArgs& a) { return LoadOrUnload(g, r, a, false); },
     nullptr, nullptr, nullptr, nullptr},
    {okUnit, C::Bldmd, "module type name", true, P{}, T::None,
     [](const OrderBook&, const OrderRequest&, OrderArgs& a) { return "Build " + a.Text + " Module"; }, nullptr,
     nullptr, nullptr, nullptr},
    {okUnit, C::Pstur, kNone, false, P{kNone, kNone, kNone, kNone, "posture (UnitPosture)"}, T::None,
     [](const OrderBook&, const OrderRequest& r, OrderArgs&) {
         return "Posture changed to " + PostureWord(OrderParams(r).Posture());
     },
     [](const OrderBook&, const OrderArgs& a) {
         // Accepts only 1 to 3 (offensive, defensive, evasive).
         return a.Param5 < upOffensive || a.Param5 > upEvasive ? std::string("no such posture") : std::string();
     },
     nullptr, nullptr, nullptr},
    {okUnit, C::Probe, "\"Probe\", \"Minefield\" or \"Sensor Buoy\"", false,
     P{"X", "Y", "Z", "kSensorBuoyParam for a sensor buoy", kNone}, T::None,
     [](const OrderBook& g, const OrderRequest& r, OrderArgs& a) {
         const std::string at = " at " + CoordText(r.Param1, r.Param2, r.Param3);
         const std::string label = UnitLabel(g, r.OwnerID);
         // Rewrites the args so the stored line reads back as the same kind. Minefields and probes
         // carry Param4 0. Any unknown text, or "Sensor Buoy" with Param4 0, becomes "Probe".
         switch (ProbeKind(a.Text, r.Param4)) {
             case TPointType::ptSensorBuoy:
                 return label + " Deploying Sensor Buoy" + at;
             case TPointType::ptMinefield:
                 a.Param4 = 0;
                 return label + " Deploying Minefield" + at;
             default:
                 a.Param4 = 0;
                 a.Text = "Probe";
                 return label + " Firing Probe" + at;
         }
     },
     nullptr, nullptr,
     [](OrderBook& g, const OrderArgs& a, const OrderLeg*) {
         if (!g.Map.FindUnitObj(a.OwnerID)) return;
         const TPointType kind = ProbeKind(a.Text, a.Param4);
         // Minefields always have size 1. Probes and sensor buoys take the next random size.
         const int32_t size = kind == TPointType::ptMinefield ? 1 : RandomProbeSize(g);
         g.Map.AddPoint(a.Param1, a.Param2, a.Param3, "", 0xFFFFFF, size, g.PlayerNum, kind);
         g.Map.AddPtToStack(stPoints, static_cast<int>(g.Map.FPoints.size()) - 1);
     },
     [](OrderBook& g, std::string_view line) {
         // The kind and coordinates come from the stored line. Because Describe normalized the
         // text and Param4, this matches what Draw added.
         g.Map.DeleteSpecificPoint(ProbeKind(GetField(line, ofText), IntField(line, ofParam4)),
                                   IntField(line, ofParam1), IntField(line, ofParam2), IntField(line, ofParam3));
     }},
    {okUnit, C::Sdest, kNone, false, P{}, T::None,
     [](const OrderBook&, const OrderRequest&, OrderArgs&) {
         return std::string("SELF DESTRUCT! Goodbye Cruel World...");
     },
     nullptr, nullptr, nullptr, nullptr},
    {okUnit, C::Unote, "note", true, P{}, T::None, Note, nullptr, nullptr, nullptr, nullptr},
    {okUnit, C::Uwait, kNone, false, P{kNone, kNone, kNone, "hour", kNone}, T::None, WaitUntil, nullptr, nullptr,
     nullptr, nullptr},
    {okUnit, C::Prvtr, kNone, false, P{kNone, kNone, kNone, "1: to privateer, 0: back to normal ship", kNone},
     T::None,
     [](const OrderBook&, const OrderRequest& r, OrderArgs& a) {
         // Any non-zero Param4 is stored as 1.
         a.Param4 = r.Param4 != 0 ? 1 : 0;
         return std::string(r.Param4 != 0 ? "Convert Ship to Privateer" : "Convert Privateer to Normal Ship");
     },
     nullptr, nullptr, nullptr, nullptr},

    // ---- Leader orders (the leader window) ----
    {okLeader, C::Name, "new name", true, P{}, T::None,
     [](const OrderBook& g, const OrderRequest& r, OrderArgs& a) {
         return "Rename Leader " + LeaderName(g, r.OwnerID) + " to " + a.Text;
     },
     nullptr,
     [](OrderBook& g, const OrderArgs& a) {
         std::vector<RecordEdit> edits =
             Edit(okLeader, a.OwnerID, lfName, g.GetLeaderField(a.OwnerID, lfName), a.Text);
         g.SetLeaderField(a.OwnerID, lfName, a.Text);
         return edits;
     },
     nullptr, nullptr},
    {okLeader, C::Rptto, kNone, false,
     P{"X of the system", "Y of the system", "Z of the system", kNone, "system or unit to report to"},
     T::SystemOrUnitByPlace,
     [](const OrderBook& g, const OrderRequest& r, OrderArgs&) {
         // "Release To" when the leader's owner and report-to fields differ. Both are compared as
         // integers.
         const bool held = ToInt(g.GetLeaderField(r.OwnerID, lfOwner)) != ToInt(g.GetLeaderField(r.OwnerID, lfReportTo));
         const std::string W = held ? " Release To" : " Report To";
         const std::string name = LeaderName(g, r.OwnerID);
         // Any non-zero X, Y or Z means Param5 is a system; all three at 0 means it is a unit.
         return OrderParams(r).AtPlace() ? name + W + " System " + SystemName(g, r.Param5)
                                         : name + W + " Unit " + UnitName(g, r.Param5);
     },
     nullptr, nullptr, nullptr, nullptr},
    {okLeader, C::Train, "skill name", true, P{}, T::None,
     [](const OrderBook& g, const OrderRequest& r, OrderArgs& a) {
         return "Learn " + a.Text + " Skill for " + LeaderName(g, r.OwnerID);
     },
     nullptr, nullptr, nullptr, nullptr},
    {okLeader, C::Missn, "mission type name", true,
     P{"X of the system", "Y of the system", "Z of the system", kNone, "target system or unit"},
     T::SystemOrUnitByPlace,
     [](const OrderBook& g, const OrderRequest& r, OrderArgs& a) {
         return OrderParams(r).AtPlace() ? "Mission: " + a.Text + " - " + SystemName(g, r.Param5)
                                         : "Mission: " + a.Text + " - Ship \"" + UnitName(g, r.Param5) + "\"";
     },
     [](const OrderBook& g, const OrderArgs& a) {
         // The same place test as in Describe decides whether Param5 is looked up as a system or
         // as a unit.
         const bool atSystem = OrderParams(a).AtPlace();
         if (atSystem ? !g.Map.FindSystemObj(a.Param5) : !g.Map.FindUnitObj(a.Param5))
             return "mission target " + Num(a.Param5) + " is not on the map";
         return std::string();
     },
     nullptr, nullptr, nullptr},
    {okLeader, C::Lnote, "note", true, P{}, T::None, Note, nullptr, nullptr, nullptr, nullptr},
    {okLeader, C::Lwait, kNone, false, P{kNone, kNone, kNone, "hour", kNone}, T::None, WaitUntil, nullptr,
     nullptr, nullptr, nullptr},

    // ---- Empire orders (the player window; REPLY, GIFT and PNOTE come from orders files) ----
    {okEmpire, C::Name, "new empire name", true, P{}, T::None,
     [](const OrderBook&, const OrderRequest&, OrderArgs& a) { return "Rename Empire to " + a.Text; }, nullptr,
     [](OrderBook& g, const OrderArgs& a) { return RenameEmpireField(g, pfEmpireName, a.Text); }, nullptr,
     nullptr},
    {okEmpire, C::Chng, kNone, false, P{kNone, kNone, kNone, kNone, "system to become the capital"}, T::System,
     [](const OrderBook& g, const OrderRequest& r, OrderArgs&) {
         return "Move Capital to " + SystemLabel(g, r.Param5);
     },
     [](const OrderBook& g, const OrderArgs& a) {
         // Only the capital's system is checked here; the empire itself needs no owner check.
         return g.Map.FindSystemObj(a.Param5) ? std::string() : "system " + Num(a.Param5) + " is not on the map";
     },
     nullptr, nullptr, nullptr},
    {okEmpire, C::Descr, "manifesto", true, P{}, T::None,
     [](const OrderBook&, const OrderRequest&, OrderArgs&) { return std::string("Update Empire Manifesto"); },
     nullptr, [](OrderBook& g, const OrderArgs& a) { return RenameEmpireField(g, pfManifesto, a.Text); }, nullptr,
     nullptr},
    {okEmpire, C::Mesag, "message", true, P{kNone, kNone, kNone, kNone, "addressee player, 0: all players"},
     T::PlayerWhenSet,
     [](const OrderBook& g, const OrderRequest& r, OrderArgs& a) {
         bool longer = false;
         // Cut to 50 characters, not bytes, with "..." added only when something was cut. A
         // 60-character text shows its first 50 and then "...".
         std::string M = Utf8Left(a.Text, 50, longer);
         if (longer) M += "...";
         // Param5 of 0 addresses all players. An unknown player with an empty name is shown by
         // number.
         if (r.Param5 == 0) return "Message to All Players: \"" + M + "\"";
         const std::string player = PlayerName(g, r.Param5);
         if (!player.empty()) return "Message to " + player + ": \"" + M + "\"";
         return "Message to Player #" + Num(r.Param5) + ": \"" + M + "\"";
     },
     NamesPlayer, nullptr, nullptr, nullptr},
    {okEmpire, C::Peace, kNone, false, P{kNone, kNone, kNone, kNone, "player to propose a treaty to"},
     T::PlayerWhenSet,
     [](const OrderBook& g, const OrderRequest& r, OrderArgs&) {
         return "Propose Treaty with " + PlayerName(g, r.Param5);
     },
     NamesPlayer, nullptr, nullptr, nullptr},
    {okEmpire, C::Reply, kNone, false, P{kNone, kNone, kNone, "answer (TreatyReply)", "proposing player"},
     T::PlayerWhenSet,
     [](const OrderBook& g, const OrderRequest& r, OrderArgs& a) {
         const std::string player = PlayerName(g, r.Param5);
         // Any answer other than accept, reject or proposed is stored as trNoReply. Param4 of 0
         // gives "Send No Treaty Reply to <player>".
         switch (OrderParams(r).Reply()) {
             case trAccept:
                 return "Accept Treaty with " + player;
             case trReject:
                 return "Reject Treaty with " + player;
             case trProposed:
                 return "Peace Treaty Proposed By " + player;
             default:
                 a.Param4 = trNoReply;
                 return "Send No Treaty Reply to " + player;
         }
     },
     NamesPlayer,
     [](OrderBook& g, const OrderArgs& a) {
         // Only a proposal received from another player sets the flag. No record changes, so the
         // journal gets no edits.
         if (OrderParams(a).Reply() == trProposed) g.PendingTreatyReplies = true;
         return std::vector<RecordEdit>{};
     },
     nullptr, nullptr},
    {okEmpire, C::Break, kNone, false, P{kNone, kNone, kNone, kNone, "player whose treaty is broken"},
     T::PlayerWhenSet,
     [](const OrderBook& g, const OrderRequest& r, OrderArgs&) {
         return "Break Treaty with " + PlayerName(g, r.Param5);
     },
     NamesPlayer, nullptr, nullptr, nullptr},
    {okEmpire, C::Gift, "commodity", true, P{kNone, kNone, kNone, "amount", "receiving player"}, T::PlayerWhenSet,
     [](const OrderBook& g, const OrderRequest& r, OrderArgs& a) {
         return "Send Gift of " + Num(r.Param4) + " " + a.Text + " to " + PlayerName(g, r.Param5);
     },
     NamesPlayer, nullptr, nullptr, nullptr},
    {okEmpire, C::Pnote, "note", true, P{}, T::None, Note, nullptr, nullptr, nullptr, nullptr},
    {okEmpire, C::Tech, kNone, false, P{kNone, kNone, kNone, "credits to invest", kNone}, T::None,
     [](const OrderBook&, const OrderRequest& r, OrderArgs&) {
         return "Invest " + Num(r.Param4) + " Credits in Technology Research";
     },
     [](const OrderBook&, const OrderArgs& a) {
         // Refuses zero and negative amounts.
         return a.Param4 <= 0 ? std::string("no credits to invest") : std::string();
     },
     nullptr, nullptr, nullptr},
};

// The rows by owner kind and code.
const auto& RowIndex() {
    // Built once, on the first call. The index is by owner kind value (which must be below 5) and
    // code. Pairs without a row stay null, and if two rows shared an owner and code, the later one
    // would win.
    static const auto index = [] {
        std::array<std::array<const OrderCodeRow*, static_cast<size_t>(OrderCode::Count)>, 5> t{};
        for (const OrderCodeRow& row : kRows)
            t[static_cast<size_t>(row.Owner)][static_cast<size_t>(row.Code)] = &row;
        return t;
    }();
    return index;
}

const OrderCodeRow* RowOf(OrderOwnerKind kind, std::string_view code) {
    // Unknown code text parses to None. No row has that code, so the result is null.
    return FindOrderCode(kind, ParseOrderCode(code));
}

OrderResult Give(OrderBook& g, const OrderRequest& r, OrderReadContext* ctx) {
    OrderAction action(g);
    // Describe comes first: it cleans the text, clears unused fields and may rewrite parameters,
    // and everything after works on these args.
    const OrderArgs a = DescribeOrder(g, r);
    const OrderCodeRow* row = RowOf(a.Kind, a.Code);
    OrderLeg leg;
    if (row && a.Kind == okUnit && IsMoveOrJump(row->Code)) {
        const TripInputs in = LegInputs(row->Code == OrderCode::Jump, a.Param4, a.Param1, a.Param2, a.Param3);
        // The leg is worked out before the order is added. While reading an orders file, the
        // context supplies the unit's position and trip so far; otherwise they are projected from
        // the book.
        leg.From = ctx ? ctx->UnitLoc(g, a.OwnerID) : ProjectedUnitLoc(g, a.OwnerID, -1);
        leg.Trip = ctx ? ctx->TripFor(g, a.OwnerID, in) : TripOf(g, a.OwnerID, in);
    }
    // Effects run only for an order that was added and has a row.
    OrderResult added = ctx ? AddOrderWhileReading(g, a, *ctx) : AddOrder(g, a);
    if (!added.Done || !row) return added;
    // The order's own change is the last one until its effects record theirs.
    const bool journaled = !g.LoadingOrders && !g.OrderJournal.empty();
    // The index is taken right after the add and before Apply or Draw run, so it points at this
    // order's own journal entry.
    const size_t change = journaled ? g.OrderJournal.size() - 1 : 0;
    std::vector<RecordEdit> edits;
    if (row->Apply) edits = row->Apply(g, a);
    // Apply runs before Draw, so map drawing sees records already changed by the order.
    if (row->Draw) row->Draw(g, a, &leg);
    if (journaled) g.OrderJournal[change].Edits = std::move(edits);
    return added;
}

}  // namespace

const OrderCodeRow* FindOrderCode(OrderOwnerKind kind, OrderCode code) {
    // Out-of-range kinds are rejected before they can index the table.
    if (kind < okEmpire || kind > okLeader) return nullptr;
    return RowIndex()[static_cast<size_t>(kind)][static_cast<size_t>(code)];
}

// All rows in table order: by owner kind as the table groups them, then as listed.
std::span<const OrderCodeRow> OrderCodeRows() {
    return kRows;
}

std::string OrderRefusal(const OrderBook& g, const OrderArgs& a) {
    const std::string id = std::to_string(a.OwnerID);
    // Checks run in this order: owner, then code, then text, then the row's own Refuse. The first
    // reason found is returned, and an empty string means the order is accepted.
    switch (a.Kind) {
        case okSystem:
            if (a.OwnerID < 1 || !g.Map.FindSystemObj(a.OwnerID))
                return "system " + id + " is not on the map";
            break;
        case okUnit:
            if (a.OwnerID < 1 || !g.Map.FindUnitObj(a.OwnerID)) return "unit " + id + " is not on the map";
            break;
        case okLeader:
            // A leader needs only a positive id; no map object is checked.
            if (a.OwnerID < 1) return "no leader gives this order";
            break;
        case okEmpire:
            break;
        default:
            return "no system, unit, leader or player gives this order";
    }
    const OrderCodeRow* row = RowOf(a.Kind, a.Code);
    if (!row)
        return "\"" + a.Code + "\" is not " + (a.Kind == okEmpire ? "an " : "a ") + OwnerKindWord(a.Kind) +
               " order";
    // Text made only of blanks counts as no text.
    if (row->NeedsText && TrimView(a.Text).empty()) return "no text";
    return row->Refuse ? row->Refuse(g, a) : std::string();
}

OrderArgs DescribeOrder(const OrderBook& g, const OrderRequest& r) {
    OrderArgs a;
    a.Kind = r.Kind;
    a.Code = r.Code;
    // Empire orders always carry OwnerID 0, whatever the request holds.
    a.OwnerID = r.Kind == okEmpire ? 0 : r.OwnerID;
    a.Text = LineText(r.Text);
    const OrderCodeRow* row = RowOf(r.Kind, r.Code);
    if (!row) return a;
    // The fields the code uses are kept as given; the others are 0, or empty for the text.
    if (!row->Text) a.Text.clear();
    const int32_t OrderRequest::*const given[] = {&OrderRequest::Param1, &OrderRequest::Param2,
                                                  &OrderRequest::Param3, &OrderRequest::Param4,
                                                  &OrderRequest::Param5};
    int32_t OrderArgs::*const kept[] = {&OrderArgs::Param1, &OrderArgs::Param2, &OrderArgs::Param3,
                                        &OrderArgs::Param4, &OrderArgs::Param5};
    // Copies only the parameters whose column is named. A TRCOL order keeps P1 and P4 and zeroes
    // the rest. A row with P{} keeps none.
    for (size_t i = 0; i < 5; ++i)
        if (row->Params[i]) a.*kept[i] = r.*given[i];
    // Describe sees the raw request and may still rewrite the args (LOAD, MOVE, PROBE, PRVTR,
    // REPLY).
    a.Description = row->Describe(g, r, a);
    return a;
}

OrderResult GiveOrder(OrderBook& g, const OrderRequest& r) {
    return Give(g, r, nullptr);
}

OrderResult GiveOrderWhileReading(OrderBook& g, const OrderRequest& r, OrderReadContext& ctx) {
    return Give(g, r, &ctx);
}

void RemoveOrderEffects(OrderBook& g, const std::string& line) {
    // The owner as the map knows it: a system first, then a unit (leaders and the empire have
    // no map objects).
    const OrderOwnerKind kind = IntField(line, ofSystemID) >= 1 ? okSystem
                                : IntField(line, ofUnitID) >= 1 ? okUnit
                                                                : okLeader;
    // Lines with neither id have no map effects to remove.
    if (kind == okLeader) return;
    const OrderCodeRow* row = RowOf(kind, FieldView(line, ofCode));
    if (row && row->Undo) row->Undo(g, line);
}

OrderArgs OrderArgsOfLine(std::string_view line) {
    OrderArgs a;
    const int32_t uid = IntField(line, ofUnitID), sid = IntField(line, ofSystemID),
                  lid = IntField(line, ofLeaderID);
    // The owner is the first positive id among unit, system and leader. With none of them, it is
    // the empire with id 0.
    a.Kind = uid >= 1 ? okUnit : sid >= 1 ? okSystem : lid >= 1 ? okLeader : okEmpire;
    a.OwnerID = uid >= 1 ? uid : sid >= 1 ? sid : lid >= 1 ? lid : 0;
    a.Code = std::string(FieldView(line, ofCode));
    a.Param1 = IntField(line, ofParam1), a.Param2 = IntField(line, ofParam2),
    a.Param3 = IntField(line, ofParam3);
    a.Param4 = IntField(line, ofParam4), a.Param5 = IntField(line, ofParam5);
    a.Text = GetField(line, ofText);
    // The description is taken as stored, not described again.
    a.Description = GetField(line, ofDescription);
    return a;
}

void RestoreOrderEffects(OrderBook& g, const std::string& line) {
    const OrderArgs a = OrderArgsOfLine(line);
    const OrderCodeRow* row = RowOf(a.Kind, a.Code);
    // Draw gets a null leg, so a restored move or jump rebuilds every leg of its unit.
    if (row && row->Draw) row->Draw(g, a, nullptr);
}

void RebuildUnitLines(OrderBook& g, int32_t UID) {
    // Both kinds of line are cleared first. A unit that is not on the map is left with none.
    g.Map.DeleteLinesOf(TLineType::MoveLine, UID);
    g.Map.DeleteLinesOf(TLineType::JumpLine, UID);
    const TLoc3D* unit = g.Map.FindUnitObj(UID);
    if (!unit) return;
    // The walk starts at the unit's current map position and follows the order list in its stored
    // order.
    TripWalk walk(Place3{unit->X, unit->Y, unit->Z}, FuelRules::ForType(g.UnitTypeName(UID)));
    for (const std::string& line : g.OrderList) {
        // Only this unit's move and jump lines are drawn or advance the walk; all other lines are
        // skipped.
        if (IntField(line, ofUnitID) != UID) continue;
        const OrderCode c = ParseOrderCode(FieldView(line, ofCode));
        if (!IsMoveOrJump(c)) continue;
        const Place3 from = walk.At();
        const int32_t x = IntField(line, ofParam1), y = IntField(line, ofParam2),
                      z = IntField(line, ofParam3);
        // The leg's values as they were when the order was given: before the walk takes it.
        const TripValues trip =
            walk.Finish(LegInputs(c == OrderCode::Jump, IntField(line, ofParam4), x, y, z));
        // Step moves the walk on to this leg's end, so the next leg is drawn from there.
        walk.Step(line);
        (c == OrderCode::Move ? SetMoveLinesBetween : SetJumpLinesBetween)(g.Map, from[0], from[1], from[2],
                                                                           x, y, z, UID, trip);
    }
}

}  // namespace ov
