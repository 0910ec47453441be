/*
 * Gives an order request the way a player would give it through a window. It picks the system,
 * unit, leader or player window model by the request's kind, selects the owner, opens the page for
 * the order code and checks the request's text and numbers against what that page offers. It then
 * picks any destination on the map and presses the page's OK. Each check that fails returns a
 * refusal with a readable message instead of an order. GiveScriptedOrder first asks
 * CanModifyOrders, so nothing is tried when orders cannot be changed. Empire codes that have no
 * player window page go straight to GiveOrder.
 */
#include "models/ScriptedOrders.h"

#include <algorithm>

#include "game/Fields.h"
#include "models/LeaderWindowModel.h"
#include "models/PlayerWindowModel.h"
#include "models/UnitWindowModel.h"
#include "starmap/MapPicking.h"

namespace ov {

namespace {

// The result of every failed check, carrying why as its message text.
PageResult Refused(std::string why) {
    return PageResult{false, std::move(why), false, false};
}

// An OK that added nothing without a word (an empty choice) still says so.
PageResult Said(PageResult r) {
    // A result that already carries a message, or that added the order, is passed on unchanged.
    if (!r.Added && r.Message.empty()) r.Message = "The order was not added.";
    return r;
}

// Needs an exact, case-sensitive match with one item of the choice box.
bool Offers(const std::vector<std::string>& choices, const std::string& name) {
    return std::find(choices.begin(), choices.end(), name) != choices.end();
}

std::string NotOffered(const std::string& name, const char* what) {
    // Gives, for example, "\"Ore\" is not among the commodities the window offers.".
    return "\"" + name + "\" is not among the " + what + " the window offers.";
}

std::string OutOfRange(const char* what, int64_t lo, int64_t hi) {
    return std::string("The ") + what + " must be from " + std::to_string(lo) + " to " + std::to_string(hi) +
           ".";
}

// The item of a player choice list ("number|shown text") for player p; empty when none.
std::string PlayerItem(const std::vector<std::string>& items, int32_t p) {
    // Matches p against the number before the first "|", so item "3|Name" is found for player 3.
    // The first match wins.
    for (const std::string& item : items)
        if (IntField(item, 1) == p) return item;
    return {};
}

// Picks on the map what a page waits for: a unit (kind 2) or a system (kind 1).
bool Pick(GameState& g, int kind, int32_t id) {
    // Ids below 1 are refused without touching the map picking; otherwise DestPicked decides.
    return id >= 1 && DestPicked(g, kind, id);
}

// The system at a place of the map, 0 when none.
int32_t SystemAt(const GameState& g, int32_t x, int32_t y, int32_t z) {
    // Points whose type is ptNone are skipped, and the first system at the coordinates is used.
    for (const auto& s : g.Map.FSystems)
        if (s->PointType != TPointType::ptNone && s->X == x && s->Y == y && s->Z == z) return s->ID;
    return 0;
}

PageResult SystemOrder(GameState& g, const OrderRequest& r) {
    // The system is selected first because the model works on the selected system. Each branch
    // then opens its page and refuses when the window does not offer that page.
    if (r.OwnerID < 1 || !g.SelectSystem(r.OwnerID))
        return Refused("The order was not added: system " + std::to_string(r.OwnerID) +
                       " is not on the map.");
    SystemWindowModel m(g);
    const std::string& c = r.Code;
    const OrderCode code = ParseOrderCode(c);
    auto open = [&m](SystemPage page) { return m.OpenPage(page); };
    const std::string cannot = "The system window gives no \"" + c + "\" order for this system.";
    if (code == OrderCode::Name)
        return open(SystemPage::NameSystem) ? Said(m.NameOk(r.Text)) : Refused(cannot);
    if (code == OrderCode::Bldfc || code == OrderCode::Salfc) {
        if (!open(code == OrderCode::Bldfc ? SystemPage::BuildFacility : SystemPage::SalvageFacility))
            return Refused(cannot);
        if (!Offers(g.Lists.cbFacilityTypes, r.Text)) return Refused(NotOffered(r.Text, "facility types"));
        return Said(m.FacilityOk(r.Text));
    }
    if (code == OrderCode::Bldun) {
        if (!open(SystemPage::BuildUnit)) return Refused(cannot);
        if (!Offers(g.Lists.cbUnitTypes, r.Text)) return Refused(NotOffered(r.Text, "unit types"));
        return Said(m.UnitOk(r.Text));
    }
    if (code == OrderCode::Trcol || code == OrderCode::Trsol) {
        const bool soldiers = code == OrderCode::Trsol;
        if (!open(soldiers ? SystemPage::TrainSoldiers : SystemPage::TrainColonists)) return Refused(cannot);
        const TrainingPage t = m.Training(soldiers);
        if (!t.Enabled) return Refused(t.Details.Text);
        // kAllAmount is the bar at its maximum.
        const int32_t position = r.Param4 == kAllAmount ? t.Max : r.Param4;
        // The lower bound is at least 1 even when the page allows 0. With Min 0 and Max 40, the
        // position must be 1..40, and kAllAmount becomes 40.
        if (position < std::max(1, t.Min) || position > t.Max)
            return Refused(OutOfRange("number to train", std::max(1, t.Min), t.Max));
        return Said(m.TrainingOk(soldiers, position, r.Param1 == 1));
    }
    if (code == OrderCode::Xfer) {
        if (!open(SystemPage::Transport)) return Refused(cannot);
        // The destination is picked after the Transport page is open, so its status is checked
        // against that page.
        if (!Pick(g, 1, r.Param5))
            return Refused("The order was not added: destination system " + std::to_string(r.Param5) +
                           " is not on the map.");
        if (const std::string why = m.DestinationStatus(); !why.empty()) return Refused(why);
        if (!Offers(g.Lists.cbTransportCommodityType, r.Text))
            return Refused(NotOffered(r.Text, "commodities"));
        if (r.Param4 < 1 || r.Param4 > kAllAmount) return Refused(OutOfRange("quantity", 1, kAllAmount));
        return Said(m.TransportOk(r.Param4, r.Text, r.Param2 == 1, r.Param1 == 1));
    }
    if (code == OrderCode::Trade) {
        if (!open(SystemPage::Trade)) return Refused(cannot);
        // The text is "offered+desired": "Ore+Food" gives "Ore" and "Food". Without a "+", desired
        // is empty and must then be an item of the receive box.
        const size_t plus = r.Text.find('+');
        const std::string offered = r.Text.substr(0, plus);
        const std::string desired = plus == std::string::npos ? std::string() : r.Text.substr(plus + 1);
        if (!Offers(g.Lists.cbTradeCommodityTypeOut, offered))
            return Refused(NotOffered(offered, "commodities to offer"));
        if (!Offers(g.Lists.cbTradeCommodityTypeIn, desired))
            return Refused(NotOffered(desired, "commodities to receive"));
        // The upper bound comes from the page (TradeMaximum), not from kAllAmount.
        if (r.Param4 < 1 || r.Param4 > m.TradeMaximum())
            return Refused(OutOfRange("quantity", 1, m.TradeMaximum()));
        return Said(m.TradeOk(r.Param4, offered, desired));
    }
    if (code == OrderCode::Snote) {
        if (!open(SystemPage::SystemNote)) return Refused(cannot);
        // The note text is cleaned as the window's memo would clean it, and any Param4 above 0
        // sets the page's flag.
        return Said(m.NoteOk(CleanTypedText(r.Text, false).Text, r.Param4 > 0));
    }
    if (code == OrderCode::Swait) {
        if (!open(SystemPage::SystemWait)) return Refused(cannot);
        // The wait is limited to 0..100 hours, matching the unit and leader wait checks below.
        if (r.Param4 < 0 || r.Param4 > 100) return Refused(OutOfRange("hour", 0, 100));
        return Said(m.WaitOk(r.Param4));
    }
    if (code == OrderCode::Link) {
        if (!open(SystemPage::LinkSystems)) return Refused(cannot);
        if (!Pick(g, 1, r.Param5))
            return Refused("The order was not added: system to link to " + std::to_string(r.Param5) +
                           " is not on the map.");
        return Said(m.LinkOk());
    }
    return Refused("The order was not added: \"" + c + "\" is not a system order.");
}

PageResult UnitOrder(GameState& g, const OrderRequest& r) {
    // The unit is selected first so that UnitWindowModel works on it.
    if (r.OwnerID < 1 || !g.SelectUnit(r.OwnerID))
        return Refused("The order was not added: unit " + std::to_string(r.OwnerID) + " is not on the map.");
    UnitWindowModel m(g);
    const std::string& c = r.Code;
    const OrderCode code = ParseOrderCode(c);
    const std::string cannot = "The unit window gives no \"" + c + "\" order for this unit.";
    auto open = [&m](UnitPage page) { return m.OpenPage(page); };
    // Move and jump: a ship to intercept, else the system at the place.
    auto pickDestination = [&]() -> std::string {
        const bool picked =
            r.Param5 >= 1 ? Pick(g, 2, r.Param5) : Pick(g, 1, SystemAt(g, r.Param1, r.Param2, r.Param3));
        if (picked) return m.DestinationStatus();
        return r.Param5 >= 1 ? "Unit " + std::to_string(r.Param5) + " is not on the map."
                             : "No system is at " + CoordText(r.Param1, r.Param2, r.Param3) + ".";
    };
    if (code == OrderCode::Name) return open(UnitPage::NameUnit) ? Said(m.NameOk(r.Text)) : Refused(cannot);
    if (code == OrderCode::Move || code == OrderCode::Jump) {
        const bool move = code == OrderCode::Move;
        if (!open(move ? UnitPage::MoveUnit : UnitPage::JumpUnit)) return Refused(cannot);
        if (move) {
            // The speed is checked against the page's range and set before the destination is
            // picked.
            const SpeedRange s = m.Speed();
            if (r.Param4 < s.Min || r.Param4 > s.Max) return Refused(OutOfRange("speed", s.Min, s.Max));
            m.SetSpeed(r.Param4);
        }
        if (const std::string why = pickDestination(); !why.empty()) return Refused(why);
        return Said(move ? m.MoveOk() : m.JumpOk());
    }
    if (code == OrderCode::Bldmd) {
        if (!open(UnitPage::BuildModule)) return Refused(cannot);
        if (!Offers(g.Lists.cbModuleTypes, r.Text)) return Refused(NotOffered(r.Text, "module types"));
        return Said(m.BuildModuleOk(r.Text));
    }
    if (code == OrderCode::Prvtr) {
        if (!open(UnitPage::Privateer)) return Refused(cannot);
        // Param4 other than 0 asks for a conversion. The request is refused when it does not agree
        // with what the page's Privateer state would do.
        if (m.Privateer().Convert != (r.Param4 != 0))
            return Refused(r.Param4 != 0 ? "The ship is a privateer already."
                                         : "The ship is not a privateer.");
        return Said(m.PrivateerOk());
    }
    if (code == OrderCode::Load || code == OrderCode::Unld) {
        const bool load = code == OrderCode::Load;
        if (!open(load ? UnitPage::Load : UnitPage::Unload)) return Refused(cannot);
        if (!Offers(load ? g.Lists.cbLoadCommodity : g.Lists.cbUnloadCommodity, r.Text))
            return Refused(NotOffered(r.Text, "commodities"));
        if (r.Param4 < 1 || r.Param4 > kAllAmount) return Refused(OutOfRange("quantity", 1, kAllAmount));
        if (r.Param5 >= 1 && !Pick(g, 2, r.Param5))
            return Refused("Unit " + std::to_string(r.Param5) + " is not on the map.");
        return Said(m.LoadOk(r.Param4, r.Text, r.Param2 == 1));
    }
    if (code == OrderCode::Pstur) {
        if (!open(UnitPage::ChangePosture)) return Refused(cannot);
        // The request counts postures 1 to 3, and the page takes them as 0 to 2.
        if (r.Param5 < 1 || r.Param5 > 3) return Refused(OutOfRange("posture", 1, 3));
        return Said(m.PostureOk(r.Param5 - 1));
    }
    if (code == OrderCode::Probe) {
        if (!open(UnitPage::DetailedScan)) return Refused(cannot);
        // Any text other than the three names is turned down on the next line, before the choice
        // is used.
        const ProbeChoice choice = r.Text == "Sensor Buoy" ? ProbeChoice::SensorBuoy
                                   : r.Text == "Minefield" ? ProbeChoice::Minefield
                                                           : ProbeChoice::Probe;
        if (r.Text != "Probe" && r.Text != "Sensor Buoy" && r.Text != "Minefield")
            return Refused(NotOffered(r.Text, "things to deploy (Probe, Sensor Buoy, Minefield)"));
        // The page may reject the choice at the current tech level.
        if (!m.SetProbeChoice(choice))
            return Refused("\"" + r.Text + "\" cannot be deployed at this tech level.");
        // The probe is aimed at the place given by Param1..Param3.
        m.AimProbeAt(Place3{r.Param1, r.Param2, r.Param3});
        return Said(m.ProbeOk());
    }
    if (code == OrderCode::Sdest)
        return open(UnitPage::SelfDestruct) ? Said(m.SelfDestructOk()) : Refused(cannot);
    if (code == OrderCode::Unote) return open(UnitPage::UnitNote) ? Said(m.NoteOk(r.Text)) : Refused(cannot);
    if (code == OrderCode::Uwait) {
        if (!open(UnitPage::UnitWait)) return Refused(cannot);
        if (r.Param4 < 0 || r.Param4 > 100) return Refused(OutOfRange("hour", 0, 100));
        return Said(m.WaitOk(r.Param4));
    }
    return Refused("The order was not added: \"" + c + "\" is not a unit order.");
}

PageResult LeaderOrder(GameState& g, const OrderRequest& r) {
    // The leader must be in the turn and selected before the model is made.
    if (r.OwnerID < 1 || !g.SelectLeader(r.OwnerID))
        return Refused("The order was not added: leader " + std::to_string(r.OwnerID) +
                       " is not in the turn.");
    LeaderWindowModel m(g);
    const std::string& c = r.Code;
    const OrderCode code = ParseOrderCode(c);
    const std::string cannot = "The leader window gives no \"" + c + "\" order for this leader.";
    auto open = [&m](LeaderPage page) { return m.OpenPage(page); };
    // Report To and Mission: a system when a place is given, else a unit.
    auto pickTarget = [&]() {
        // Any non-zero coordinate means the target is a system; all zero means the target is a
        // unit. In both cases the id is Param5.
        const bool system = r.Param1 != 0 || r.Param2 != 0 || r.Param3 != 0;
        return Pick(g, system ? 1 : 2, r.Param5);
    };
    const std::string noTarget = "Target " + std::to_string(r.Param5) + " is not on the map.";
    if (code == OrderCode::Name)
        return open(LeaderPage::NameLeader) ? Said(m.NameOk(r.Text)) : Refused(cannot);
    if (code == OrderCode::Rptto) {
        if (!open(LeaderPage::ReportTo)) return Refused(cannot);
        if (!pickTarget()) return Refused(noTarget);
        return Said(m.ReportToOk());
    }
    if (code == OrderCode::Train) {
        if (!open(LeaderPage::TrainLeader)) return Refused(cannot);
        if (!Offers(g.Lists.cbSkillTypes, r.Text)) return Refused(NotOffered(r.Text, "skills"));
        return Said(m.TrainOk(r.Text));
    }
    if (code == OrderCode::Missn) {
        if (!open(LeaderPage::Mission)) return Refused(cannot);
        if (!Offers(g.Lists.cbMissionTypes, r.Text)) return Refused(NotOffered(r.Text, "missions"));
        if (!pickTarget()) return Refused(noTarget);
        return Said(m.MissionOk(r.Text));
    }
    if (code == OrderCode::Lnote)
        return open(LeaderPage::LeaderNote) ? Said(m.NoteOk(r.Text)) : Refused(cannot);
    if (code == OrderCode::Lwait) {
        if (!open(LeaderPage::LeaderWait)) return Refused(cannot);
        if (r.Param4 < 0 || r.Param4 > 100) return Refused(OutOfRange("hour", 0, 100));
        return Said(m.WaitOk(r.Param4));
    }
    return Refused("The order was not added: \"" + c + "\" is not a leader order.");
}

PageResult EmpireOrder(GameState& g, const OrderRequest& r) {
    PlayerWindowModel m(g);
    const std::string& c = r.Code;
    const OrderCode code = ParseOrderCode(c);
    // The memo and edit texts are cleaned as the window cleans them before OK.
    const std::string typed = CleanTypedText(r.Text, false).Text;
    if (code == OrderCode::Name) {
        m.OpenPage(PlayerPage::NameEmpire);
        return Said(m.NameOk(typed));
    }
    if (code == OrderCode::Descr) {
        m.OpenPage(PlayerPage::EmpireManifesto);
        return Said(m.ManifestoOk(typed));
    }
    if (code == OrderCode::Mesag) {
        m.OpenPage(PlayerPage::SendMessage);
        // The recipient choices include "<All Player Empires>". Param5 is matched against the
        // number of each item, and no match is refused.
        const std::string item =
            PlayerItem(PlayerWindowModel::PlayerChoices(g.Lists.cbPlayerNames, true), r.Param5);
        if (item.empty()) return Refused("Choose who the message is for.");
        return Said(m.MessageOk(typed, item));
    }
    if (code == OrderCode::Peace || code == OrderCode::Break) {
        const bool propose = code == OrderCode::Peace;
        m.OpenPage(propose ? PlayerPage::ProposeTreaty : PlayerPage::BreakTreaty);
        // The propose and break pages each offer their own list of empires, without the "All"
        // entry.
        const std::string item =
            PlayerItem(PlayerWindowModel::PlayerChoices(
                           propose ? g.Lists.cbProposeTreatyPlayers : g.Lists.cbBreakTreatyPlayers, false),
                       r.Param5);
        if (item.empty()) return Refused("Choose an empire.");
        return Said(m.TreatyOk(item));
    }
    if (code == OrderCode::Tech) {
        m.OpenPage(PlayerPage::InvestInTech);
        // Credits below 1 are refused here; InvestOk checks the rest.
        if (r.Param4 < 1) return Refused("Choose the credits to invest.");
        return Said(m.InvestOk(r.Param4));
    }
    if (code == OrderCode::Chng) {
        m.OpenPage(PlayerPage::MoveCapital);
        // Picking must come after OpenPage(MoveCapital), which starts this window's pick session.
        // MoveCapitalOk only accepts a system picked in that session.
        if (!Pick(g, 1, r.Param5))
            return Refused("System " + std::to_string(r.Param5) + " is not on the map.");
        return Said(m.MoveCapitalOk());
    }
    // Not given on a page of the player window.
    return PageOrderResult(GiveOrder(g, r));
}

}  // namespace

PageResult GiveScriptedOrder(GameState& g, const OrderRequest& r) {
    // Fails before any window model is made or any selection changes when orders cannot be
    // modified.
    if (const OrderResult can = CanModifyOrders(g); !can.Done) return Refused(can.Message);
    switch (r.Kind) {
        case okSystem:
            return SystemOrder(g, r);
        case okUnit:
            return UnitOrder(g, r);
        case okLeader:
            return LeaderOrder(g, r);
        case okEmpire:
            return EmpireOrder(g, r);
    }
    // Reached only for a Kind outside the four handled ones.
    return Refused("The order was not added.");
}

}  // namespace ov
