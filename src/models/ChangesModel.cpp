#include "models/ChangesModel.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace ov {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool Matches(const std::string& text, const std::string& lowerFilter) {
    return lowerFilter.empty() || Lower(text).find(lowerFilter) != std::string::npos;
}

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
    const std::string f = Lower(filter);
    for (int c = 0; c < kChangeCategoryCount; ++c) {
        ChangeGroup group;
        group.Category = static_cast<ChangeCategory>(c);
        for (const ChangeEntry& e : comparison_.Changes.Entries) {
            if (e.Category != group.Category) continue;
            ++group.Total;
            if (!Matches(e.Text, f)) continue;
            ChangeRow row{e.Text, e.Object, e.Id, std::nullopt};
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
        if (!Matches(d.Text, f)) continue;
        ChangeRow row{d.Text, d.Object, d.Id, std::nullopt};
        if (d.Kind == ForecastKind::UnitPlace) {
            row.Place = d.Gone ? d.ForecastPlace : d.ActualPlace;
        }
        v.Forecast.push_back(std::move(row));
    }
    v.ForecastTitle = Counted("Forecast", v.Forecast.size(), v.ForecastTotal);
    return v;
}

}  // namespace ov
