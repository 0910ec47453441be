// The checks, descriptions and effects of every order code.
#include "orders/OrderCodes.h"

#include <array>

#include "game/Fields.h"
#include "game/Vocabulary.h"
#include "orders/OrderReadContext.h"
#include "starmap/MapLines.h"

namespace ov {

namespace {

// The first n characters of a UTF-8 text, and whether there were more.
std::string Utf8Left(const std::string& s, size_t n, bool& longer) {
    size_t chars = 0, i = 0;
    while (i < s.size() && chars < n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        ++chars;
    }
    longer = i < s.size();
    return s.substr(0, i);
}

// The text as an order line keeps it and the orders file gives it back (CleanTypedText, which
// every text of an order goes through), without blanks at both ends.
std::string LineText(const std::string& text) {
    return std::string(TrimView(CleanTypedText(text, true).Text));
}

bool NeedsText(OrderOwnerKind kind, const std::string& c) {
    switch (kind) {
        case okSystem:
            return c == "NAME" || c == "BLDFC" || c == "SALFC" || c == "BLDUN" || c == "XFER" ||
                   c == "SNOTE" || c == "TRADE";
        case okUnit:
            return c == "NAME" || c == "BLDMD" || c == "UNOTE";
        case okLeader:
            return c == "NAME" || c == "TRAIN" || c == "MISSN" || c == "LNOTE";
        case okEmpire:
            return c == "NAME" || c == "DESCR" || c == "MESAG" || c == "GIFT" || c == "PNOTE";
    }
    return false;
}

bool KnownCode(OrderOwnerKind kind, const std::string& c) {
    static const std::array<std::vector<std::string>, 5> kCodes = {{
        {},
        {"NAME", "CHNG", "DESCR", "MESAG", "PEACE", "REPLY", "BREAK", "GIFT", "PNOTE", "TECH"},
        {"NAME", "BLDFC", "SALFC", "BLDUN", "TRCOL", "TRSOL", "XFER", "LINK", "SNOTE", "TRADE", "SWAIT"},
        {"NAME", "BLDMD", "PSTUR", "MOVE", "JUMP", "LOAD", "UNLD", "PROBE", "UNOTE", "SDEST", "UWAIT",
         "PRVTR"},
        {"NAME", "RPTTO", "TRAIN", "MISSN", "LNOTE", "LWAIT"},
    }};
    const auto& codes = kCodes[static_cast<size_t>(kind)];
    return std::find(codes.begin(), codes.end(), c) != codes.end();
}

const char* OwnerWord(OrderOwnerKind kind) {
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

bool AtPlace(int32_t x, int32_t y, int32_t z) {
    return x != 0 || y != 0 || z != 0;
}

// The kind of map point a PROBE order deploys.
TPointType ProbeKind(const std::string& text, int32_t p4) {
    if (text == "Sensor Buoy" && p4 >= 1) return TPointType::ptSensorBuoy;
    if (text == "Minefield") return TPointType::ptMinefield;
    return TPointType::ptProbe;
}

int32_t RandomProbeSize(GameState& g) {
    g.ProbeSizeSeed = g.ProbeSizeSeed * 1103515245u + 12345u;
    return static_cast<int32_t>((g.ProbeSizeSeed >> 16) % 10);
}

// Where a unit's move or jump starts, and the trip values of the leg as the unit window showed
// them for the destination: its distance, fuel and hours and the totals with the legs before it.
struct Leg {
    Place3 From{0, 0, 0};
    TripValues Trip;
};

TripInputs LegInputs(bool jump, int32_t speed, int32_t x, int32_t y, int32_t z) {
    return TripInputs{jump, jump ? 0 : speed, Place3{x, y, z}};
}

// The map objects of an order: transfer and link lines, a note's marker, a probe's point, a
// move or jump line (from leg when it is given, else the unit's lines drawn again).
void AddMapEffects(GameState& g, const OrderArgs& a, const Leg* leg) {
    const std::string& c = a.Code;
    if (a.Kind == okSystem) {
        const TLoc3D* sys = g.Map.FindSystemObj(a.OwnerID);
        if (!sys) return;
        if (c == "XFER" || (c == "LINK" && a.Param5 != a.OwnerID)) {
            const TLoc3D* dest = g.Map.FindSystemObj(a.Param5);
            if (!dest) return;
            if (c == "XFER") {
                SetXFerLinesBetween(g.Map, sys->X, sys->Y, sys->Z, dest->X, dest->Y, dest->Z, a.OwnerID,
                                    a.Param1 == 1 ? TLineType::XFerLineRecur : TLineType::XFerLine, a.Text);
            } else {
                SetLinkLinesBetween(g.Map, sys->X, sys->Y, sys->Z, dest->X, dest->Y, dest->Z, a.OwnerID);
            }
        } else if (c == "SNOTE" && a.Param4 > 0) {
            g.Map.AddMarker(sys->X, sys->Y, sys->Z, a.Text, 0xFFFFFF, 0, sys->Player, TPointType::ptMarker);
            g.Map.AddPtToStack(stMarkers, static_cast<int>(g.Map.FMarkers.size()) - 1);
        }
    } else if (a.Kind == okUnit) {
        if (!g.Map.FindUnitObj(a.OwnerID)) return;
        if (c == "MOVE" || c == "JUMP") {
            if (!leg) {
                RebuildUnitLines(g, a.OwnerID);
                return;
            }
            const Place3& f = leg->From;
            (c == "MOVE" ? SetMoveLinesBetween : SetJumpLinesBetween)(
                g.Map, f[0], f[1], f[2], a.Param1, a.Param2, a.Param3, a.OwnerID, leg->Trip);
        } else if (c == "PROBE") {
            const TPointType kind = ProbeKind(a.Text, a.Param4);
            const int32_t size = kind == TPointType::ptMinefield ? 1 : RandomProbeSize(g);
            g.Map.AddPoint(a.Param1, a.Param2, a.Param3, "", 0xFFFFFF, size, g.PlayerNum, kind);
            g.Map.AddPtToStack(stPoints, static_cast<int>(g.Map.FPoints.size()) - 1);
        }
    }
}

// What an added order does beyond its line. Returns the record fields it set.
std::vector<RecordEdit> ApplyEffects(GameState& g, const OrderArgs& a, const std::string& oldName,
                                     const Leg& leg) {
    std::vector<RecordEdit> edits;
    auto edit = [&edits](OrderOwnerKind list, int32_t id, int field, std::string before,
                         const std::string& after) {
        edits.push_back(RecordEdit{list, id, field, std::move(before), after});
    };
    const std::string& c = a.Code;
    if (a.Kind == okSystem) {
        TLoc3D* sys = g.Map.FindSystemObj(a.OwnerID);
        if (!sys) return edits;
        if (c == "NAME") {
            edit(okSystem, a.OwnerID, sfName, oldName, a.Text);
            g.SetSystemField(a.OwnerID, sfName, a.Text);
            sys->Text = a.Text;
            RenameOrderTargets(g, a.OwnerID, oldName, a.Text);
        } else {
            AddMapEffects(g, a, &leg);
        }
    } else if (a.Kind == okUnit) {
        TLoc3D* unit = g.Map.FindUnitObj(a.OwnerID);
        if (!unit) return edits;
        if (c == "NAME") {
            edit(okUnit, a.OwnerID, ufName, g.GetUnitField(a.OwnerID, ufName), a.Text);
            g.SetUnitField(a.OwnerID, ufName, a.Text);
            unit->Text = a.Text;
        } else {
            AddMapEffects(g, a, &leg);
        }
    } else if (a.Kind == okLeader) {
        if (c == "NAME") {
            edit(okLeader, a.OwnerID, lfName, g.GetLeaderField(a.OwnerID, lfName), a.Text);
            g.SetLeaderField(a.OwnerID, lfName, a.Text);
        }
    } else {
        if (c == "NAME" || c == "DESCR") {
            const int field = c == "NAME" ? pfEmpireName : pfManifesto;
            edit(okEmpire, g.PlayerNum, field, g.GetPlayerField(g.PlayerNum, field), a.Text);
            g.SetPlayerField(g.PlayerNum, field, a.Text);
        } else if (c == "REPLY" && a.Param4 == 4) {
            g.PendingTreatyReplies = true;
        }
    }
    return edits;
}

OrderResult Give(GameState& g, const OrderRequest& r, const TripInputs& trip, OrderReadContext* ctx) {
    OrderAction action(g);
    // The owner is the selected object while its order is added (the unit's trip values follow
    // the selected unit).
    if (r.Kind == okSystem) g.SelectSystem(r.OwnerID);
    if (r.Kind == okUnit) g.SelectUnit(r.OwnerID);
    if (r.Kind == okLeader) g.SelectLeader(r.OwnerID);
    const OrderArgs a = DescribeOrder(g, r);
    std::string oldName;
    if (a.Kind == okSystem && a.Code == "NAME") oldName = g.GetSystemField(a.OwnerID, sfName);
    Leg leg;
    if (a.Kind == okUnit && (a.Code == "MOVE" || a.Code == "JUMP")) {
        const TripInputs in = LegInputs(a.Code == "JUMP", a.Param4, a.Param1, a.Param2, a.Param3);
        leg.From = ctx ? ctx->UnitLoc(g, a.OwnerID) : ProjectedUnitLoc(g, a.OwnerID, -1);
        leg.Trip = ctx ? ctx->TripFor(g, in) : CalcTripValues(g, in);
    }
    const OrderResult added = ctx ? AddOrderWhileReading(g, a, trip, *ctx) : AddOrder(g, a, trip);
    if (!added.Done) return added;
    // The order's own change is the last one until its effects record theirs.
    const bool journaled = !g.LoadingOrders && !g.OrderJournal.empty();
    const size_t change = journaled ? g.OrderJournal.size() - 1 : 0;
    std::vector<RecordEdit> edits = ApplyEffects(g, a, oldName, leg);
    if (journaled) g.OrderJournal[change].Edits = std::move(edits);
    return added;
}

}  // namespace

std::string OrderRefusal(const GameState& g, const OrderArgs& a) {
    const std::string& c = a.Code;
    const std::string id = std::to_string(a.OwnerID);
    switch (a.Kind) {
        case okSystem:
            if (a.OwnerID < 1 || !g.Map.FindSystemObj(a.OwnerID))
                return "system " + id + " is not on the map";
            break;
        case okUnit:
            if (a.OwnerID < 1 || !g.Map.FindUnitObj(a.OwnerID)) return "unit " + id + " is not on the map";
            break;
        case okLeader:
            if (a.OwnerID < 1) return "no leader gives this order";
            break;
        case okEmpire:
            break;
        default:
            return "no system, unit, leader or player gives this order";
    }
    if (!KnownCode(a.Kind, c))
        return "\"" + c + "\" is not " + (a.Kind == okEmpire ? "an " : "a ") + OwnerWord(a.Kind) + " order";
    if (NeedsText(a.Kind, c) && TrimView(a.Text).empty()) return "no text";
    const std::string p5 = std::to_string(a.Param5);
    if (a.Kind == okSystem) {
        if (c == "XFER" && !g.Map.FindSystemObj(a.Param5))
            return "destination system " + p5 + " is not on the map";
        if (c == "LINK" && !g.Map.FindSystemObj(a.Param5))
            return "system to link to " + p5 + " is not on the map";
        if (c == "TRADE" && a.Param4 == 0) return "no quantity";
    } else if (a.Kind == okUnit) {
        if (c == "PSTUR" && (a.Param5 < 1 || a.Param5 > 3)) return "no such posture";
    } else if (a.Kind == okLeader) {
        if (c == "MISSN") {
            const bool atSystem = AtPlace(a.Param1, a.Param2, a.Param3);
            if (atSystem ? !g.Map.FindSystemObj(a.Param5) : !g.Map.FindUnitObj(a.Param5))
                return "mission target " + p5 + " is not on the map";
        }
    } else {
        const bool toPlayer = c == "MESAG" || c == "PEACE" || c == "REPLY" || c == "BREAK" || c == "GIFT";
        if (toPlayer && a.Param5 < 0) return "\"" + c + "\" names player " + p5;
        if (c == "CHNG" && !g.Map.FindSystemObj(a.Param5)) return "system " + p5 + " is not on the map";
        if (c == "TECH" && a.Param4 <= 0) return "no credits to invest";
    }
    return {};
}

OrderArgs DescribeOrder(const GameState& g, const OrderRequest& r) {
    OrderArgs a;
    a.Kind = r.Kind;
    a.Code = r.Code;
    a.OwnerID = r.Kind == okEmpire ? 0 : r.OwnerID;
    a.Text = LineText(r.Text);
    const std::string& c = a.Code;
    const std::string& T = a.Text;
    auto systemName = [&g](int32_t sid) { return g.GetSystemField(sid, sfName); };
    auto unitName = [&g](int32_t uid) { return g.GetUnitField(uid, ufName); };
    auto keep = [&a, &r](bool p1, bool p2, bool p3, bool p4, bool p5) {
        a.Param1 = p1 ? r.Param1 : 0, a.Param2 = p2 ? r.Param2 : 0, a.Param3 = p3 ? r.Param3 : 0;
        a.Param4 = p4 ? r.Param4 : 0, a.Param5 = p5 ? r.Param5 : 0;
    };
    const std::string R = r.Param1 == 1 ? " (Recurring)" : "";
    switch (r.Kind) {
        case okSystem: {
            const TLoc3D* sys = g.Map.FindSystemObj(r.OwnerID);
            const std::string label = sys ? sys->Text : std::string();
            const std::string name = systemName(r.OwnerID);
            if (c == "NAME") {
                a.Description = "Rename System \"" + label + "\" to \"" + T + "\"";
            } else if (c == "BLDFC" || c == "SALFC" || c == "BLDUN") {
                a.Description =
                    (c == "SALFC" ? "Salvage " : "Build ") + T + (c == "BLDUN" ? " Unit" : " Facility");
            } else if (c == "TRCOL" || c == "TRSOL") {
                keep(true, false, false, true, false);
                a.Text.clear();
                const std::string amount = r.Param4 == 999 ? "Maximum" : std::to_string(r.Param4);
                a.Description = "Train " + amount + (c == "TRCOL" ? " Colonists" : " Soldiers") + R;
            } else if (c == "XFER") {
                keep(true, true, true, true, true);
                const std::string to = systemName(r.Param5);
                if (r.Param2 == 1) {
                    a.Description =
                        name + " Transfer All Except " + std::to_string(r.Param4) + " " + T + " to " + to + R;
                } else if (r.Param4 == 999) {
                    a.Description = name + " Transfer All " + T + " to " + to + R;
                } else {
                    a.Description =
                        name + " Transfer " + std::to_string(r.Param4) + " " + T + " to " + to + R;
                }
            } else if (c == "LINK") {
                keep(false, false, false, false, true);
                a.Text.clear();
                a.Description =
                    r.Param5 == r.OwnerID ? name + " Cancel Link" : name + " Link To " + systemName(r.Param5);
            } else if (c == "SNOTE") {
                keep(false, false, false, true, false);
                a.Description = "Note: " + T;
            } else if (c == "TRADE") {
                keep(false, false, false, true, true);
                const size_t plus = T.find('+');
                const std::string offered = T.substr(0, plus);
                const std::string wanted = plus == std::string::npos ? std::string() : T.substr(plus + 1);
                a.Description = "Trade " + std::to_string(r.Param4) + " " + offered + " for " + wanted;
            } else if (c == "SWAIT") {
                keep(false, false, false, true, false);
                a.Text.clear();
                a.Description = "Wait Until Hour: " + std::to_string(r.Param4);
            }
            break;
        }
        case okUnit: {
            const TLoc3D* unit = g.Map.FindUnitObj(r.OwnerID);
            const std::string label = unit ? unit->Text : std::string();
            if (c == "NAME") {
                a.Description = "Rename Ship \"" + label + "\" to \"" + T + "\"";
            } else if (c == "BLDMD") {
                a.Description = "Build " + T + " Module";
            } else if (c == "PSTUR") {
                keep(false, false, false, false, true);
                a.Text.clear();
                a.Description = "Posture changed to " + PostureWord(r.Param5);
            } else if (c == "MOVE" || c == "JUMP") {
                const bool move = c == "MOVE";
                keep(true, true, true, move, true);
                a.Text.clear();
                if (move && r.Param5 < 1) a.Param5 = 0;
                const std::string target = r.Param5 < 1 ? g.Map.LocLabel(r.Param1, r.Param2, r.Param3)
                                                        : "intercept " + unitName(r.Param5);
                a.Description =
                    label + (move ? " Moving speed " + std::to_string(r.Param4) + " to " : " Jumping to ") +
                    target;
            } else if (c == "LOAD" || c == "UNLD") {
                const bool load = c == "LOAD";
                keep(false, false, false, true, true);
                a.Param2 = r.Param2 == 1 ? 1 : 0;
                if (r.Param5 < 1) a.Param5 = 0;
                a.Description = label + (load ? " Loading" : " Unloading") +
                                (r.Param2 == 1 ? " all except" : "") + " " + std::to_string(r.Param4) + " " +
                                T;
                if (r.Param5 >= 1) a.Description += (load ? " from " : " to ") + unitName(r.Param5);
            } else if (c == "PROBE") {
                const std::string at = CoordText(r.Param1, r.Param2, r.Param3);
                switch (ProbeKind(T, r.Param4)) {
                    case TPointType::ptSensorBuoy:
                        keep(true, true, true, true, false);
                        a.Description = label + " Deploying Sensor Buoy at " + at;
                        break;
                    case TPointType::ptMinefield:
                        keep(true, true, true, false, false);
                        a.Description = label + " Deploying Minefield at " + at;
                        break;
                    default:
                        keep(true, true, true, false, false);
                        a.Text = "Probe";
                        a.Description = label + " Firing Probe at " + at;
                        break;
                }
            } else if (c == "UNOTE") {
                a.Description = "Note: " + T;
            } else if (c == "SDEST") {
                a.Text.clear();
                a.Description = "SELF DESTRUCT! Goodbye Cruel World...";
            } else if (c == "UWAIT") {
                keep(false, false, false, true, false);
                a.Text.clear();
                a.Description = "Wait Until Hour: " + std::to_string(r.Param4);
            } else if (c == "PRVTR") {
                a.Text.clear();
                a.Param4 = r.Param4 != 0 ? 1 : 0;
                a.Description =
                    r.Param4 != 0 ? "Convert Ship to Privateer" : "Convert Privateer to Normal Ship";
            }
            break;
        }
        case okLeader: {
            const std::string name = g.GetLeaderField(r.OwnerID, lfName);
            const bool atSystem = AtPlace(r.Param1, r.Param2, r.Param3);
            if (c == "NAME") {
                a.Description = "Rename Leader " + name + " to " + T;
            } else if (c == "RPTTO") {
                a.Text.clear();
                const bool held = ToInt(g.GetLeaderField(r.OwnerID, lfOwner)) !=
                                  ToInt(g.GetLeaderField(r.OwnerID, lfReportTo));
                const std::string W = held ? " Release To" : " Report To";
                keep(atSystem, atSystem, atSystem, false, true);
                a.Description = atSystem ? name + W + " System " + systemName(r.Param5)
                                         : name + W + " Unit " + unitName(r.Param5);
            } else if (c == "TRAIN") {
                a.Description = "Learn " + T + " Skill for " + name;
            } else if (c == "MISSN") {
                keep(true, true, true, false, true);
                a.Description = atSystem ? "Mission: " + T + " - " + systemName(r.Param5)
                                         : "Mission: " + T + " - Ship \"" + unitName(r.Param5) + "\"";
            } else if (c == "LNOTE") {
                a.Description = "Note: " + T;
            } else if (c == "LWAIT") {
                keep(false, false, false, true, false);
                a.Text.clear();
                a.Description = "Wait Until Hour: " + std::to_string(r.Param4);
            }
            break;
        }
        case okEmpire: {
            const std::string player = g.GetPlayerField(r.Param5, pfEmpireName);
            if (c == "NAME") {
                a.Description = "Rename Empire to " + T;
            } else if (c == "CHNG") {
                keep(false, false, false, false, true);
                a.Text.clear();
                const TLoc3D* s = g.Map.FindSystemObj(r.Param5);
                a.Description = "Move Capital to " + (s ? s->Text : std::string());
            } else if (c == "DESCR") {
                a.Description = "Update Empire Manifesto";
            } else if (c == "MESAG") {
                keep(false, false, false, false, true);
                bool longer = false;
                std::string M = Utf8Left(T, 50, longer);
                if (longer) M += "...";
                if (r.Param5 == 0) {
                    a.Description = "Message to All Players: \"" + M + "\"";
                } else if (!player.empty()) {
                    a.Description = "Message to " + player + ": \"" + M + "\"";
                } else {
                    a.Description = "Message to Player #" + std::to_string(r.Param5) + ": \"" + M + "\"";
                }
            } else if (c == "PEACE" || c == "BREAK") {
                keep(false, false, false, false, true);
                a.Text.clear();
                a.Description = (c == "PEACE" ? "Propose Treaty with " : "Break Treaty with ") + player;
            } else if (c == "REPLY") {
                keep(false, false, false, true, true);
                a.Text.clear();
                switch (r.Param4) {
                    case 1:
                        a.Description = "Accept Treaty with " + player;
                        break;
                    case 2:
                        a.Description = "Reject Treaty with " + player;
                        break;
                    case 4:
                        a.Description = "Peace Treaty Proposed By " + player;
                        break;
                    default:
                        a.Param4 = 3;
                        a.Description = "Send No Treaty Reply to " + player;
                        break;
                }
            } else if (c == "GIFT") {
                keep(false, false, false, true, true);
                a.Description = "Send Gift of " + std::to_string(r.Param4) + " " + T + " to " + player;
            } else if (c == "PNOTE") {
                a.Description = "Note: " + T;
            } else if (c == "TECH") {
                keep(false, false, false, true, false);
                a.Text.clear();
                a.Description = "Invest " + std::to_string(r.Param4) + " Credits in Technology Research";
            }
            break;
        }
    }
    return a;
}

OrderResult GiveOrder(GameState& g, const OrderRequest& r, const TripInputs& trip) {
    return Give(g, r, trip, nullptr);
}

OrderResult GiveOrderWhileReading(GameState& g, const OrderRequest& r, const TripInputs& trip,
                                  OrderReadContext& ctx) {
    return Give(g, r, trip, &ctx);
}

void RemoveOrderEffects(GameState& g, const std::string& line) {
    const std::string_view c = FieldView(line, ofCode);
    const int32_t sid = IntField(line, ofSystemID), uid = IntField(line, ofUnitID);
    const int32_t p1 = IntField(line, ofParam1), p2 = IntField(line, ofParam2), p3 = IntField(line, ofParam3);
    const int32_t p4 = IntField(line, ofParam4), p5 = IntField(line, ofParam5);
    if (sid >= 1) {
        const TLoc3D* sys = g.Map.FindSystemObj(sid);
        if (!sys) return;
        if (c == "SNOTE" && p4 > 0) {
            g.Map.DeleteSpecificMarker(sys->X, sys->Y, sys->Z, GetField(line, ofText));
        } else if (c == "XFER" || c == "LINK") {
            const TLoc3D* dest = g.Map.FindSystemObj(p5);
            if (!dest) return;
            const TLineType type = c == "LINK" ? TLineType::LinkLine
                                   : p1 == 1   ? TLineType::XFerLineRecur
                                               : TLineType::XFerLine;
            g.Map.DeleteSpecificLine(type, sid, dest->X, dest->Y, dest->Z);
        }
    } else if (uid >= 1) {
        if (c == "MOVE" || c == "JUMP") {
            RebuildUnitLines(g, uid);
        } else if (c == "PROBE") {
            g.Map.DeleteSpecificPoint(ProbeKind(GetField(line, ofText), p4), p1, p2, p3);
        }
    }
}

OrderArgs OrderArgsOfLine(std::string_view line) {
    OrderArgs a;
    const int32_t uid = IntField(line, ofUnitID), sid = IntField(line, ofSystemID), lid = IntField(line, ofLeaderID);
    a.Kind = uid >= 1 ? okUnit : sid >= 1 ? okSystem : lid >= 1 ? okLeader : okEmpire;
    a.OwnerID = uid >= 1 ? uid : sid >= 1 ? sid : lid >= 1 ? lid : 0;
    a.Code = std::string(FieldView(line, ofCode));
    a.Param1 = IntField(line, ofParam1), a.Param2 = IntField(line, ofParam2), a.Param3 = IntField(line, ofParam3);
    a.Param4 = IntField(line, ofParam4), a.Param5 = IntField(line, ofParam5);
    a.Text = GetField(line, ofText);
    a.Description = GetField(line, ofDescription);
    return a;
}

void RestoreOrderEffects(GameState& g, const std::string& line) { AddMapEffects(g, OrderArgsOfLine(line), nullptr); }

void RebuildUnitLines(GameState& g, int32_t UID) {
    g.Map.DeleteLinesOf(TLineType::MoveLine, UID);
    g.Map.DeleteLinesOf(TLineType::JumpLine, UID);
    const TLoc3D* unit = g.Map.FindUnitObj(UID);
    if (!unit) return;
    TripWalk walk(Place3{unit->X, unit->Y, unit->Z}, FuelRules::ForType(g.UnitTypeName(UID)));
    for (const std::string& line : g.OrderList) {
        if (IntField(line, ofUnitID) != UID) continue;
        const std::string_view c = FieldView(line, ofCode);
        if (c != "MOVE" && c != "JUMP") continue;
        const Place3 from = walk.At();
        const int32_t x = IntField(line, ofParam1), y = IntField(line, ofParam2),
                      z = IntField(line, ofParam3);
        // The leg's values as they were when the order was given: before the walk takes it.
        const TripValues trip = walk.Finish(LegInputs(c == "JUMP", IntField(line, ofParam4), x, y, z));
        walk.Step(line);
        (c == "MOVE" ? SetMoveLinesBetween : SetJumpLinesBetween)(g.Map, from[0], from[1], from[2], x, y, z,
                                                                   UID, trip);
    }
}

}  // namespace ov
