/*
 * Turns one stored TurnComparison into the Changes window's lists and the map's marks. Set
 * replaces the comparison; View and Marks only read it and can be called any number of times, View
 * once per filter text. View walks every category in enum order, counting all of its entries while
 * keeping only those whose text matches the filter, then does the same for the forecast
 * differences. Marks maps each change kind to a new, gone or moved mark at the recorded places.
 */
#include "models/ChangesModel.h"

#include <utility>

#include "game/Fields.h"

namespace ov {

namespace {

// Example: ("Units", 3, 12) gives "Units (3 of 12)", while ("Units", 12, 12) gives "Units (12)".
std::string Counted(const std::string& name, size_t shown, size_t total) {
    return name + " (" +
           (shown == total ? std::to_string(total) : std::to_string(shown) + " of " + std::to_string(total)) +
           ")";
}

}  // namespace

void ChangesModel::Set(TurnComparison comparison) {
    comparison_ = std::move(comparison);
}

ChangesView ChangesModel::View(const std::string& filter) const {
    ChangesView v;
    v.Summary = comparison_.Message;
    for (int c = 0; c < kChangeCategoryCount; ++c) {
        ChangeGroup group;
        group.Category = static_cast<ChangeCategory>(c);
        for (const ChangeEntry& e : comparison_.Changes.Entries) {
            if (e.Category != group.Category) continue;
            ++group.Total;
            // Total counts entries before the filter, so a category whose rows are all filtered
            // out still gets a group, titled for example "Systems (0 of 5)".
            if (!ContainsNoCase(e.Text, filter)) continue;
            ChangeRow row{e.Text, e.Object, e.Id, std::nullopt};
            // The place after the change wins and the place before is the fallback; a row with
            // neither keeps no place.
            if (e.HasPlaceAfter) {
                row.Place = e.PlaceAfter;
            } else if (e.HasPlaceBefore) {
                row.Place = e.PlaceBefore;
            }
            group.Rows.push_back(std::move(row));
        }
        if (group.Total == 0) continue;
        group.Title = Counted(CategoryName(group.Category), group.Rows.size(), group.Total);
        v.Groups.push_back(std::move(group));
    }
    for (const ForecastDifference& d : comparison_.Forecast.Items) {
        ++v.ForecastTotal;
        if (!ContainsNoCase(d.Text, filter)) continue;
        ChangeRow row{d.Text, d.Object, d.Id, std::nullopt};
        if (d.Kind == ForecastKind::UnitPlace) {
            // Only unit-place differences carry a place: the forecast one for a unit that is gone,
            // else the actual one.
            row.Place = d.Gone ? d.ForecastPlace : d.ActualPlace;
        }
        v.Forecast.push_back(std::move(row));
    }
    // Unlike the groups, which are skipped when empty, the forecast title is always set, "Forecast
    // (0)" when there are no differences.
    v.ForecastTitle = Counted("Forecast", v.Forecast.size(), v.ForecastTotal);
    return v;
}

std::vector<TChangeMark> ChangesModel::Marks() const {
    std::vector<TChangeMark> marks;
    for (const ChangeEntry& e : comparison_.Changes.Entries) {
        switch (e.Kind) {
            case ChangeKind::SystemSeen:
            case ChangeKind::UnitBuilt:
            case ChangeKind::UnitSeen:
                if (e.HasPlaceAfter) marks.push_back({TChangeMark::Kind::New, {}, e.PlaceAfter});
                break;
            case ChangeKind::SystemNoLongerSeen:
            case ChangeKind::UnitDestroyed:
            case ChangeKind::UnitLost:
            case ChangeKind::UnitOutOfSight:
                if (e.HasPlaceBefore) marks.push_back({TChangeMark::Kind::Gone, e.PlaceBefore, {}});
                break;
            case ChangeKind::UnitMoved:
                if (e.HasPlaceBefore && e.HasPlaceAfter)
                    marks.push_back({TChangeMark::Kind::Moved, e.PlaceBefore, e.PlaceAfter});
                break;
            default:
                break;
        }
    }
    return marks;
}

}  // namespace ov
