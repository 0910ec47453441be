// The Changes window offscreen: the categories with their counts, the filter, and a double-click
// or Return handing the row's object to the main window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "windows/OVChangesForm.h"

using namespace ov;

namespace {

// Builds a compared turn with one system change (id 262), one unit change (id 5083) and one
// forecast difference on system 262, so each category and the forecast tab hold exactly one row.
TurnComparison Comparison() {
    TurnComparison t;
    t.Status = ComparisonStatus::Compared;
    t.Message = "Turn 3105 compared with turn 3104.";
    ChangeEntry sys;
    sys.Category = ChangeCategory::Systems;
    sys.Object = ChangedObject::System;
    sys.Id = 262;
    sys.Text = "Ulekan: 1 Scanner built";
    // The unit entry starts as a copy of the system entry and then overrides every field set on
    // it.
    ChangeEntry unit = sys;
    unit.Category = ChangeCategory::Units;
    unit.Object = ChangedObject::Unit;
    unit.Id = 5083;
    unit.Text = "New: Destroyer Tempest at Orvanta";
    t.Changes.Entries = {sys, unit};
    ForecastDifference d;
    d.Kind = ForecastKind::Stock;
    d.Object = ChangedObject::System;
    d.Id = 262;
    d.Text = "Ulekan: 340 Metals were forecast, 290 came: 50 fewer";
    t.Forecast.Items = {d};
    return t;
}

}  // namespace

TEST(ChangesForm, ListsByCategoryFiltersAndHandsOnTheRow) {
    TfrmChanges form(nullptr);
    std::vector<int32_t> activated;
    // Records the ids handed on, in order, so the final check shows which rows reached the
    // callback.
    form.OnActivate = [&](const ChangeRow& r) { activated.push_back(r.Id); };
    form.SetComparison(Comparison());
    form.show();
    EXPECT_EQ(form.lblSummary->text(), QStringLiteral("Turn 3105 compared with turn 3104."));
    ASSERT_EQ(form.tvChanges->topLevelItemCount(), 2);
    EXPECT_EQ(form.tvChanges->topLevelItem(0)->text(0), QStringLiteral("Systems (1)"));
    EXPECT_EQ(form.tvChanges->topLevelItem(1)->child(0)->text(0),
              QStringLiteral("New: Destroyer Tempest at Orvanta"));
    EXPECT_EQ(form.tabs->tabText(1), QStringLiteral("Forecast (1)"));

    // Only the unit's text contains the filter word, so the counts read as shown of total: Systems
    // 0 of 1, and the forecast tab 0 of 1.
    form.edtFilter->setText(QStringLiteral("tempest"));
    EXPECT_EQ(form.tvChanges->topLevelItem(0)->text(0), QStringLiteral("Systems (0 of 1)"));
    EXPECT_EQ(form.tabs->tabText(1), QStringLiteral("Forecast (0 of 1)"));

    // Return on the unit's row, then a double-click on the forecast's row.
    QTreeWidgetItem* row = form.tvChanges->topLevelItem(1)->child(0);
    form.tvChanges->setCurrentItem(row);
    QTest::keyClick(form.tvChanges, Qt::Key_Return);
    // Clearing the filter brings back the forecast row that was counted as not shown, before it is
    // double-clicked.
    form.edtFilter->clear();
    emit form.lvForecast->itemDoubleClicked(form.lvForecast->topLevelItem(0), 0);
    // A category's own line hands on nothing.
    emit form.tvChanges->itemDoubleClicked(form.tvChanges->topLevelItem(0), 0);
    // The unit's id comes first from Return, then the forecast row's system, 262; the category
    // line adds nothing.
    EXPECT_EQ(activated, (std::vector<int32_t>{5083, 262}));
}
