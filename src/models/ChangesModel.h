#pragma once
// The Changes window without Qt: what changed since the previous turn, by category with counts,
// and where the previous turn's forecast went otherwise, both filtered by a typed text; a row
// names the object to select and the place to centre the map on.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "changes/TurnComparison.h"
#include "starmap/MapInputs.h"

namespace ov {

/// One row of either list.
struct ChangeRow {
    std::string Text;
    ChangedObject Object = ChangedObject::None;
    int32_t Id = 0;
    /// Where the map is centred on a double-click (the object's place now, else where it was).
    std::optional<Place3> Place;
};

/// A category of the changes with its rows (only the rows the filter lets through) and the
/// count of all its rows.
struct ChangeGroup {
    ChangeCategory Category = ChangeCategory::Systems;
    /// "Systems (12)", or "Systems (3 of 12)" while a filter hides some.
    std::string Title;
    size_t Total = 0;
    std::vector<ChangeRow> Rows;
};

struct ChangesView {
    /// Which turns were compared, or why nothing was.
    std::string Summary;
    /// The categories that have changes, in their order.
    std::vector<ChangeGroup> Groups;
    /// The forecast differences the filter lets through, largest first within each kind.
    std::vector<ChangeRow> Forecast;
    size_t ForecastTotal = 0;
    /// "Forecast (5)", the title of the forecast's tab.
    std::string ForecastTitle;
};

class ChangesModel {
  public:
    /// Takes a comparison (the previous one is dropped).
    void Set(TurnComparison comparison);
    const TurnComparison& Comparison() const { return comparison_; }
    /// The lists, rows whose text contains filter (any case) only; an empty filter shows all.
    ChangesView View(const std::string& filter = {}) const;
    /// The map's marks: new systems and units where they are, gone ones where they were, moved
    /// units from their old place to the new one.
    std::vector<TChangeMark> Marks() const;

  private:
    TurnComparison comparison_;
};

}  // namespace ov
