/*
 * Turns the window models' views into ordered JSON and runs the ovturn window commands.
 * IsWindowCommand recognises a command, and WindowCommandOptionsValid checks the shape of its
 * arguments. RunWindowCommand then selects the named leader, unit or system on the GameState,
 * builds the matching model and prints its JSON; for trade it prints two estimate lines instead.
 * Selection changes g before the model is built, so each model reads the object just selected.
 */
#include "WindowCommands.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "game/Colors.h"
#include "game/Fields.h"
#include "orders/OrderLine.h"

namespace ov {

using Json = nlohmann::ordered_json;

namespace {

// "#RRGGBB" of a colour kept as 0xBBGGRR.
std::string ColorText(TColor c) {
    // Eight bytes hold '#', six hex digits and the terminator; red 255, green 128 and blue 0 give
    // "#FF8000".
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(c), GreenOf(c), BlueOf(c));
    return text;
}

// A label with its colour and hint.
Json LabelJson(const LabelView& l) {
    return Json{{"text", l.Text}, {"color", ColorText(l.Color)}, {"hint", l.Hint}};
}

// The buttons of a window (SystemCommands, UnitCommands): name -> enabled.
template <typename Commands>
Json CommandsJson(const Commands& c) {
    // Each name that ForEach visits becomes a key; a name visited twice keeps its last value.
    Json j = Json::object();
    c.ForEach([&j](const char* name, bool on) { j[name] = on; });
    return j;
}

// Only the text of the details label is written, not its colour or hint.
Json TrainingJson(const TrainingPage& t) {
    return Json{{"enabled", t.Enabled},
                {"min", t.Min},
                {"max", t.Max},
                {"position", t.Position},
                {"details", t.Details.Text}};
}

// The UID argument: the unit it names, selected; false when it is not on the map.
bool SelectUnitArg(GameState& g, const std::string& uid, std::ostream& err) {
    // On failure the message goes to err and the caller returns exit code 1.
    if (g.SelectUnit(ToInt(uid))) return true;
    err << "ovturn: unit " << uid << " is not on the map\n";
    return false;
}

// The SID argument: the system it names, selected; false when it is not on the map.
bool SelectSystemArg(GameState& g, const std::string& sid, std::ostream& err) {
    if (g.SelectSystem(ToInt(sid))) return true;
    err << "ovturn: system " << sid << " is not on the map\n";
    return false;
}

}  // namespace

// v.Commodities and v.Facilities are indexed in the same order as SystemCommodityRows and
// SystemFacilityRows, whose labels become the keys. Training(false) fills the colonists key and
// Training(true) the soldiers key.
Json SystemWindowJson(const SystemWindowModel& model, const SystemWindowView& v) {
    Json j;
    j["Caption"] = v.Caption;
    j["Status"] = v.Status;
    j["Own"] = v.Own;
    j["lblSysPop"] = v.lblSysPop;
    j["lblSysIronOre"] = v.lblSysIronOre;
    j["lblSysTilium"] = v.lblSysTilium;
    j["lblSysAgro"] = v.lblSysAgro;
    const auto& commodities = SystemCommodityRows();
    for (size_t i = 0; i < commodities.size(); ++i) j[commodities[i].Label] = v.Commodities[i];
    const auto& facilities = SystemFacilityRows();
    for (size_t i = 0; i < facilities.size(); ++i) {
        j[facilities[i].Label] = LabelJson(v.Facilities[i]);
    }
    j["lblSystemNotes"] = v.lblSystemNotes;
    j["lblSystemMisc"] = v.lblSystemMisc;
    j["lstSystemOrders"] = v.lstSystemOrders;
    j["lstSystemResults"] = v.lstSystemResults;
    j["lstSystemLeaders"] = v.lstSystemLeaders;
    j["Commands"] = CommandsJson(v.Commands);
    j["TransportRange"] = model.TransportRange();
    j["TradeMaximum"] = model.TradeMaximum();
    j["TradeStart"] = model.TradeStart();
    j["sbTrainColonistsQty"] = TrainingJson(model.Training(false));
    j["sbTrainSoldiersQty"] = TrainingJson(model.Training(true));
    return j;
}

Json UnitWindowJson(const UnitWindowModel& model, const UnitWindowView& v, const GameState& g) {
    Json j;
    j["Caption"] = v.Caption;
    j["Status"] = v.Status;
    j["Own"] = v.Own;
    j["lblUnitType"] = v.lblUnitType;
    j["lblUnitLocation"] = v.lblUnitLocation;
    j["lblUnitCrew"] = LabelJson(v.lblUnitCrew);
    j["lblUnitPosture"] = v.lblUnitPosture;
    j["lblUnitModules"] = LabelJson(v.lblUnitModules);
    j["lblUnitFreeSpaces"] = v.lblUnitFreeSpaces;
    j["lblCargoSpace"] = v.lblCargoSpace;
    j["lblUnitStockpile"] = LabelJson(v.lblUnitStockpile);
    j["lblUnitLeaders"] = v.lblUnitLeaders;
    j["lblUnitNotes"] = v.lblUnitNotes;
    j["lblSystem"] = v.lblSystem;
    j["lblSystemStockpile"] = LabelJson(v.lblSystemStockpile);
    // Each item with, for the unit's own orders, the labels a click on it shows.
    Json orders = Json::array();
    for (size_t i = 0; i < v.lstUnitOrders.size(); ++i) {
        Json item{{"item", v.lstUnitOrders[i]}};
        // Only items whose parsed Kind is 2 get spend labels; model.Spend takes the item's
        // position in lstUnitOrders, so the list order must match the model's.
        if (ParseOrderItem(v.lstUnitOrders[i]).Kind == 2) {
            const SpendLabels s = model.Spend(static_cast<int>(i));
            item["lblUnitSpendValues"] = s.lblUnitSpendValues;
            item["lblUnitSpendValuesTot"] = s.lblUnitSpendValuesTot;
        }
        orders.push_back(std::move(item));
    }
    j["lstUnitOrders"] = std::move(orders);
    // The cumulative hours the strip draws, one entry per order (the first 100).
    const UnitTimelineData& t = g.UnitTimeline;
    Json timeline = Json::array();
    // Index 0 is never written. With Count 3, Hours[1] to Hours[3] are output; a Count of 0 or
    // below gives an empty array.
    for (int i = 1; i <= std::min(t.Count, UnitTimelineData::kEntries); ++i)
        timeline.push_back(t.Hours[static_cast<size_t>(i)]);
    j["imgTimeline"] = std::move(timeline);
    j["lstUnitResults"] = v.lstUnitResults;
    j["lstUnitLeaders"] = v.lstUnitLeaders;
    j["Commands"] = CommandsJson(v.Commands);
    const SpeedRange speed = model.Speed();
    j["sbSpeed"] = Json{{"min", speed.Min}, {"max", speed.Max}, {"position", speed.Position}};
    const PrivateerPage p = model.Privateer();
    j["Privateer"] =
        Json{{"convert", p.Convert}, {"caption", p.Caption}, {"cost", p.CostText}, {"ok", p.OkEnabled}};
    return j;
}

Json LeaderWindowJson(const LeaderWindowModel& model, const LeaderWindowView& v) {
    Json j;
    j["Caption"] = v.Caption;
    j["Status"] = v.Status;
    j["Own"] = v.Own;
    j["Captured"] = v.Captured;
    j["lblLeaderLoc"] = v.lblLeaderLoc;
    j["lblLeaderPlr"] = v.lblLeaderPlr;
    j["lblLeaderHealth"] = v.lblLeaderHealth;
    j["lblLeaderSkills"] = v.lblLeaderSkills;
    j["lblLeaderNotes"] = v.lblLeaderNotes;
    j["lstLeaderOrders"] = v.lstLeaderOrders;
    j["lstLeaderResults"] = v.lstLeaderResults;
    j["Commands"] = CommandsJson(v.Commands);
    j["btnLeaderReportToHint"] = v.ReportToHint;
    j["NumUnivsHere"] = v.NumUnivsHere;
    // The Train page: the skill it starts at and the cost label once a skill is chosen.
    j["cbSkillTypes"] = model.TrainPreselect();
    j["lblSkillCost"] = model.TrainingCostText();
    return j;
}

Json PlayerWindowJson(const PlayerWindowModel& model, const GameState& g) {
    // Unlike the other windows, this one's view is built here from the model rather than passed
    // in.
    const PlayerWindowView v = model.View();
    Json j;
    j["Caption"] = v.Caption;
    j["lblPlayerName"] = v.lblPlayerName;
    j["lblPlayerEmail"] = v.lblPlayerEmail;
    j["lblPlayerTech"] = v.lblPlayerTech;
    j["mmoEmpireManifesto"] = v.mmoEmpireManifesto;
    const auto& rows = PlayerRatingRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const RatingRow& r = v.Ratings[i];
        j[rows[i].Label] = Json{{"text", r.Text}, {"color", ColorText(r.Color)}};
        j[rows[i].Bar] = r.Position;
    }
    j["lstPlayerOrders"] = v.lstPlayerOrders;
    j["lstPlayerResults"] = v.lstPlayerResults;
    j["lstPlayerMessages"] = v.lstPlayerMessages;
    j["lstPlayerRelations"] = v.lstPlayerRelations;
    j["Commands"] = CommandsJson(v.Commands);
    // Only cbPlayerNames passes true to PlayerChoices; both treaty boxes pass false.
    j["cbPlayerNames"] = PlayerWindowModel::PlayerChoices(g.Lists.cbPlayerNames, true);
    j["cbProposeTreatyPlayers"] = PlayerWindowModel::PlayerChoices(g.Lists.cbProposeTreatyPlayers, false);
    j["cbBreakTreatyPlayers"] = PlayerWindowModel::PlayerChoices(g.Lists.cbBreakTreatyPlayers, false);
    const PlayerChartView chart = model.Chart();
    Json series = Json::array();
    for (const ChartSeries& s : chart.Series) {
        Json points = Json::array();
        for (const ChartPoint& p : s.Points)
            points.push_back(Json{{"label", chart.Labels[static_cast<size_t>(p.X)]}, {"value", p.Value}});
        series.push_back(Json{{"name", "Series" + std::to_string(s.Number)},
                              {"title", s.Title},
                              {"color", ColorText(s.Color)},
                              {"penWidth", s.PenWidth},
                              {"points", std::move(points)}});
    }
    j["VPChart"] = Json{{"labels", chart.Labels}, {"series", std::move(series)}};
    return j;
}

// Matches the whole command string exactly, so a two-word command arrives as one string such as
// "show system".
bool IsWindowCommand(const std::string& cmd) {
    return cmd == "show system" || cmd == "show unit" || cmd == "show leader" || cmd == "show player" ||
           cmd == "trade";
}

// Options are the arguments after FILE. "show player" takes only "--json"; the other show commands
// take an integer ID and then "--json". Anything else is checked as trade: four arguments with SID
// and QTY integers, while OFFERED and DESIRED are checked later against the trade lists. Callers
// must test IsWindowCommand first, since an unknown command falls through to the trade check.
bool WindowCommandOptionsValid(const std::string& cmd, const std::vector<std::string>& options) {
    if (cmd == "show player") return options.size() == 1 && options[0] == "--json";
    if (cmd == "show system" || cmd == "show unit" || cmd == "show leader")
        return options.size() == 2 && IsInt(options[0]) && options[1] == "--json";
    // trade: SID OFFERED QTY DESIRED
    return options.size() == 4 && IsInt(options[0]) && IsInt(options[2]);
}

// The options are indexed without bounds checks, so WindowCommandOptionsValid must have accepted
// them. An incomplete load prints the loader's messages and returns 1 before any option is read.
int RunWindowCommand(const std::string& cmd, const std::vector<std::string>& options, GameState& g,
                     const LoadResult& r, std::ostream& out, std::ostream& err) {
    if (!r.Complete) {
        for (const auto& m : r.Messages) err << m << "\n";
        return 1;
    }
    if (cmd == "show leader") {
        const int32_t lid = ToInt(options[0]);
        // Ids of 0 or below are rejected before the lookup, and a negative Find means the leader
        // is not in the turn.
        if (lid <= 0 || g.LeaderList.Find(lid) < 0) {
            err << "ovturn: leader " << options[0] << " is not in the turn\n";
            return 1;
        }
        g.SelectLeader(lid);
        LeaderWindowModel model(g);
        const LeaderWindowView view = model.View();
        // Uses a one-space indent and leaves non-ASCII unescaped; invalid UTF-8 is replaced
        // instead of making dump throw.
        out << LeaderWindowJson(model, view).dump(1, ' ', false, Json::error_handler_t::replace) << "\n";
        return 0;
    }
    if (cmd == "show player") {
        const PlayerWindowModel model(g);
        out << PlayerWindowJson(model, g).dump(1, ' ', false, Json::error_handler_t::replace) << "\n";
        return 0;
    }
    if (cmd == "show unit") {
        if (!SelectUnitArg(g, options[0], err)) return 1;
        UnitWindowModel model(g);
        const UnitWindowView view = model.View();
        out << UnitWindowJson(model, view, g).dump(1, ' ', false, Json::error_handler_t::replace) << "\n";
        return 0;
    }
    // Only "show system" and trade reach this point, and both need the system selected before the
    // model is built.
    if (!SelectSystemArg(g, options[0], err)) return 1;
    SystemWindowModel model(g);
    if (cmd == "show system") {
        out << SystemWindowJson(model, model.View()).dump(1, ' ', false, Json::error_handler_t::replace)
            << "\n";
        return 0;
    }
    const int32_t quantity = ToInt(options[2]);
    // The offered name is checked against the outgoing list and the desired name against the
    // incoming list. The first name missing from its list is reported and the command returns 1.
    for (const auto& [name, choices] : {std::pair{options[1], &g.Lists.cbTradeCommodityTypeOut},
                                        std::pair{options[3], &g.Lists.cbTradeCommodityTypeIn}}) {
        if (std::find(choices->begin(), choices->end(), name) == choices->end()) {
            err << "ovturn: \"" << name << "\" is not a commodity the trade page offers\n";
            return 1;
        }
    }
    // With TradeMaximum 50, a quantity of 60 is rejected. When TradeMaximum is below 1, every
    // quantity is rejected.
    if (quantity < 1 || quantity > model.TradeMaximum()) {
        err << "ovturn: the quantity must be from 1 to " << model.TradeMaximum() << "\n";
        return 1;
    }
    // Prints two lines: the estimate itself, then its text form, both for the same arguments.
    out << model.TradeEstimate(quantity, options[1], options[3]) << "\n"
        << model.TradeEstimateText(quantity, options[1], options[3]) << "\n";
    return 0;
}

}  // namespace ov
