// The leader window over the small fixture turn, offscreen: the Info tab and its buttons, a
// report-to destination picked on the map through the page, the Train and Mission pages' OK
// states and orders, Delete on the order list, and a captured leader.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
#include "windows/OVLdrForm.h"
#include "windows/ObjectList.h"

namespace {

using namespace ov;
using namespace ovtest;

struct LeaderForm : ::testing::Test {
    std::unique_ptr<GameState> g = LoadFixture();
    TMapOptions options;
    std::unique_ptr<TfrmLeader> form;
    std::vector<QString> questions, messages;

    void SetUp() override {
        form = std::make_unique<TfrmLeader>(*g, options, nullptr);
        form->AskYesNo = [this](const QString& q) {
            questions.push_back(q);
            return true;
        };
        form->ShowMessage = [this](const QString& m) { messages.push_back(m); };
        form->TurnChanged();
        ASSERT_TRUE(g->SelectLeader(kGovernor));
        form->SelectionChanged();
    }
    std::string LastOrder(int field) const { return GetField(g->OrderList.back(), field); }
    QPushButton* Ok() const { return form->OkButtons.at(form->Model().Page()); }
    // The map's side of a pick: DestPicked, then the page hears of it.
    void PickOnMap(int kind, int32_t id) {
        ASSERT_TRUE(DestPicked(*g, kind, id));
        form->DestinationPicked();
    }
};

}  // namespace

TEST_F(LeaderForm, ShowsTheLeader) {
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Ilse"));
    EXPECT_EQ(form->lblLeaderLoc->text(), QStringLiteral("Assigned to System Belelia"));
    EXPECT_EQ(form->lblLeaderPlr->text(), QStringLiteral("Orvan Republic"));
    EXPECT_EQ(form->lblLeaderHealth->text(), QStringLiteral("Good"));
    EXPECT_EQ(form->btnLeaderReportTo->toolTip(), QStringLiteral("Report To"));
    for (QToolButton* b : {form->btnNameLeader, form->btnLeaderReportTo, form->btnTrainLeader,
                           form->btnStartMission, form->btnLeaderNote, form->btnLeaderWait})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(form->pcLeaders->isTabVisible(1));
    EXPECT_GE(form->minimumWidth(), 328);
}

// Report To: the destination is picked on the map while the page is open; OK stays off until
// then, and the order is listed once given.
TEST_F(LeaderForm, ReportToThroughAPickOnTheMap) {
    form->btnLeaderReportTo->click();
    EXPECT_EQ(form->pcLeaders->currentWidget(), form->tsOrders);
    EXPECT_TRUE(g->Pick.PickingDest);
    EXPECT_EQ(g->Pick.PickOwner, kLeaderWindowPick);
    EXPECT_EQ(form->gbLeaderReportTo->title(), QStringLiteral("Leader Report To"));
    EXPECT_EQ(form->lblLeaderReportToDist->text(), QStringLiteral("Distance: "));
    EXPECT_FALSE(Ok()->isEnabled());

    PickOnMap(1, kDunokan);
    EXPECT_EQ(form->lblLeaderReportToDest->text(), QStringLiteral("Destination: Dunokan"));
    EXPECT_EQ(form->lblLeaderReportToDist->text(), QStringLiteral("Distance: 20.00"));
    EXPECT_EQ(form->lblLeaderReportToTime->text(), QStringLiteral("Time: 10 hours"));
    ASSERT_TRUE(Ok()->isEnabled());
    Ok()->click();
    EXPECT_FALSE(g->Pick.PickingDest);
    EXPECT_EQ(form->pcLeaders->currentWidget(), form->tsInfo);
    EXPECT_EQ(g->OrderList.back(), "0|0|500|3|RPTTO|40|0|0|0|40||0|0|Ilse Report To System Dunokan");
    ASSERT_EQ(form->lstLeaderOrders->count(), 1);
    EXPECT_EQ(form->lstLeaderOrders->ItemLine(0), "2|40|0|0|0|Report To System Dunokan");

    // Cancel ends the session: a later pick reaches no label of the page.
    form->btnLeaderReportTo->click();
    form->ShowInfo();
    EXPECT_FALSE(g->Pick.PickingDest);
}

// Train: the first skill is chosen for the leader and the price follows the universities
// where it will be; the box is cleared afterwards.
TEST_F(LeaderForm, TrainPage) {
    form->btnTrainLeader->click();
    EXPECT_EQ(form->cbSkillTypes->currentText(), QStringLiteral("Diplomacy"));
    EXPECT_EQ(form->lblSkillCost->text(), QStringLiteral("Cost: 25 Credits (Result = +7% skill)"));
    ASSERT_TRUE(Ok()->isEnabled());
    Ok()->click();
    EXPECT_EQ(LastOrder(ofDescription), "Learn Diplomacy Skill for Ilse");
    EXPECT_EQ(form->cbSkillTypes->currentIndex(), -1);
    EXPECT_EQ(form->lblSkillCost->text(), QString());

    // A skills text that names no skill type leaves the box empty and OK off.
    g->SetLeaderField(kGovernor, lfSkills, "Piloting (30%)");
    form->btnTrainLeader->click();
    EXPECT_EQ(form->cbSkillTypes->currentIndex(), -1);
    EXPECT_FALSE(Ok()->isEnabled());
}

// Mission: OK waits for both the mission type and a target picked on the map.
TEST_F(LeaderForm, MissionNeedsTypeAndTarget) {
    form->btnStartMission->click();
    EXPECT_EQ(form->cbMissionTypes->currentIndex(), -1);
    EXPECT_FALSE(Ok()->isEnabled());
    PickOnMap(2, kRaider);
    EXPECT_EQ(form->lblMissionDest->text(), QStringLiteral("Destination: 10/12/0 (Raider)"));
    EXPECT_FALSE(Ok()->isEnabled());  // no type yet
    form->cbMissionTypes->setCurrentIndex(form->cbMissionTypes->findText(QStringLiteral("Survey")));
    EXPECT_EQ(form->lblMissionRisk->text(), QStringLiteral("Risk: Low"));
    ASSERT_TRUE(Ok()->isEnabled());
    Ok()->click();
    EXPECT_EQ(LastOrder(ofDescription), "Mission: Survey - Ship \"Raider\"");
    EXPECT_EQ(form->cbMissionTypes->currentIndex(), -1);
}

// Name, Note (F9) and Wait; Delete on the order list after the question.
TEST_F(LeaderForm, NameNoteWaitAndDelete) {
    form->btnNameLeader->click();
    EXPECT_EQ(form->edtLeaderName->text(), QStringLiteral("Ilse"));
    form->edtLeaderName->setText(QStringLiteral("Ilse Varro"));
    Ok()->click();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Ilse Varro"));

    QTest::keyClick(form.get(), Qt::Key_F9);
    ASSERT_EQ(form->Model().Page(), LeaderPage::LeaderNote);
    form->edtLeaderNote->setText(QStringLiteral("Watch the border"));
    Ok()->click();
    EXPECT_EQ(form->lblLeaderNotes->text(), QStringLiteral("Watch the border"));

    form->btnLeaderWait->click();
    EXPECT_EQ(form->sbLeaderWait->Position(), 50);
    form->sbLeaderWait->SetPosition(70);
    EXPECT_EQ(form->lblLeaderWait->text(), QStringLiteral("Wait Until Hour: 70"));
    Ok()->click();
    ASSERT_EQ(form->lstLeaderOrders->count(), 3);
    EXPECT_EQ(LastOrder(ofDescription), "Wait Until Hour: 70");

    form->lstLeaderOrders->setCurrentRow(1);
    const QString named =
        QStringLiteral("Delete Order. Are you sure?\n\n") +
        QString::fromStdString(GetField(
            g->OrderList[static_cast<size_t>(form->lstLeaderOrders->OrderIndexAt(1))], ofDescription));
    QTest::keyClick(form->lstLeaderOrders, Qt::Key_Delete);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], named);
    ASSERT_EQ(form->lstLeaderOrders->count(), 2);
    EXPECT_EQ(form->lstLeaderOrders->currentRow(), 1);  // the same place stays selected
    EXPECT_EQ(form->lblLeaderNotes->text(), QString());
}

// A prisoner held by the player: only Release/Move and the note.
TEST_F(LeaderForm, CapturedLeader) {
    g->SetLeaderField(kGovernor, lfOwner, "5");
    g->SetLeaderField(kGovernor, lfLeaderStatus, "2");
    form->RefreshData(false);
    EXPECT_EQ(form->lblLeaderPlr->text(), QStringLiteral("Orvan Republic ** CAPTURED **"));
    EXPECT_EQ(form->btnLeaderReportTo->toolTip(), QStringLiteral("Release/Move Prisoner"));
    EXPECT_TRUE(form->btnLeaderReportTo->isEnabled());
    EXPECT_TRUE(form->btnLeaderNote->isEnabled());
    for (QToolButton* b :
         {form->btnNameLeader, form->btnTrainLeader, form->btnStartMission, form->btnLeaderWait})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    form->btnLeaderReportTo->click();
    EXPECT_EQ(form->gbLeaderReportTo->title(), QStringLiteral("Release/Move Leader To"));
    PickOnMap(2, kFreighter);
    Ok()->click();
    EXPECT_EQ(LastOrder(ofDescription), "Ilse Release To Unit Lodestar");
}
