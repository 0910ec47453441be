#include "WindowCommands.h"

#include <cstdio>
#include <ostream>

#include "game/Fields.h"
#include "starmap/Colors.h"

namespace ov {

using Json = nlohmann::ordered_json;

namespace {

// "#RRGGBB" of a colour kept as 0xBBGGRR.
std::string ColorText(TColor c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(c), GreenOf(c), BlueOf(c));
    return text;
}

Json CommandsJson(const SystemCommands& c) {
    Json j = Json::object();
    c.ForEach([&j](const char* name, bool on) { j[name] = on; });
    return j;
}

Json TrainingJson(const TrainingPage& t) {
    return Json{{"enabled", t.Enabled},
                {"min", t.Min},
                {"max", t.Max},
                {"position", t.Position},
                {"details", t.Details.Text}};
}

// The SID argument: the system it names, selected; false when it is not on the map.
bool SelectSystemArg(GameState& g, const std::string& sid, std::ostream& err) {
    if (g.SelectSystem(ToInt(sid))) return true;
    err << "ovturn: system " << sid << " is not on the map\n";
    return false;
}

}  // namespace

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
        const LabelView& l = v.Facilities[i];
        j[facilities[i].Label] = Json{{"text", l.Text}, {"color", ColorText(l.Color)}, {"hint", l.Hint}};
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

bool IsWindowCommand(const std::string& cmd) {
    return cmd == "show system" || cmd == "trade";
}

bool WindowCommandOptionsValid(const std::string& cmd, const std::vector<std::string>& options) {
    if (cmd == "show system") return options.size() == 2 && IsInt(options[0]) && options[1] == "--json";
    // trade: SID OFFERED QTY DESIRED
    return options.size() == 4 && IsInt(options[0]) && IsInt(options[2]);
}

int RunWindowCommand(const std::string& cmd, const std::vector<std::string>& options, GameState& g,
                     const LoadResult& r, std::ostream& out, std::ostream& err) {
    if (!r.Complete) {
        for (const auto& m : r.Messages) err << m << "\n";
        return 1;
    }
    if (!SelectSystemArg(g, options[0], err)) return 1;
    SystemWindowModel model(g);
    if (cmd == "show system") {
        out << SystemWindowJson(model, model.View()).dump(1, ' ', false, Json::error_handler_t::replace)
            << "\n";
        return 0;
    }
    const int32_t quantity = ToInt(options[2]);
    out << model.TradeEstimate(quantity, options[1], options[3]) << "\n"
        << model.TradeEstimateText(quantity, options[1], options[3]) << "\n";
    return 0;
}

}  // namespace ov
