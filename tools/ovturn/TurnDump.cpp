/*
 * Builds one ordered JSON object from a loaded GameState plus the messages the caller passes in.
 * The anonymous helpers each turn one part of the state into JSON: record lists, scene points and
 * lines, type ids, ledger entries, goods cells, combo lists and the player window's ratings and
 * chart. DumpState calls them in a fixed sequence, and ordered_json keeps insertion order, so the
 * keys always come out in the order written below. Every helper takes const references, so dumping
 * never changes the state.
 */
#include "TurnDump.h"

#include <map>

#include "game/Loc3D.h"

namespace ov {

using Json = nlohmann::ordered_json;

namespace {

// One overload takes plain string vectors and the other takes RecordList through its Lines(), so
// DumpState can call Lines on either kind of list field.
Json Lines(const std::vector<std::string>& lines) {
    return Json(lines);
}
Json Lines(const RecordList& list) {
    return Json(list.Lines());
}

// Writes every field of a point, screen coordinates SX and SY included, with PointType given by
// name through PointTypeName instead of as a number.
Json Loc(const TLoc3D& p) {
    return Json{{"X", p.X},
                {"Y", p.Y},
                {"Z", p.Z},
                {"SX", p.SX},
                {"SY", p.SY},
                {"Color", p.Color},
                {"Text", p.Text},
                {"Size", p.Size},
                {"ID", p.ID},
                {"Player", p.Player},
                {"PointType", PointTypeName(p.PointType)},
                {"DataBits", p.DataBits},
                {"SystemHere", p.SystemHere}};
}

// The list holds pointers (each element is dereferenced). With skipStars, star field points are
// left out; DumpState counts them on their own, so 10 points with 3 star fields give 7 entries and
// StarFieldCount 3.
Json Points(const ThreeDScene::PointList& list, bool skipStars = false) {
    Json a = Json::array();
    for (const auto& p : list)
        if (!(skipStars && p->PointType == TPointType::ptStarField)) a.push_back(Loc(*p));
    return a;
}

// Both endpoints are written as full Loc objects, and LineType is written by name.
Json Line(const TLine3D& l) {
    return Json{{"Color", l.Color},
                {"Size", l.Size},
                {"LineType", LineTypeName(l.LineType)},
                {"Loc3D1", Loc(l.Loc3D1)},
                {"Loc3D2", Loc(l.Loc3D2)},
                {"ScreenLen", l.ScreenLen},
                {"LenCounter", l.LenCounter},
                {"ObjType", l.ObjType},
                {"Length", l.Length},
                {"LengthSum", l.LengthSum},
                {"Time", l.Time},
                {"TimeSum", l.TimeSum},
                {"Fuel", l.Fuel},
                {"FuelSum", l.FuelSum}};
}

// Writes only the coordinates, for the view vectors, whose other point fields are not output.
Json Xyz(const TLoc3D& p) {
    return Json{{"X", p.X}, {"Y", p.Y}, {"Z", p.Z}};
}

// Writes one key per type id field, each named exactly as its field.
Json TypeIdsJson(const TypeIds& t) {
    return Json{{"CTypeCredits", t.CTypeCredits},
                {"CTypeColonists", t.CTypeColonists},
                {"CTypeSoldiers", t.CTypeSoldiers},
                {"CTypeMetals", t.CTypeMetals},
                {"CTypeFuel", t.CTypeFuel},
                {"CTypeFood", t.CTypeFood},
                {"CTypeProbes", t.CTypeProbes},
                {"CTypePopulation", t.CTypePopulation},
                {"CTypeIron", t.CTypeIron},
                {"CTypeTilium", t.CTypeTilium},
                {"CTypeAgriculture", t.CTypeAgriculture},
                {"FTypeCommerceCenter", t.FTypeCommerceCenter},
                {"FTypeColonistSchool", t.FTypeColonistSchool},
                {"FTypeSoldierSchool", t.FTypeSoldierSchool},
                {"FTypeMetalworks", t.FTypeMetalworks},
                {"FTypeRefinery", t.FTypeRefinery},
                {"FTypeFarm", t.FTypeFarm},
                {"FTypeScanner", t.FTypeScanner},
                {"FTypeTransportHub", t.FTypeTransportHub},
                {"FTypeShipyard", t.FTypeShipyard},
                {"FTypeGroundBase", t.FTypeGroundBase},
                {"FTypeUniversity", t.FTypeUniversity}};
}

// Writes one object per entry, in the order Entries() yields them.
Json LedgerJson(const Ledger& ledger) {
    Json a = Json::array();
    for (const TLedgerRec& e : ledger.Entries()) {
        a.push_back(Json{{"StarDate", e.StarDate},
                         {"SrcSID", e.SrcSID},
                         {"SrcUID", e.SrcUID},
                         {"DstSID", e.DstSID},
                         {"DstUID", e.DstUID},
                         {"CTypeID", e.CTypeID},
                         {"Action", e.Action},
                         {"Amount", e.Amount},
                         {"MaxAmount", e.MaxAmount},
                         {"EndStarDate", e.EndStarDate},
                         {"HrsDelayed", e.HrsDelayed},
                         {"OrderRec", e.OrderRec},
                         {"Text1", e.Text1},
                         {"Text2", e.Text2}});
    }
    return a;
}

// Non-zero cells keyed by the object's id, then by type id, in ascending order.
Json GoodsJson(const GameState& g) {
    std::map<int32_t, std::map<int32_t, GoodsCell>> systems;
    g.Goods.ForEachSystemCell([&](int s, int32_t k, const GoodsCell& c) {
        // A cell is kept only when Stock, Prod or Fac is non-zero and the index is inside
        // FSystems; the index is then swapped for that system's ID. For example, index 2 whose
        // system has ID 517, with type 4, lands in systems[517][4]. Out-of-range indices are
        // dropped without notice.
        if ((c.Stock || c.Prod || c.Fac) && s >= 0 && static_cast<size_t>(s) < g.Map.FSystems.size())
            systems[g.Map.FSystems[static_cast<size_t>(s)]->ID][k] = c;
    });
    std::map<int32_t, std::map<int32_t, int32_t>> units;
    // Same for cargo: zero amounts and out-of-range unit indices are dropped, and the index is
    // swapped for the unit's ID.
    g.Goods.ForEachCargoCell([&](int u, int32_t k, int32_t v) {
        if (v && u >= 0 && static_cast<size_t>(u) < g.Map.FUnits.size())
            units[g.Map.FUnits[static_cast<size_t>(u)]->ID][k] = v;
    });
    // JSON object keys must be strings, so ids go through to_string. std::map iterates in numeric
    // order and ordered_json keeps it, so "9" comes before "10".
    Json sg = Json::object();
    for (const auto& [sid, cells] : systems) {
        Json o = Json::object();
        for (const auto& [k, c] : cells)
            o[std::to_string(k)] = Json{{"Stock", c.Stock}, {"Prod", c.Prod}, {"Fac", c.Fac}};
        sg[std::to_string(sid)] = o;
    }
    Json uc = Json::object();
    for (const auto& [uid, cells] : units) {
        Json o = Json::object();
        for (const auto& [k, v] : cells) o[std::to_string(k)] = v;
        uc[std::to_string(uid)] = o;
    }
    return Json{{"SystemGoods", sg}, {"UnitCargo", uc}};
}

// The plain lists go out as they are; the two goto combos give their Strings().
Json WindowListsJson(const WindowLists& l) {
    return Json{{"cbUnitTypes", l.cbUnitTypes},
                {"cbFacilityTypes", l.cbFacilityTypes},
                {"cbTransportCommodityType", l.cbTransportCommodityType},
                {"cbTradeCommodityTypeOut", l.cbTradeCommodityTypeOut},
                {"cbTradeCommodityTypeIn", l.cbTradeCommodityTypeIn},
                {"cbModuleTypes", l.cbModuleTypes},
                {"cbLoadCommodity", l.cbLoadCommodity},
                {"cbUnloadCommodity", l.cbUnloadCommodity},
                {"cbSkillTypes", l.cbSkillTypes},
                {"cbMissionTypes", l.cbMissionTypes},
                {"cbPlayerNames", l.cbPlayerNames},
                {"cbProposeTreatyPlayers", l.cbProposeTreatyPlayers},
                {"cbBreakTreatyPlayers", l.cbBreakTreatyPlayers},
                {"cmbGotoSystem", l.cmbGotoSystem.Strings()},
                {"cmbGotoUnit", l.cmbGotoUnit.Strings()}};
}

// Exactly five ratings are read (indices 0 to 4), each paired with a label key and a bar key at
// the same index.
Json PlayerWindowJson(const PlayerWindowData& p) {
    static const char* const kLabels[] = {"lblFinancial", "lblTalent", "lblManpower", "lblMaterials",
                                          "lblTime"};
    static const char* const kBars[] = {"pbFinancial", "pbTalent", "pbManpower", "pbMaterials", "pbTime"};
    Json o = Json::object();
    for (size_t i = 0; i < 5; ++i) {
        o[kLabels[i]] = Json{{"Text", p.Ratings[i].Text}, {"Color", p.Ratings[i].Color}};
        o[kBars[i]] = p.Ratings[i].Position;
    }
    o["lblPlayerTech"] = p.lblPlayerTech;
    Json series = Json::array();
    for (size_t i = 0; i < p.Series.size(); ++i) {
        const VPSeries& s = p.Series[i];
        Json pts = Json::array();
        for (const auto& [label, v] : s.Points) pts.push_back(Json{{"Label", label}, {"Value", v}});
        // Series are named by 1-based position, so index 0 becomes "Series1".
        series.push_back(Json{{"Series", "Series" + std::to_string(i + 1)},
                              {"Active", s.Active},
                              {"Title", s.Title},
                              {"Color", s.Color},
                              {"PenWidth", s.PenWidth},
                              {"Points", pts}});
    }
    o["VPChart"] = series;
    return o;
}

}  // namespace

// The messages come from the caller rather than from g, so the same state can be dumped with
// whatever the loader reported.
Json DumpState(const GameState& g, const std::vector<std::string>& messages) {
    Json j;
    j["GameNum"] = g.GameNum;
    j["PlayerNum"] = g.PlayerNum;
    j["StarDate"] = g.StarDate;
    j["TurnDue"] = g.TurnDue;
    j["InitialTurn"] = g.InitialTurn;
    j["CapitalSID"] = g.CapitalSID;
    j["TechLevel"] = g.TechLevel;
    j["TurnFileA"] = g.TurnFileA;
    j["TurnFileB"] = g.TurnFileB;
    j["IsCurrentTurn"] = g.IsCurrentTurn;
    j["HasNewMessages"] = g.HasNewMessages;
    j["KeepView"] = g.KeepView;
    j["Caption"] = g.Caption;
    j["Messages"] = messages;

    j["SystemList"] = Lines(g.SystemList);
    j["UnitList"] = Lines(g.UnitList);
    j["LeaderList"] = Lines(g.LeaderList);
    j["FacilityList"] = Lines(g.FacilityList);
    j["ModuleList"] = Lines(g.ModuleList);
    j["ProductionList"] = Lines(g.ProductionList);
    j["StockpileList"] = Lines(g.StockpileList);
    j["UnitTypeList"] = Lines(g.UnitTypeList);
    j["SkillTypeList"] = Lines(g.SkillTypeList);
    j["FacilityTypeList"] = Lines(g.FacilityTypeList);
    j["ModuleTypeList"] = Lines(g.ModuleTypeList);
    j["CommodityTypeList"] = Lines(g.CommodityTypeList);
    j["MissionTypeList"] = Lines(g.MissionTypeList);
    j["SensorLogList"] = Lines(g.SensorLogList);
    j["ResultList"] = Lines(g.ResultList);
    j["ReplayList"] = Lines(g.ReplayList);
    j["PlayerList"] = Lines(g.PlayerList);
    j["InProgressOrders"] = Lines(g.InProgressOrders);
    j["TypeIds"] = TypeIdsJson(g.Types);

    const ThreeDScene& m = g.Map;
    size_t stars = 0;
    // Adds the comparison's bool as 0 or 1, counting the star field points that Points drops from
    // FPoints below.
    for (const auto& p : m.FPoints) stars += p->PointType == TPointType::ptStarField;
    Json lines = Json::array();
    for (const auto& l : m.FLines) lines.push_back(Line(*l));
    // StackCount and ShownCommodity go in with the scene's point lists, so one key holds all that
    // the map draws.
    j["Scene"] = Json{{"FSystems", Points(m.FSystems)},     {"FUnits", Points(m.FUnits)},
                      {"FPoints", Points(m.FPoints, true)}, {"StarFieldCount", stars},
                      {"FMarkers", Points(m.FMarkers)},     {"FLines", lines},
                      {"FLabels", Points(m.FLabels)},       {"StackCount", m.Stack.StackCount()},
                      {"ShownCommodity", m.ShownCommodity}};
    // The view's vectors are written with Xyz, since only their coordinates matter here.
    j["View"] = Json{{"FCen", Xyz(m.FCen)}, {"FObs", Xyz(m.FObs)}, {"FMin", Xyz(m.FMin)},
                     {"FMax", Xyz(m.FMax)}, {"FScale", m.FScale},  {"XRot", m.XRot}};
    j["OrderList"] = Lines(g.OrderList);
    j["OrdersModified"] = g.OrdersModified;
    j["LoadingOrders"] = g.LoadingOrders;
    j["PendingTreatyReplies"] = g.PendingTreatyReplies;
    j["Ledger"] = LedgerJson(g.TheLedger);
    j["LedgerCommodity"] = g.LedgerCommodity;
    j["Goods"] = GoodsJson(g);
    j["WindowLists"] = WindowListsJson(g.Lists);
    j["PlayerWindow"] = PlayerWindowJson(g.PlayerWindow);
    return j;
}

}  // namespace ov
