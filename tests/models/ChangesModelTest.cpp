/*
 * Checks how ChangesModel turns one TurnComparison into a view for display and a list of map
 * marks. Set stores the comparison, and later View and Marks calls read from it. View groups the
 * changes by category and can narrow them with a case-insensitive text filter. Marks keeps only
 * the changes that moved, removed or added an object.
 */
#include <gtest/gtest.h>

#include "models/ChangesModel.h"

using namespace ov;

namespace {

// Builds a change entry with no kind and no places set; callers add those where a case needs them.
ChangeEntry Entry(ChangeCategory c, ChangedObject o, int32_t id, const std::string& text) {
    ChangeEntry e;
    e.Category = c;
    e.Object = o;
    e.Id = id;
    e.Text = text;
    return e;
}

// Four changes are built: a stock change, a unit move with both places, a destroyed unit with only
// its last place, and a message with no object. One forecast difference names the moved unit 7 at
// its new place.
TurnComparison Sample() {
    TurnComparison t;
    t.Status = ComparisonStatus::Compared;
    t.Message = "Turn 3105 compared with turn 3104.";
    ChangeEntry moved = Entry(ChangeCategory::Units, ChangedObject::Unit, 7, "Lancer moved from Sol to Vega");
    moved.Kind = ChangeKind::UnitMoved;
    moved.HasPlaceBefore = moved.HasPlaceAfter = true;
    moved.PlaceBefore = {1, 2, 3};
    moved.PlaceAfter = {4, 5, 6};
    ChangeEntry gone = Entry(ChangeCategory::Units, ChangedObject::Unit, 8, "Wasp destroyed");
    gone.Kind = ChangeKind::UnitDestroyed;
    gone.HasPlaceBefore = true;
    gone.PlaceBefore = {9, 9, 9};
    ChangeEntry stock = Entry(ChangeCategory::Systems, ChangedObject::System, 1, "Sol: Metals up 50");
    stock.Kind = ChangeKind::StockChanged;
    t.Changes.Entries = {stock, moved, gone,
                         Entry(ChangeCategory::Messages, ChangedObject::None, 0, "Combat: 2 new")};
    ForecastDifference d;
    d.Kind = ForecastKind::UnitPlace;
    d.Object = ChangedObject::Unit;
    d.Id = 7;
    d.Text = "Lancer was to be at Vega; it is 12.3 away from it";
    d.ActualPlace = {4, 5, 6};
    t.Forecast.Items = {d};
    return t;
}

}  // namespace

TEST(ChangesModel, GroupsCountTheirRowsAndTheFilterNarrowsThem) {
    ChangesModel m;
    m.Set(Sample());
    // With no filter, a group title is "Name (count)", and a category with no entries gets no
    // group.
    const ChangesView all = m.View();
    EXPECT_EQ(all.Summary, "Turn 3105 compared with turn 3104.");
    ASSERT_EQ(all.Groups.size(), 3u);  // no leaders or empires changed: no empty groups
    EXPECT_EQ(all.Groups[0].Title, "Systems (1)");
    EXPECT_EQ(all.Groups[1].Title, "Units (2)");
    EXPECT_EQ(all.Groups[2].Title, "Messages (1)");
    EXPECT_EQ(all.ForecastTitle, "Forecast (1)");

    // The filter matches the row text in any case. Groups with no match stay and show "(shown of
    // total)", so "Systems (0 of 1)" remains.
    const ChangesView lancer = m.View("LANCER");
    ASSERT_EQ(lancer.Groups.size(), 3u);
    EXPECT_EQ(lancer.Groups[0].Title, "Systems (0 of 1)");
    EXPECT_EQ(lancer.Groups[1].Title, "Units (1 of 2)");
    ASSERT_EQ(lancer.Groups[1].Rows.size(), 1u);
    EXPECT_EQ(lancer.Groups[1].Rows[0].Id, 7);
    EXPECT_EQ(lancer.ForecastTitle, "Forecast (1)");
    // The forecast is filtered on its own text. "vega" appears in it but "sol" does not.
    EXPECT_EQ(m.View("vega").ForecastTitle, "Forecast (1)");
    EXPECT_EQ(m.View("sol").ForecastTitle, "Forecast (0 of 1)");
}

TEST(ChangesModel, ARowCentresWhereTheObjectIsOrWasLast) {
    ChangesModel m;
    m.Set(Sample());
    const ChangesView v = m.View();
    // Units are group 1 because the sample has systems, units and messages, in that order.
    const auto& units = v.Groups[1].Rows;
    // A row's place is the after-place when there is one, and otherwise the before-place.
    EXPECT_EQ(units[0].Place, (Place3{4, 5, 6}));  // moved: where it is now
    EXPECT_EQ(units[1].Place, (Place3{9, 9, 9}));  // gone: where it was last
    // A system entry has no places, so its row place is empty.
    EXPECT_FALSE(v.Groups[0].Rows[0].Place);       // a system is selected and centred by its id
    EXPECT_EQ(v.Forecast[0].Place, (Place3{4, 5, 6}));
}

TEST(ChangesModel, TheMapMarksNewGoneAndMovedObjectsOnly) {
    ChangesModel m;
    TurnComparison t = Sample();
    // A built unit has only an after-place.
    ChangeEntry built;
    built.Kind = ChangeKind::UnitBuilt;
    built.HasPlaceAfter = true;
    built.PlaceAfter = {7, 7, 7};
    t.Changes.Entries.push_back(built);
    m.Set(std::move(t));
    // Marks follow the entry order. The stock change and the message have no places to mark and
    // are skipped.
    const std::vector<TChangeMark> marks = m.Marks();
    ASSERT_EQ(marks.size(), 3u);  // the stock change has no mark
    EXPECT_EQ(marks[0].What, TChangeMark::Kind::Moved);
    EXPECT_EQ(marks[0].From, (Place3{1, 2, 3}));
    EXPECT_EQ(marks[0].To, (Place3{4, 5, 6}));
    EXPECT_EQ(marks[1].What, TChangeMark::Kind::Gone);
    EXPECT_EQ(marks[1].From, (Place3{9, 9, 9}));
    // A mark with only an after-place is New, placed at To.
    EXPECT_EQ(marks[2].What, TChangeMark::Kind::New);
    EXPECT_EQ(marks[2].To, (Place3{7, 7, 7}));
}
