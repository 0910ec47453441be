// The player window over the fixture turn with more empires, offscreen: the Info tab and the
// chart as built, the pages through the real widgets, Move Capital with picks on the map, the
// message viewer, and the treaty questions through the real dialog with their pause.
#include <gtest/gtest.h>

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "OrdersFixture.h"
#include "config/MapOptions.h"
#include "game/Colors.h"
#include "game/Fields.h"
#include "orders/OrderLine.h"
#include "orders/OrdersFile.h"
#include "starmap/MapPicking.h"
#include "windows/FormParts.h"
#include "windows/OVPlayerForm.h"
#include "windows/OVTreatyForm.h"
#include "windows/ObjectList.h"

namespace {

using namespace ov;
using namespace ovtest;

struct PlayerForm : ::testing::Test {
    std::unique_ptr<GameState> g = LoadEmpiresFixture();
    TMapOptions options;
    std::unique_ptr<TfrmPlayer> form;
    std::vector<QString> questions, messages;

    void SetUp() override {
        form = std::make_unique<TfrmPlayer>(*g, options, nullptr);
        form->AskYesNo = [this](const QString& q) {
            questions.push_back(q);
            return true;
        };
        form->ShowMessage = [this](const QString& m) { messages.push_back(m); };
        form->TurnChanged();
        form->RefreshData(true);
    }
    std::string Last(int field) const { return GetField(g->OrderList.back(), field); }
    QPushButton* Ok() const { return form->OkButtons.at(form->Model().Page()); }
    void ReadProposals() {
        // Player 77 is not in the turn's list: never asked.
        ReadOrdersFromBytes(*g, OrdersFile(FileLine(0, 0, 0, "REPLY", 0, 0, 0, 4, 77, "") + "\r\n" +
                                           FileLine(0, 0, 0, "REPLY", 0, 0, 0, 4, 5, "") + "\r\n" +
                                           FileLine(0, 0, 0, "TECH", 0, 0, 0, 10, 0, "") + "\r\n" +
                                           FileLine(0, 0, 0, "REPLY", 0, 0, 0, 4, 11, "") + "\r\n"));
        form->TurnChanged();
    }
};

// Answers the treaty dialogs as they open with the real widgets: each answer's radio button
// and OK, or (none) the dialog closed without OK. Records each dialog's empire and when it
// opened.
struct DialogAnswerer {
    std::vector<std::optional<TreatyAnswer>> answers;
    std::vector<QString> empires;
    std::vector<qint64> openedAt;
    QElapsedTimer clock;
    QTimer poll;

    explicit DialogAnswerer(std::vector<std::optional<TreatyAnswer>> given) : answers(std::move(given)) {
        clock.start();
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            auto* d = qobject_cast<TfrmTreatyProposal*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible()) return;
            const size_t i = empires.size();
            empires.push_back(d->lblEmpire->text());
            openedAt.push_back(clock.elapsed());
            EXPECT_TRUE(d->rbAccept->isChecked());  // every question starts on Accept
            const std::optional<TreatyAnswer> a = i < answers.size() ? answers[i] : std::nullopt;
            if (!a) {
                d->reject();
                return;
            }
            (*a == taReject ? d->rbReject : *a == taNoReply ? d->rbNoReply : d->rbAccept)->setChecked(true);
            d->btnOK->click();
        });
        poll.start();
    }
};

}  // namespace

TEST_F(PlayerForm, InfoTabAndLists) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Orvan Republic"));
    EXPECT_EQ(form->lblPlayerName->text(), QStringLiteral("Alice"));
    EXPECT_EQ(form->lblPlayerEmail->text(), QStringLiteral("a@x"));
    EXPECT_EQ(form->lblPlayerTech->text(), QStringLiteral("3"));
    struct Row {
        const char* text;
        TColor color;
        int bar;
    };
    const Row rows[] = {{" 40%", clr::Red, 40},
                        {" 50%", clr::Yellow, 50},
                        {" 99%", clr::Yellow, 99},
                        {"100%", clr::Lime, 100},
                        {"120%", clr::Lime, 100}};
    for (size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(form->RatingLabels[k]->text(), QString::fromLatin1(rows[k].text));
        EXPECT_TRUE(form->RatingLabels[k]->styleSheet().contains(ToQColor(rows[k].color).name()));
        EXPECT_EQ(form->RatingBars[k]->value(), rows[k].bar);
    }
    EXPECT_EQ(form->lstPlayerResults->count(), 1);
    EXPECT_EQ(form->lstPlayerMessages->count(), 1);
    EXPECT_EQ(form->lstPlayerRelations->count(), 1);
    for (QToolButton* b : form->pnlPlayerButtons->findChildren<QToolButton*>()) EXPECT_TRUE(b->isEnabled());

    // Recipients: everyone first, then the empires 1 to 899.
    ASSERT_EQ(form->cbPlayerNames->count(), 5);
    EXPECT_EQ(form->cbPlayerNames->itemText(0), QStringLiteral("<All Player Empires>"));
    EXPECT_EQ(form->cbPlayerNames->itemText(4), QStringLiteral("Player #12 - Twelfth Night"));
    EXPECT_EQ(form->cbProposeTreatyPlayers->count(), 4);

    // A double-click on a message shows it in full.
    form->pcPlayers->setCurrentWidget(form->tsMessages);
    QTest::mouseDClick(form->lstPlayerMessages->viewport(), Qt::LeftButton, {},
                       form->lstPlayerMessages->visualItemRect(form->lstPlayerMessages->item(0)).center());
    EXPECT_TRUE(form->frmPlayerMessage->isVisible());
    EXPECT_EQ(form->frmPlayerMessage->Memo1->toPlainText(),
              QStringLiteral("Message From Kethari Dominion: greetings"));
}

// The chart as a load leaves it: a series per listed empire 1 to 11 with its title, colour and
// width (the own one wider); the others hidden with their legend entries; the labels below.
TEST_F(PlayerForm, VictoryPointChart) {
    std::vector<int> shown;
    for (size_t i = 0; i < form->Series.size(); ++i) {
        QLineSeries* s = form->Series[i];
        EXPECT_EQ(s->objectName(), QStringLiteral("Series%1").arg(i + 1));
        if (!s->isVisible()) {
            EXPECT_TRUE(s->name().isEmpty());
            EXPECT_EQ(s->count(), 0);
            continue;
        }
        const int n = static_cast<int>(i) + 1;
        shown.push_back(n);
        SCOPED_TRACE(n);
        EXPECT_EQ(s->pen().color(), ToQColor(DarkenColor(EmpireColors(n), 25)));
        EXPECT_EQ(s->pen().width(), n == 3 ? 4 : 2);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 3, 5, 11}));
    EXPECT_EQ(form->Series[2]->name(), QStringLiteral("Orvan Republic"));
    EXPECT_EQ(form->Series[2]->points(), (QList<QPointF>{{2, 30}, {1, 10}, {0, 20}}));
    QChart* chart = form->VPChart->chart();
    EXPECT_TRUE(chart->title().isEmpty());
    EXPECT_EQ(chart->legend()->alignment(), Qt::AlignLeft);
    int legend = 0;
    form->pcPlayers->setCurrentWidget(form->tsVPChart);
    QApplication::processEvents();
    for (QLegendMarker* m : chart->legend()->markers()) legend += m->isVisible() ? 1 : 0;
    EXPECT_EQ(legend, 4);
    // A click on an empire's legend entry hides its line and keeps the entry; it stays hidden
    // when the chart is filled again, and a second click shows it again.
    QLegendMarker* own = chart->legend()->markers(form->Series[2]).value(0);
    ASSERT_TRUE(own);
    emit own->clicked();
    EXPECT_FALSE(form->Series[2]->isVisible());
    EXPECT_TRUE(own->isVisible());
    form->TurnChanged();
    EXPECT_FALSE(form->Series[2]->isVisible());
    emit own->clicked();
    EXPECT_TRUE(form->Series[2]->isVisible());
    auto* bottom = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    ASSERT_TRUE(bottom);
    EXPECT_EQ(bottom->categoriesLabels(), (QStringList{"0", "3103", "3105"}));
    EXPECT_EQ(bottom->labelsAngle(), 90);
    EXPECT_FALSE(chart->axes(Qt::Vertical).value(0)->isVisible());

    // Another load empties what the turn does not have.
    g->PlayerWindow.Reset();
    g->PlayerWindow.Series[6] = VPSeries{true, "Seventh", clr::Red, 2, {{"1", 4}}};
    form->TurnChanged();
    EXPECT_FALSE(form->Series[2]->isVisible());
    EXPECT_EQ(form->Series[2]->count(), 0);
    EXPECT_TRUE(form->Series[6]->isVisible());
    EXPECT_EQ(bottom->categoriesLabels(), (QStringList{"1"}));
}

// The pages through their widgets: each OK adds one empire order and returns to the Info tab;
// Cancel, Esc and a tab change go back without one.
TEST_F(PlayerForm, PagesGiveOrders) {
    form->btnSendMessage->click();
    EXPECT_EQ(form->pcPlayers->currentWidget(), form->tsOrders);
    EXPECT_EQ(form->Model().Page(), PlayerPage::SendMessage);
    EXPECT_EQ(form->cbPlayerNames->currentText(), QStringLiteral("<All Player Empires>"));
    form->mmoPlayerMessage->setPlainText(QStringLiteral("Hello\nall"));
    Ok()->click();
    EXPECT_EQ(Last(ofCode), "MESAG");
    EXPECT_EQ(Last(ofParam5), "0");
    EXPECT_EQ(Last(ofText), "Hello all");
    EXPECT_EQ(Last(ofDescription), "Message to All Players: \"Hello all\"");
    EXPECT_EQ(form->pcPlayers->currentWidget(), form->tsInfo);
    EXPECT_EQ(form->nbPlayer->currentIndex(), 0);
    EXPECT_EQ(form->lstPlayerOrders->count(), 1);

    form->btnProposeTreaty->click();
    EXPECT_EQ(form->cbProposeTreatyPlayers->currentIndex(), 0);
    form->cbProposeTreatyPlayers->setCurrentIndex(2);  // Player #11
    Ok()->click();
    EXPECT_EQ(Last(ofCode), "PEACE");
    EXPECT_EQ(Last(ofParam5), "11");

    form->btnNameEmpire->click();
    QTest::keyClicks(form->edtEmpireName, QStringLiteral("Dawn|Star"));
    QTest::keyClick(form->edtEmpireName, Qt::Key_Return);
    ASSERT_EQ(questions.size(), 1u);  // "|" was left out: asked first
    EXPECT_EQ(Last(ofText), "DawnStar");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("DawnStar"));
    EXPECT_TRUE(form->edtEmpireName->text().isEmpty());

    form->btnEmpireManifesto->click();
    EXPECT_EQ(form->mmoEmpireManifesto->toPlainText(), QStringLiteral("We trade"));
    form->mmoEmpireManifesto->setPlainText(QStringLiteral("We trade\nand build"));
    Ok()->click();
    EXPECT_EQ(Last(ofCode), "DESCR");
    EXPECT_EQ(Last(ofText), "We trade and build");

    const size_t count = g->OrderList.size();
    form->btnSendMessage->click();
    QTest::keyClick(form->mmoPlayerMessage, Qt::Key_Escape);
    EXPECT_EQ(form->pcPlayers->currentWidget(), form->tsInfo);
    EXPECT_EQ(form->Model().Page(), PlayerPage::Default);
    form->btnInvestInTech->click();
    form->spnCredits->setValue(150);
    QTest::keyClick(form->spnCredits, Qt::Key_Escape);
    EXPECT_EQ(form->pcPlayers->currentWidget(), form->tsInfo);
    form->btnBreakTreaty->click();
    form->pcPlayers->setCurrentWidget(form->tsResults);
    EXPECT_EQ(form->Model().Page(), PlayerPage::Default);
    EXPECT_EQ(form->nbPlayer->currentIndex(), 0);
    EXPECT_EQ(g->OrderList.size(), count);

    form->btnInvestInTech->click();
    form->spnCredits->setValue(150);
    Ok()->click();
    EXPECT_EQ(Last(ofDescription), "Invest 150 Credits in Technology Research");

    // Delete on the order list asks first, naming the order.
    form->btnSendMessage->click();
    form->ShowInfo();
    form->pcPlayers->setCurrentWidget(form->tsOrders);
    form->lstPlayerOrders->setCurrentRow(0);
    const QString first = QString::fromStdString(GetField(g->OrderList.front(), ofDescription));
    QTest::keyClick(form->lstPlayerOrders, Qt::Key_Delete);
    EXPECT_EQ(questions.back(), QStringLiteral("Delete Order. Are you sure?\n\n") + first);
    EXPECT_EQ(GetField(g->OrderList.front(), ofCode), "PEACE");
}

// Move Capital: the map's pick fills the label; a foreign system leaves OK off and gives
// nothing, an own one moves the capital.
TEST_F(PlayerForm, MoveCapital) {
    form->btnMoveCapital->click();
    EXPECT_TRUE(g->Pick.PickingDest);
    EXPECT_FALSE(Ok()->isEnabled());
    ASSERT_TRUE(DestPicked(*g, 1, kVexhold));
    form->DestinationPicked();
    EXPECT_EQ(form->lblNewCapital->text(), QStringLiteral("New Capital: Vexhold"));
    EXPECT_FALSE(Ok()->isEnabled());
    EXPECT_FALSE(form->lblCapitalStatus->text().isEmpty());
    form->Model().MoveCapitalOk();
    EXPECT_TRUE(g->OrderList.empty());

    form->btnMoveCapital->click();
    ASSERT_TRUE(DestPicked(*g, 1, kCyrene));
    form->DestinationPicked();
    EXPECT_EQ(form->lblNewCapital->text(), QStringLiteral("New Capital: Cyrene"));
    ASSERT_TRUE(Ok()->isEnabled());
    Ok()->click();
    EXPECT_EQ(Last(ofDescription), "Move Capital to Cyrene");
    EXPECT_FALSE(g->Pick.PickingDest);
    EXPECT_TRUE(form->lblNewCapital->text().isEmpty());

    // Hiding the window ends the pick.
    form->btnMoveCapital->click();
    form->hide();
    EXPECT_FALSE(g->Pick.PickingDest);
}

// Two proposals: two dialogs, one after the other, each after the pause; Reject rewrites the
// first in place, closing the second without OK leaves it unanswered.
TEST_F(PlayerForm, TreatyQuestionsAfterALoad) {
    ReadProposals();
    ASSERT_TRUE(g->PendingTreatyReplies);
    DialogAnswerer answerer({taReject, std::nullopt});
    const qint64 start = answerer.clock.elapsed();
    form->AnswerPendingTreaties();
    EXPECT_TRUE(form->TreatyRoundRunning());
    EXPECT_TRUE(answerer.empires.empty());  // nothing before the pause
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->TreatyRoundRunning(); }, 5000));
    EXPECT_EQ(answerer.empires, (std::vector<QString>{"Kethari Dominion", "Eleventh Hour"}));
    ASSERT_EQ(answerer.openedAt.size(), 2u);
    EXPECT_GE(answerer.openedAt[0] - start, 240);
    EXPECT_GE(answerer.openedAt[1] - answerer.openedAt[0], 240);

    ASSERT_EQ(g->OrderList.size(), 4u);
    EXPECT_EQ(GetField(g->OrderList[0], ofParam4), "4");
    EXPECT_EQ(GetField(g->OrderList[1], ofParam4), "2");
    EXPECT_EQ(GetField(g->OrderList[1], ofDescription), "Reject Treaty with Kethari Dominion");
    EXPECT_EQ(GetField(g->OrderList[3], ofParam4), "4");
    EXPECT_EQ(GetField(g->OrderList[3], ofDescription), "Peace Treaty Proposed By Eleventh Hour");
    EXPECT_EQ(form->lstPlayerOrders->ItemField(1, 6), "Reject Treaty with Kethari Dominion");

    // A double-click on a REPLY order asks again.
    answerer.answers.push_back(taAccept);
    form->pcPlayers->setCurrentWidget(form->tsOrders);
    QTest::mouseDClick(form->lstPlayerOrders->viewport(), Qt::LeftButton, {},
                       form->lstPlayerOrders->visualItemRect(form->lstPlayerOrders->item(1)).center());
    ASSERT_EQ(answerer.empires.size(), 3u);
    EXPECT_EQ(GetField(g->OrderList[1], ofDescription), "Accept Treaty with Kethari Dominion");
}

// On a past turn nothing is asked, and a double-click is refused.
TEST_F(PlayerForm, NoTreatyQuestionsOnAPastTurn) {
    ReadProposals();
    g->IsCurrentTurn = false;
    DialogAnswerer answerer({taReject});
    form->AnswerPendingTreaties();
    EXPECT_FALSE(form->TreatyRoundRunning());
    QTest::qWait(400);
    EXPECT_TRUE(answerer.empires.empty());
    EXPECT_FALSE(form->GetTreatyResponse(1));
    EXPECT_TRUE(answerer.empires.empty());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), QStringLiteral("This isn't the current turn. You can't modify it."));
    EXPECT_EQ(GetField(g->OrderList[1], ofParam4), "4");
}
