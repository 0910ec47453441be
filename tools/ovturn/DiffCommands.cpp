/*
 * Renders a comparison of two turn reports, meaning the changes sorted into categories plus the
 * places where the forecast plan went otherwise, as plain text, JSON or CSV, and runs the diff
 * command that picks one of these. RunDiffCommand checks the switches and files, LoadChanges
 * builds a TurnComparison, and one of DiffText, DiffJson or DiffCsv turns it into output. Text and
 * JSON group the change entries in the fixed category order, while CSV lists them as stored, with
 * the category as a column and the forecast rows appended after them.
 */
#include "DiffCommands.h"

#include <ostream>

#include "changes/ChangeTexts.h"
#include "game/CsvText.h"
#include "game/Fields.h"
#include "game/TurnFiles.h"

namespace ov {

namespace {

using Json = nlohmann::ordered_json;

// This order sets both the section order of the text output and the key order of the JSON, since
// ordered_json keeps keys in insertion order.
constexpr ChangeCategory kCategories[] = {ChangeCategory::Systems, ChangeCategory::Units,
                                          ChangeCategory::Leaders, ChangeCategory::Empires,
                                          ChangeCategory::Messages};

// An empty text becomes JSON null. Otherwise the text is turned into a number when the entry is
// numeric, so "12" becomes 12, or kept as a string when it is not.
Json Value(const std::string& text, bool numeric) {
    if (text.empty()) return nullptr;
    if (numeric) return ToFloat(text);
    return text;
}

// Gives null when the entry has no place, otherwise a three-number array of the coordinates.
Json PlaceJson(bool has, const Place3& p) {
    if (!has) return nullptr;
    return Json::array({p[0], p[1], p[2]});
}

// The forecast's "before" and "after": the amounts, or the place to reach and the distance.
std::pair<std::string, std::string> ForecastValues(const ForecastDifference& d) {
    if (d.Kind != ForecastKind::UnitPlace) return {NumberText(d.Forecast), NumberText(d.Actual)};
    return {d.ForecastPlaceName, d.Gone ? "gone" : DistanceText(d.Actual) + " away"};
}

}  // namespace

// Puts the message first, then the two report file names without their folders, then one section
// per category. Each section shows its count even when that count is zero.
std::string DiffText(const TurnComparison& c) {
    std::string s = c.Message + "\n" + std::string(FileNamePart(c.PreviousReport)) + " -> " +
                    std::string(FileNamePart(c.Report)) + "\n";
    for (const ChangeCategory cat : kCategories) {
        s += "\n" + std::string(CategoryName(cat)) + " (" + std::to_string(c.Changes.Count(cat)) + ")\n";
        for (const ChangeEntry& e : c.Changes.Entries)
            if (e.Category == cat) s += "  " + e.Text + "\n";
    }
    s += "\nWhere the plan went otherwise (" + std::to_string(c.Forecast.Items.size()) + ")\n";
    for (const ForecastDifference& d : c.Forecast.Items) s += "  " + d.Text + "\n";
    // When the forecast held everywhere, says how many stocks and units were checked, so an empty
    // section still shows that work was done.
    if (c.Forecast.Items.empty())
        s += "  all as forecast (" + std::to_string(c.Forecast.StocksChecked) + " stocks, " +
             std::to_string(c.Forecast.UnitsChecked) + " units)\n";
    return s;
}

// Before and after values are typed: change entries go through Value, and stock forecasts give raw
// numbers. A unit-place forecast puts the forecast place name in before, the distance in after, or
// null when the unit is gone.
Json DiffJson(const TurnComparison& c) {
    Json j;
    j["message"] = c.Message;
    j["previous"] = {{"report", std::string(FileNamePart(c.PreviousReport))},
                     {"turn", c.TurnBefore},
                     {"stardate", c.Changes.StarDateBefore}};
    j["current"] = {{"report", std::string(FileNamePart(c.Report))},
                    {"turn", c.TurnAfter},
                    {"stardate", c.Changes.StarDateAfter}};
    for (const ChangeCategory cat : kCategories) {
        Json list = Json::array();
        for (const ChangeEntry& e : c.Changes.Entries) {
            if (e.Category != cat) continue;
            Json row;
            row["kind"] = ChangeKindKey(e.Kind);
            row["object"] = ChangedObjectKey(e.Object);
            row["id"] = e.Id;
            row["name"] = e.Name;
            if (!e.What.empty()) row["what"] = e.What;
            row["before"] = Value(e.Before, e.Numeric);
            row["after"] = Value(e.After, e.Numeric);
            row["place_before"] = PlaceJson(e.HasPlaceBefore, e.PlaceBefore);
            row["place_after"] = PlaceJson(e.HasPlaceAfter, e.PlaceAfter);
            row["text"] = e.Text;
            list.push_back(std::move(row));
        }
        j[CategoryKey(cat)] = std::move(list);
    }
    Json forecast = Json::array();
    for (const ForecastDifference& d : c.Forecast.Items) {
        Json row;
        row["kind"] = ForecastKindKey(d.Kind);
        row["object"] = ChangedObjectKey(d.Object);
        row["id"] = d.Id;
        row["name"] = d.Name;
        if (d.Kind == ForecastKind::UnitPlace) {
            row["before"] = d.ForecastPlaceName;
            row["after"] = d.Gone ? Json(nullptr) : Json(d.Actual);
            row["place_forecast"] = PlaceJson(true, d.ForecastPlace);
            row["place_actual"] = PlaceJson(!d.Gone, d.ActualPlace);
            row["gone"] = d.Gone;
        } else {
            row["commodity"] = d.Commodity;
            row["before"] = d.Forecast;
            row["after"] = d.Actual;
        }
        row["text"] = d.Text;
        forecast.push_back(std::move(row));
    }
    j["forecast"] = std::move(forecast);
    return j;
}

// Uses one flat table for everything: forecast rows get the category "forecast" and put their
// commodity in the "what" column, so both kinds share nine columns.
std::string DiffCsv(const TurnComparison& c) {
    std::vector<std::vector<std::string>> rows;
    for (const ChangeEntry& e : c.Changes.Entries)
        rows.push_back({CategoryKey(e.Category), ChangeKindKey(e.Kind), ChangedObjectKey(e.Object),
                        std::to_string(e.Id), e.Name, e.What, e.Before, e.After, e.Text});
    for (const ForecastDifference& d : c.Forecast.Items) {
        const auto [before, after] = ForecastValues(d);
        rows.push_back({"forecast", ForecastKindKey(d.Kind), ChangedObjectKey(d.Object), std::to_string(d.Id),
                        d.Name, d.Commodity, before, after, d.Text});
    }
    return CsvTable({"category", "kind", "object", "id", "name", "what", "before", "after", "text"}, rows);
}

// Returns 2 for a usage error: an unknown switch, a repeated switch, no files, more than two
// files, or both --json and --csv. Returns 1 when a file is missing or the comparison fails, and 0
// on success.
int RunDiffCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    bool json = false, csv = false;
    for (const std::string& a : args) {
        // A second --json fails this test and the --csv test and then lands in the dash branch, so
        // a repeated switch is refused.
        if (a == "--json" && !json) {
            json = true;
        } else if (a == "--csv" && !csv) {
            csv = true;
        } else if (!a.empty() && a[0] == '-') {
            return 2;
        } else {
            files.push_back(a);
        }
    }
    if (files.empty() || files.size() > 2 || (json && csv)) return 2;
    for (const std::string& f : files) {
        std::error_code ec;
        if (f.empty() || !std::filesystem::is_regular_file(f, ec)) {
            err << "ovturn: no such file: " << f << "\n";
            return 1;
        }
    }
    // The last file named is the current report. With two files, the first is the previous report;
    // with one file, an empty previous path is passed and LoadChanges decides what to compare
    // against.
    const TurnComparison c = LoadChanges(files.back(), files.size() == 2 ? files.front() : std::string());
    for (const std::string& m : c.LoadMessages) err << m << "\n";
    if (c.Status != ComparisonStatus::Compared) {
        err << c.Message << "\n";
        return 1;
    }
    if (json)
        out << DiffJson(c).dump(1, ' ', false, Json::error_handler_t::replace) << "\n";
    else if (csv)
        out << DiffCsv(c);
    else
        out << DiffText(c);
    return 0;
}

}  // namespace ov
