// The system window over the small fixture turn, offscreen: one flow through the real widgets
// for each kind of page, the order list's Delete and drag and drop, and what a turn load and a
// new selection do to an open page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "OrdersFixture.h"
#include "config/MapOptions.h"
#include "controls/SlideBar.h"
#include "game/Fields.h"
#include "orders/OrderLine.h"
#include "starmap/MapPicking.h"
#include "windows/OVSysForm.h"
#include "windows/ObjectList.h"

namespace {

using namespace ov;
using namespace ovtest;

struct SystemForm : ::testing::Test {
    std::unique_ptr<GameState> g = LoadFixture();
    TMapOptions options;
    std::unique_ptr<TfrmSystem> form;
    std::vector<QString> questions, messages;
    bool answer = true;

    void SetUp() override {
        g->FacilityList.Append("3|0|20|6|2|2");  // two transport hubs at Belelia
        g->BuildFacilityTable();
        form = std::make_unique<TfrmSystem>(*g, options, nullptr);
        form->AskYesNo = [this](const QString& q) {
            questions.push_back(q);
            return answer;
        };
        form->ShowMessage = [this](const QString& m) { messages.push_back(m); };
        form->TurnChanged();
        ASSERT_TRUE(g->SelectSystem(kBelelia));
        form->SelectionChanged();
    }
    std::vector<std::string> Descriptions() const {
        std::vector<std::string> out;
        for (const auto& l : g->OrderList) out.push_back(GetField(l, ofDescription));
        return out;
    }
    QPushButton* Ok() const { return form->OkButtons.at(form->Model().Page()); }
    void Choose(QComboBox* box, const char* text) {
        box->setCurrentIndex(box->findText(QString::fromLatin1(text)));
        ASSERT_GE(box->currentIndex(), 0) << text;
    }
};

}  // namespace

TEST_F(SystemForm, ShowsTheSystemAndItsCommands) {
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Belelia"));
    EXPECT_EQ(form->lblCommodities[0]->text(), QStringLiteral("100"));
    EXPECT_EQ(form->lblFacilities[4]->text(), QStringLiteral("3"));  // colonist schools
    EXPECT_TRUE(form->btnBuildFacility->isEnabled());
    EXPECT_FALSE(form->btnInvestInTech->isEnabled());
    EXPECT_FALSE(form->pcSystems->isTabVisible(1));  // the Orders tab shows only with a page

    ASSERT_TRUE(g->SelectSystem(kVexhold));
    form->SelectionChanged();
    EXPECT_FALSE(form->btnBuildFacility->isEnabled());
    EXPECT_TRUE(form->btnSystemNote->isEnabled());
    EXPECT_TRUE(form->lblStatus->isVisibleTo(form.get()));
}

// Build, train, trade, wait and the note as a marker, each through its page's widgets.
TEST_F(SystemForm, PagesGiveTheirOrders) {
    form->btnBuildFacility->click();
    EXPECT_EQ(form->pcSystems->currentWidget(), form->tsOrders);
    EXPECT_FALSE(Ok()->isEnabled());  // no type chosen yet
    Choose(form->cbFacilityTypes, "Farm");
    EXPECT_EQ(form->lblFacilityTypeCost->text(), QStringLiteral("80 Credits, 50 Food"));
    ASSERT_TRUE(Ok()->isEnabled());
    Ok()->click();
    EXPECT_EQ(form->pcSystems->currentWidget(), form->tsInfo);
    EXPECT_FALSE(form->pcSystems->isTabVisible(1));

    form->btnTrainColonists->click();
    EXPECT_EQ(form->sbTrainColonistsQty->Max(), 7);
    EXPECT_EQ(form->sbTrainColonistsQty->Position(), 6);
    form->sbTrainColonistsQty->SetPosition(7);
    form->chkTrainColonistsRecur->setChecked(true);
    EXPECT_EQ(form->lblTrainColonistDetails->text(), QStringLiteral("Train Maximum Colonists Every Turn"));
    Ok()->click();

    form->btnTrade->click();
    EXPECT_EQ(form->spnTradeQty->maximum(), 100);  // two hubs: 25 x 2 + 50
    form->spnTradeQty->setValue(100);
    Choose(form->cbTradeCommodityTypeOut, "Metals");
    Choose(form->cbTradeCommodityTypeIn, "Food");
    EXPECT_EQ(form->lblTradeEstimatedQty->text(), QStringLiteral("Estimated amount of Food received: 190"));
    form->spnTradeQty->setValue(0);
    EXPECT_EQ(form->lblTradeEstimatedQty->text(), QString());  // never an old estimate
    EXPECT_FALSE(Ok()->isEnabled());
    form->spnTradeQty->setValue(10);
    Ok()->click();

    form->btnSystemWait->click();
    form->sbSystemWait->SetPosition(30);
    EXPECT_EQ(form->lblSystemWait->text(), QStringLiteral("Wait Until Hour: 30"));
    Ok()->click();

    QTest::keyClick(form.get(), Qt::Key_F9);  // F9 opens the note page
    ASSERT_EQ(form->Model().Page(), SystemPage::SystemNote);
    form->edtSystemNote->setText(QStringLiteral("Zo\u00eb's depot"));
    form->chkSystemNoteAsMarker->setChecked(true);
    const size_t markers = g->Map.FMarkers.size();
    Ok()->click();
    ASSERT_EQ(questions.size(), 1u);  // the accented letter cannot be sent: asked first
    EXPECT_NE(questions[0].indexOf(QStringLiteral("\"Zo's depot\"")), -1) << questions[0].toStdString();
    EXPECT_EQ(g->Map.FMarkers.size(), markers + 1);
    EXPECT_EQ(form->lblSystemNotes->text(), QStringLiteral("Zo's depot"));

    EXPECT_EQ(Descriptions(), (std::vector<std::string>{
                                  "Build Farm Facility", "Train Maximum Colonists (Recurring)",
                                  "Trade 10 Metals for Food", "Wait Until Hour: 30", "Note: Zo's depot"}));
    EXPECT_EQ(form->lstSystemOrders->count(), 5);
}

// Transport: the destination comes from the map during the page's pick; the line appears with
// the order; a rename shows at once and reaches the transfer aimed at the system.
TEST_F(SystemForm, TransportWithAPickAndRename) {
    form->btnTransportViaHub->click();
    EXPECT_TRUE(g->Pick.PickingDest);
    Choose(form->cbTransportCommodityType, "Food");
    EXPECT_FALSE(Ok()->isEnabled());  // no destination yet
    ASSERT_TRUE(DestPicked(*g, 1, kCyrene));
    form->DestinationPicked();
    EXPECT_EQ(form->lblTransportDest->text(), QStringLiteral("Destination: Cyrene"));
    EXPECT_EQ(form->lblTransportDist->text(), QStringLiteral("Distance: 10.00"));
    ASSERT_TRUE(Ok()->isEnabled());
    form->spnTransportQty->setValue(25);
    Ok()->click();
    EXPECT_FALSE(g->Pick.PickingDest);
    EXPECT_EQ(g->Map.FLines.back()->LineType, TLineType::XFerLine);

    // Cyrene renames itself: the transfer aimed at it follows.
    ASSERT_TRUE(g->SelectSystem(kCyrene));
    form->SelectionChanged();
    form->btnNameSystem->click();
    EXPECT_EQ(form->edtSysName->text(), QStringLiteral("Cyrene"));
    form->edtSysName->setText(QStringLiteral("Belelia"));
    Ok()->click();
    EXPECT_EQ(messages, std::vector<QString>{QStringLiteral("System Name Already Exists")});
    EXPECT_EQ(form->Model().Page(), SystemPage::NameSystem);
    form->edtSysName->setText(QStringLiteral("Nova Cyrene"));
    QTest::keyClick(form->edtSysName, Qt::Key_Return);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Nova Cyrene"));
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Belelia Transfer 25 Food to Nova Cyrene",
                                                        "Rename System \"Cyrene\" to \"Nova Cyrene\""}));

    // A page opened for one system is cancelled when another is selected.
    form->btnTransportViaHub->click();
    ASSERT_TRUE(g->SelectSystem(kDunokan));
    form->SelectionChanged();
    EXPECT_EQ(form->Model().Page(), SystemPage::Default);
    EXPECT_FALSE(g->Pick.PickingDest);
    EXPECT_EQ(form->pcSystems->currentWidget(), form->tsInfo);
}

// The order list: Delete asks and takes the order and its map line away; a drag moves it.
TEST_F(SystemForm, DeleteAndDragInTheOrderList) {
    form->btnTransportViaHub->click();
    Choose(form->cbTransportCommodityType, "Metals");
    ASSERT_TRUE(DestPicked(*g, 1, kDunokan));
    form->DestinationPicked();
    Ok()->click();
    form->btnSystemWait->click();
    Ok()->click();
    const size_t lines = g->Map.FLines.size();
    TObjectList* list = form->lstSystemOrders;
    ASSERT_EQ(list->count(), 2);

    // Drag: the wait order onto the transfer (the window is told by the list).
    emit list->MoveRequested(1, 0);
    EXPECT_EQ(Descriptions().front(), "Wait Until Hour: 50");
    EXPECT_EQ(list->ItemField(0, 6), "Wait Until Hour: 50");

    list->setCurrentRow(1);
    answer = false;
    QTest::keyClick(list, Qt::Key_Delete);
    // The question keeps its words and names the order below them.
    EXPECT_EQ(questions,
              std::vector<QString>{QStringLiteral("Delete Order. Are you sure?\n\n") +
                                   QString::fromStdString(GetField(g->OrderList[1], ofDescription))});
    EXPECT_EQ(g->OrderList.size(), 2u);
    answer = true;
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(Descriptions(), std::vector<std::string>{"Wait Until Hour: 50"});
    EXPECT_EQ(g->Map.FLines.size(), lines - 1);  // the transfer line went with it
    EXPECT_EQ(list->count(), 1);

    // A past turn: Delete is refused with the message, nothing asked.
    g->IsCurrentTurn = false;
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(messages.back(), QStringLiteral("This isn't the current turn. You can't modify it."));
    EXPECT_EQ(g->OrderList.size(), 1u);
}
