// The message center, the go-to dialog and the battle replay window over the fixture turn with
// results and replays, offscreen: the marker filter and its first row, sorting, double-clicks,
// the CSV export read back, the go-to lists and modes, and stepping through a replay.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "OrdersFixture.h"
#include "TestSupport.h"
#include "game/CsvText.h"
#include "windows/OVGoto.h"
#include "windows/OVMsgCenterForm.h"
#include "windows/OVReplay.h"

namespace {

using namespace ov;
using namespace ovtest;

struct MessageCenter : ::testing::Test {
    std::unique_ptr<GameState> g = LoadResultsFixture();
    TfrmMessageGrid form{*g, nullptr};
    std::vector<Place3> places;

    void SetUp() override {
        form.OnPlaceActivated = [this](int32_t x, int32_t y, int32_t z) { places.push_back({x, y, z}); };
        // Filled while hidden: the rows come when the window is shown.
        form.FillMessageList();
        form.show();
    }
    std::vector<std::string> Shown(int column) const {
        std::vector<std::string> out;
        for (int r = 0; r < form.ShownRowCount(); ++r)
            out.push_back((*form.RowAt(r))[static_cast<size_t>(column)]);
        return out;
    }
    int CurrentRow() const { return form.grMessages->currentIndex().row(); }
    void ClickHeader(int column) {
        QHeaderView* h = form.grMessages->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(column) + 5, 5));
    }
};

}  // namespace

TEST_F(MessageCenter, ListsEveryResultWithItsWords) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Message Center"));
    EXPECT_EQ(form.ShownRowCount(), 6);
    const QAbstractItemModel* m = form.grMessages->model();
    EXPECT_EQ(m->headerData(mcCategory, Qt::Horizontal).toString(), QStringLiteral("Category"));
    EXPECT_EQ(m->index(1, mcCategory).data().toString(), QStringLiteral("Combat"));
    EXPECT_EQ(m->index(1, mcPriority).data().toString(), QStringLiteral("Critical"));
    EXPECT_EQ(m->index(3, mcPriority).data().toString(), QString());
    // "Locked" is a picture; "Viewed" and the place are hidden.
    EXPECT_FALSE(m->index(1, mcLocked).data(Qt::DecorationRole).isNull());
    EXPECT_TRUE(m->index(0, mcLocked).data(Qt::DecorationRole).isNull());
    for (int c : {mcViewed, mcXLoc, mcYLoc, mcZLoc}) EXPECT_TRUE(form.grMessages->isColumnHidden(c)) << c;
    EXPECT_FALSE(form.grMessages->isColumnHidden(mcLocked));
    EXPECT_EQ(form.lblMsgCount->text(), QStringLiteral("6 results"));
    EXPECT_EQ(CurrentRow(), 0);
}

TEST_F(MessageCenter, ShowMarkersKeepsOnlyMarkersAndSelectsTheFirstRow) {
    form.grMessages->setCurrentIndex(form.grMessages->model()->index(4, 0));
    form.CheckBox1->setChecked(true);
    EXPECT_EQ(Shown(mcMessage), (std::vector<std::string>{"Marker: Rally point", "Marker: Mines"}));
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_EQ(form.lblMsgCount->text(), QStringLiteral("2 of 6 results"));

    // A refill (the next load) keeps the filter and selects the first marker again.
    g->ResultList.Append("310402|0|0|0|1|2|3|6|Marker: Depot|9|1|0|0|0");
    form.grMessages->setCurrentIndex(form.grMessages->model()->index(1, 0));
    form.FillMessageList();
    EXPECT_EQ(form.ShownRowCount(), 3);
    EXPECT_EQ(CurrentRow(), 0);

    // Unchecked: every row again, the first one selected.
    form.CheckBox1->setChecked(false);
    EXPECT_EQ(form.ShownRowCount(), 7);
    EXPECT_EQ((*form.RowAt(0))[mcMessage], "Belelia built a Farm.");
    EXPECT_EQ(CurrentRow(), 0);

    // No marker at all: nothing is shown and nothing selected, and a double-click does nothing.
    g->ResultList.Clear();
    form.FillMessageList();
    form.CheckBox1->setChecked(true);
    EXPECT_EQ(form.ShownRowCount(), 0);
    EXPECT_EQ(CurrentRow(), -1);
    form.ActivateRow(CurrentRow());
    EXPECT_TRUE(places.empty());
}

TEST_F(MessageCenter, SortsNumbersAsNumbersFromTheLargestAndTextsIgnoringCase) {
    g->ResultList.Append("99|0|0|0|0|0|0|7|apples first|1|1|0|0|0");
    form.FillMessageList();
    ClickHeader(mcStarDate);
    EXPECT_EQ(Shown(mcStarDate),
              (std::vector<std::string>{"310499", "310455", "310430", "310412", "310401", "99", "0"}));
    ClickHeader(mcStarDate);
    EXPECT_EQ(Shown(mcStarDate).front(), "0");
    EXPECT_EQ(form.grMessages->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    ClickHeader(mcMessage);
    EXPECT_EQ(Shown(mcMessage),
              (std::vector<std::string>{"apples first", "Belelia built a Farm.", "Broken line",
                                        "Combat at 12/-40/7: Swift engaged Raider.", "Marker: Mines",
                                        "Marker: Rally point", "Research went well"}));
    // A refill keeps the order.
    form.FillMessageList();
    EXPECT_EQ(Shown(mcMessage).front(), "apples first");
}

// The place by name after the id columns, sorted as text; the current row's message in full
// below the table, and in a tooltip that wraps.
TEST_F(MessageCenter, ThePlaceAndTheWholeMessageShow) {
    const QAbstractItemModel* m = form.grMessages->model();
    EXPECT_EQ(m->headerData(mcLeaderID + 1, Qt::Horizontal).toString(), QStringLiteral("Place"));
    EXPECT_FALSE(form.grMessages->isColumnHidden(mcPlace));
    EXPECT_EQ(m->index(1, mcPlace).data().toString(), QStringLiteral("Swift"));
    EXPECT_EQ(m->index(2, mcPlace).data().toString(), QStringLiteral("35/-12/4"));
    ClickHeader(mcPlace);
    EXPECT_EQ(Shown(mcPlace), (std::vector<std::string>{"", "", "-5/60/2", "35/-12/4", "Belelia", "Swift"}));

    // The sort keeps the current row, and the line below its message.
    EXPECT_EQ(form.lblMsgDetail->text(), QStringLiteral("Belelia built a Farm."));
    form.grMessages->setCurrentIndex(m->index(5, mcStarDate));
    EXPECT_EQ(form.lblMsgDetail->text(), QStringLiteral("Combat at 12/-40/7: Swift engaged Raider."));
    EXPECT_TRUE(form.lblMsgDetail->wordWrap());
    const QString tip = m->index(5, mcMessage).data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(Qt::mightBeRichText(tip)) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("Combat at 12/-40/7: Swift engaged Raider.")));
    // The filter leaves the markers: the first one is current and shows.
    form.CheckBox1->setChecked(true);
    EXPECT_EQ(form.lblMsgDetail->text().toStdString(), (*form.RowAt(0))[mcMessage]);
}

TEST_F(MessageCenter, DoubleClickGoesToTheRowsPlace) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTableView* t = form.grMessages;
    const auto dclick = [t](int row) {
        const QRect r = t->visualRect(t->model()->index(row, mcMessage));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, r.center());
    };
    dclick(1);
    dclick(3);  // 0/0/0: nothing
    dclick(4);  // non-numbers read 0: nothing
    EXPECT_EQ(places, (std::vector<Place3>{{12, -40, 7}}));
    t->setCurrentIndex(t->model()->index(5, 0));
    QTest::keyClick(t, Qt::Key_Return);
    EXPECT_EQ(places.back(), (Place3{-5, 60, 2}));
}

TEST_F(MessageCenter, ExportsTheShownRowsAndColumnsAsCsv) {
    // A message with a comma, quotes and a line break, sorted by priority and filtered later.
    g->ResultList.Append("310403|0|0|0|1|1|1|8|Fleet \"North\", ready\nfor orders|9|4|0|0|0");
    form.FillMessageList();
    ClickHeader(mcPriority);  // texts from A: "", "", "Critical", ...
    const TempDir dir;
    const std::string path = (dir / "out.csv").string();
    QString suggested;
    form.ChooseFile = [&](const QString& name) {
        suggested = name;
        return QString::fromStdString(path);
    };
    std::vector<QString> failures, saved;
    form.ShowMessage = [&](const QString& m) { failures.push_back(m); };
    form.OnSaved = [&](const QString& m) { saved.push_back(m); };
    form.btnExportCsv->click();
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(saved,
              (std::vector<QString>{QStringLiteral("Messages saved to ") + QString::fromStdString(path)}));
    EXPECT_TRUE(suggested.endsWith(QStringLiteral(".csv")));
    auto csv = ParseCsv(ReadFile(path));
    ASSERT_EQ(csv.size(), 8u);
    EXPECT_EQ(csv[0], (std::vector<std::string>{"StarDate", "SystemID", "UnitID", "LeaderID", "Place",
                                                "Message", "Category", "Priority", "Locked"}));
    std::vector<std::string> priorities;
    for (size_t i = 1; i < csv.size(); ++i) priorities.push_back(csv[i][7]);
    EXPECT_EQ(priorities,
              (std::vector<std::string>{"", "", "Critical", "Critical", "High", "Low", "Medium"}));
    EXPECT_EQ(csv[3][8], "1");  // the locked combat result, as a number
    EXPECT_EQ(csv[3][4], "Swift");
    EXPECT_EQ(csv[4][4], "1/1/1");
    EXPECT_EQ(csv[4][5], "Fleet \"North\", ready\nfor orders");

    // Only the markers shown: only they are written. Cancelling the dialog writes nothing.
    form.CheckBox1->setChecked(true);
    form.ExportCsv();
    csv = ParseCsv(ReadFile(path));
    ASSERT_EQ(csv.size(), 4u);
    EXPECT_EQ(csv[1][5], "Fleet \"North\", ready\nfor orders");
    form.ChooseFile = [](const QString&) { return QString(); };
    form.CheckBox1->setChecked(false);
    form.ExportCsv();
    EXPECT_EQ(ParseCsv(ReadFile(path)).size(), 4u);

    // A folder that cannot be written: the player is told.
    form.ChooseFile = [&](const QString&) {
        return QString::fromStdString((dir / "missing" / "x.csv").string());
    };
    form.ExportCsv();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("The table could not be saved to")))
        << failures[0].toStdString();
}

TEST(GotoDialog, ListsFillTheCoordinatesAndModesEnableTheirControls) {
    auto g = LoadResultsFixture();
    TfrmGoto dlg(*g, nullptr);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Go To"));
    dlg.show();
    EXPECT_TRUE(dlg.rbCoords->isChecked());
    EXPECT_TRUE(dlg.edtXLoc->isEnabled());
    EXPECT_FALSE(dlg.cmbGotoSystem->isEnabled());
    EXPECT_FALSE(dlg.cmbGotoUnit->isEnabled());
    // Empty first entry, then the systems sorted by name; units of type 11 and 12 are not listed.
    ASSERT_GE(dlg.cmbGotoSystem->count(), 2);
    EXPECT_EQ(dlg.cmbGotoSystem->itemText(0), QString());
    EXPECT_EQ(dlg.cmbGotoSystem->itemText(1), QStringLiteral("Belelia"));

    QTest::mouseClick(dlg.rbSystem, Qt::LeftButton);
    EXPECT_FALSE(dlg.edtXLoc->isEnabled());
    EXPECT_TRUE(dlg.cmbGotoSystem->isEnabled());
    EXPECT_FALSE(dlg.cmbGotoUnit->isEnabled());
    dlg.cmbGotoSystem->setCurrentIndex(1);  // the alphabetically first system
    EXPECT_EQ(dlg.edtXLoc->text() + "/" + dlg.edtYLoc->text() + "/" + dlg.edtZLoc->text(),
              QStringLiteral("20/0/0"));
    dlg.cmbGotoSystem->setCurrentIndex(0);  // the empty entry changes nothing
    EXPECT_EQ(dlg.edtXLoc->text(), QStringLiteral("20"));

    QTest::mouseClick(dlg.rbUnit, Qt::LeftButton);
    EXPECT_EQ(dlg.cmbGotoSystem->currentIndex(), 0);
    EXPECT_TRUE(dlg.cmbGotoUnit->isEnabled());
    const int stranger = dlg.cmbGotoUnit->findText(QStringLiteral("Stranger"));
    ASSERT_GT(stranger, 0);
    dlg.cmbGotoUnit->setCurrentIndex(stranger);
    EXPECT_EQ(dlg.edtZLoc->text(), QStringLiteral("5"));
    if (const char* dir = std::getenv("OV_SHOT_DIR")) dlg.grab().save(QString::fromUtf8(dir) + "/goto.png");

    // Shown again: empty edits, coordinate mode.
    dlg.hide();
    dlg.show();
    EXPECT_TRUE(dlg.rbCoords->isChecked());
    EXPECT_TRUE(dlg.edtXLoc->text().isEmpty());
    EXPECT_EQ(dlg.cmbGotoUnit->currentIndex(), 0);
}

TEST(ReplayWindow, ShowsTheBattlesAtAPlaceAndStepsThroughThem) {
    auto g = LoadResultsFixture();
    TfrmReplay w(*g, nullptr);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Battle Replay"));
    EXPECT_FALSE(w.DoReplay(0, 1, 2, 3));
    EXPECT_FALSE(w.isVisible());

    // The replay of the battle at 12/-40/7 is shown.
    ASSERT_TRUE(w.DoReplay(0, 12, -40, 7));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.lblBattle->text().endsWith(QStringLiteral("at 12/-40/7)")));
    EXPECT_EQ(w.lblRound->text(), QStringLiteral("Before the battle (3 rounds)"));
    EXPECT_FALSE(w.btnBack->isEnabled());
    EXPECT_FALSE(w.btnPrevBattle->isEnabled());
    EXPECT_TRUE(w.btnNextBattle->isEnabled());
    w.btnForward->click();
    w.btnForward->click();
    EXPECT_EQ(w.lblRound->text(), QStringLiteral("Round 2 of 3"));
    EXPECT_EQ(w.lblEvent->text(), QStringLiteral("Swift misses. Raider hits Swift for 2."));
    QTest::keyClick(&w, Qt::Key_Left);
    EXPECT_EQ(w.lblRound->text(), QStringLiteral("Round 1 of 3"));
    w.btnNextBattle->click();
    EXPECT_TRUE(w.lblBattle->text().startsWith(QStringLiteral("Battle 2 of 2")));
    EXPECT_FALSE(w.btnNextBattle->isEnabled());
    const QImage shot = w.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    if (const char* dir = std::getenv("OV_SHOT_DIR")) w.grab().save(QString::fromUtf8(dir) + "/replay.png");

    // Play steps on its own and stops at the end.
    w.btnPlay->click();
    EXPECT_EQ(w.btnPlay->text(), QStringLiteral("Stop"));
    QTRY_VERIFY_WITH_TIMEOUT(!w.btnForward->isEnabled(), 5000);
    EXPECT_EQ(w.btnPlay->text(), QStringLiteral("Play"));
    EXPECT_EQ(w.lblRound->text(), QStringLiteral("Round 2 of 2"));

    // Another place: the same window, from the start of its battle.
    ASSERT_TRUE(w.DoReplay(0, 10, 0, 0));
    EXPECT_TRUE(w.lblBattle->text().startsWith(QStringLiteral("Battle 1 of 1: Elsewhere")));
    EXPECT_EQ(w.lblRound->text(), QStringLiteral("Before the battle (1 round)"));
    w.TurnChanged();
    EXPECT_FALSE(w.isVisible());
}
