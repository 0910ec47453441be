// The main window over the demo game: opening turns, stepping with F7/F8, Ctrl+O, zoom, and
// the closing dialogue with its orders file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QWheelEvent>
#include <cstdlib>

#include "MailboxServer.h"
#include "TestSupport.h"
#include "config/GameSettings.h"
#include "config/MapOptions.h"
#include "game/Fields.h"
#include "game/Vocabulary.h"
#include "mailbox/MailboxProtocol.h"
#include "models/GotoModel.h"
#include "models/ReplayModel.h"
#include "orders/OrderCheck.h"
#include "orders/OrderCodes.h"
#include "orders/OrderModel.h"
#include "orders/OrdersFile.h"
#include "session/GameState.h"
#include "session/TurnLoader.h"
#include "session/ViewerSettings.h"
#include "shell/MainStatusBar.h"
#include "shell/OVSplash.h"
#include "shell/OVViewerU.h"
#include "starmap/MapPicking.h"
#include "starmap/OVViewerPick.h"
#include "starmap/ThreeD.h"
#include "windows/OVCheckForm.h"
#include "windows/OVConfigForm.h"
#include "windows/OVDataGridForm.h"
#include "windows/OVGoto.h"
#include "windows/OVLdrForm.h"
#include "windows/OVMsgCenterForm.h"
#include "windows/OVOnlineForm.h"
#include "windows/OVPlayerForm.h"
#include "windows/OVReplay.h"
#include "windows/OVSysForm.h"
#include "windows/OVUnitForm.h"
#include "windows/ObjectList.h"
#include "windows/QSettingsStore.h"

namespace {

using namespace ov;
namespace fs = std::filesystem;

/// The demo game (turns 3101 to 3105 of game 1, player 3), made once for all tests.
const fs::path& DemoBase() {
    static const ovtest::TempDir dir;
    static const bool made = [] {
        const std::string cmd =
            std::string("\"") + OVGEN_PATH + "\" demo \"" + dir.path().string() + "\" > /dev/null 2>&1";
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) && WEXITSTATUS(rc) == 0;
    }();
    EXPECT_TRUE(made);
    return dir.path();
}

// A viewer over a copy of the demo game, with the dialog and the message boxes answered by the
// test.
struct Viewer {
    Viewer() : store(QString::fromStdString((dir / "settings.ini").string())) {
        fs::copy(DemoBase() / "Turns", dir / "Turns", fs::copy_options::recursive);
        EXPECT_EQ(SetUpFolders(dir.path().string(), g.Dirs), "");
        form = std::make_unique<TForm1>(g, options, store);
        form->ThreeD1->StopTimers();
        form->ThreeD1->ErrorBox = [](const QString&) {};
        form->ChooseTurnFile = [this] {
            ++dialogs;
            return answer;
        };
        form->ShowMessage = [this](const QString& text) { messages.push_back(text.toStdString()); };
        // Treaty questions are recorded and left unanswered.
        form->frmPlayer->AskTreaty = [this](const TreatyQuestion& q) {
            treaties.push_back(q.lblEmpire);
            return std::nullopt;
        };
        form->resize(800, 600);
    }
    std::string TurnFile(int starDate, char kind = 'A') const {
        return g.Dirs.TurnsFolder + "OV001D" + std::to_string(starDate) + "P03" + kind + ".OVT";
    }
    void Open(int starDate) {
        form->LoadTurnFile(TurnFile(starDate));
        ASSERT_EQ(g.TurnFileA, TurnFile(starDate));
        ASSERT_TRUE(messages.empty()) << messages.front();
    }
    /// The demo game's player keeps the classic floating tool windows.
    void Classic() { TGameSettings(store, 1, 3).RegWrite("ClassicWindows", true); }
    void AddRename() { ASSERT_TRUE(AddOrder(g, okSystem, "NAME", g.CapitalSID, "Rename", "New Haven").Done); }

    ovtest::TempDir dir;
    GameState g;
    TMapOptions options;
    QSettingsStore store;
    std::unique_ptr<TForm1> form;
    QString answer;
    int dialogs = 0;
    std::vector<std::string> messages, treaties;
};

TEST(MainWindow, TooltipsAreLightYellowAndALoadedTurnGivesTheCaption) {
    Viewer v;
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0xFF, 0xFF, 0x80));
    v.Open(3105);
    EXPECT_GT(v.g.SystemCount, 0);
    EXPECT_TRUE(v.g.IsCurrentTurn);
    EXPECT_FALSE(v.form->Loading);
    EXPECT_FALSE(v.g.Caption.empty());
    EXPECT_EQ(v.form->windowTitle().toStdString(), v.g.Caption);
}

TEST(MainWindow, StepsBetweenTurnsKeepingViewAndSelection) {
    Viewer v;
    v.Open(3104);
    // A unit that is still there in the next turn.
    GameState next;
    next.Dirs = v.g.Dirs;
    ASSERT_TRUE(LoadTurn(next, v.TurnFile(3105)).Complete);
    int32_t uid = 0;
    for (const auto& line : v.g.UnitList) {
        const int32_t id = std::atoi(GetField(line, 12).c_str());
        if (next.Map.FindUnitRecByID(id) >= 0) {
            uid = id;
            break;
        }
    }
    ASSERT_NE(uid, 0);
    ASSERT_TRUE(v.g.SelectSystem(v.g.CapitalSID));
    ASSERT_TRUE(v.g.SelectUnit(uid));
    v.g.Map.FScale = 3.5f;
    v.g.Map.XRot = 37;
    v.g.Map.FCen.X = 11, v.g.Map.FCen.Y = -12, v.g.Map.FCen.Z = 13;
    const auto expectKept = [&](int starDate) {
        EXPECT_EQ(v.g.TurnFileA, v.TurnFile(starDate));
        EXPECT_EQ(v.g.TurnFileB, v.TurnFile(starDate, 'B'));
        EXPECT_EQ(v.g.StarDate / 100, starDate);
        EXPECT_FLOAT_EQ(v.g.Map.FScale, 3.5f);
        EXPECT_EQ(v.g.Map.XRot, 37);
        EXPECT_EQ(v.g.Map.FCen.X, 11);
        EXPECT_EQ(v.g.Map.FCen.Y, -12);
        EXPECT_EQ(v.g.Map.FCen.Z, 13);
        EXPECT_EQ(v.g.SelSID, v.g.CapitalSID);
        EXPECT_EQ(v.g.SelUID, uid);
        ASSERT_NE(v.g.SelUnitObj, nullptr);
        EXPECT_EQ(v.g.SelUnitObj->ID, uid);
        EXPECT_EQ(v.form->windowTitle().toStdString(), v.g.Caption);
    };
    QTest::keyClick(v.form.get(), Qt::Key_F8);
    expectKept(3105);
    EXPECT_TRUE(v.g.IsCurrentTurn);
    QTest::keyClick(v.form.get(), Qt::Key_F7);
    expectKept(3104);
    EXPECT_FALSE(v.g.IsCurrentTurn);
    EXPECT_TRUE(v.messages.empty());
}

TEST(MainWindow, NoNewerTurnLeavesF8WithoutEffectAndAnOlderTurnRefusesOrders) {
    Viewer v;
    v.Open(3105);
    const size_t orders = v.g.OrderList.size();
    QTest::keyClick(v.form.get(), Qt::Key_F8);
    EXPECT_EQ(v.g.TurnFileA, v.TurnFile(3105));
    EXPECT_EQ(v.g.OrderList.size(), orders);
    EXPECT_TRUE(v.g.IsCurrentTurn);

    QTest::keyClick(v.form.get(), Qt::Key_F7);
    ASSERT_EQ(v.g.TurnFileA, v.TurnFile(3104));
    EXPECT_FALSE(v.g.IsCurrentTurn);
    EXPECT_EQ(CanModifyOrders(v.g).Message, kNotCurrentTurnModify);
    const OrderResult r = AddOrder(v.g, okSystem, "NAME", v.g.CapitalSID, "Rename", "New Haven");
    EXPECT_FALSE(r.Done);
    EXPECT_EQ(r.Message, kNotCurrentTurnModify);
}

TEST(MainWindow, StepWritesTheOrdersOfTheTurnLeftAndKeepsThemWhenThatFails) {
    Viewer v;
    v.Open(3105);
    v.AddRename();
    QTest::keyClick(v.form.get(), Qt::Key_F7);
    ASSERT_EQ(v.g.TurnFileA, v.TurnFile(3104));
    EXPECT_NE(ovtest::ReadFile(v.TurnFile(3105, 'B')).find("New Haven"), std::string::npos);

    // An orders file that cannot be written: the step is not taken, the orders stay.
    QTest::keyClick(v.form.get(), Qt::Key_F8);
    ASSERT_EQ(v.g.TurnFileA, v.TurnFile(3105));
    v.AddRename();
    const size_t orders = v.g.OrderList.size();
    v.g.TurnFileB = (v.dir / "missing" / "OV001D3105P03B.OVT").string();
    QTest::keyClick(v.form.get(), Qt::Key_F7);
    EXPECT_EQ(v.g.TurnFileA, v.TurnFile(3105));
    EXPECT_EQ(v.g.OrderList.size(), orders);
    EXPECT_TRUE(v.g.OrdersModified);
    ASSERT_EQ(v.messages.size(), 1u);
    EXPECT_NE(v.messages[0].find("Cannot write the orders file"), std::string::npos);
}

TEST(MainWindow, CtrlOOpensTheDialogOnlyAndCancelKeepsTheTurn) {
    Viewer v;
    v.Open(3104);
    v.answer = QString::fromStdString(v.TurnFile(3102));
    QTest::keyClick(v.form.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(v.dialogs, 1);
    EXPECT_EQ(v.g.TurnFileA, v.TurnFile(3102));
    EXPECT_FALSE(v.form->Loading);

    v.answer.clear();
    QTest::keyClick(v.form.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(v.dialogs, 2);
    EXPECT_EQ(v.g.TurnFileA, v.TurnFile(3102));
    EXPECT_FALSE(v.form->Loading);
    EXPECT_FALSE(v.form->QuitAtStart);
    EXPECT_TRUE(v.messages.empty());
}

TEST(MainWindow, StartWithoutAChosenTurnQuits) {
    Viewer v;
    v.form->Start("");
    EXPECT_EQ(v.dialogs, 1);
    EXPECT_TRUE(v.form->QuitAtStart);
    EXPECT_TRUE(v.messages.empty());
}

TEST(MainWindow, TheMailboxOffersATurnAtStartAndFromTheToolbar) {
    Viewer v;
    EXPECT_FALSE(v.form->tbOnline->isEnabled());  // no mailbox, no button
    const TProtector protector((v.dir / "secret.key").string());
    MemorySettingsStore settings;
    TMailbox box(settings, protector, v.g, MailboxConnection{});
    v.form->SetMailbox(&box);
    EXPECT_TRUE(v.form->tbOnline->isEnabled());
    std::vector<bool> online;
    QString chosen = QString::fromStdString(v.TurnFile(3105));
    v.form->ChooseOnlineTurn = [&](bool atStartup) {
        online.push_back(atStartup);
        return chosen;
    };

    // The open dialog cancelled at start: the online window in its start-up mode gives the turn.
    v.form->Start("");
    EXPECT_EQ(v.dialogs, 1);
    EXPECT_EQ(online, std::vector<bool>{true});
    EXPECT_FALSE(v.form->QuitAtStart);
    EXPECT_EQ(v.g.TurnFileA, v.TurnFile(3105));

    // From the toolbar: the orders of the turn left are written before the new one opens.
    v.messages.clear();
    v.AddRename();
    chosen = QString::fromStdString(v.TurnFile(3104));
    v.form->tbOnline->trigger();
    EXPECT_EQ(online, (std::vector<bool>{true, false}));
    EXPECT_EQ(v.g.TurnFileA, v.TurnFile(3104));
    EXPECT_NE(ovtest::ReadFile(v.TurnFile(3105, 'B')).find("New Haven"), std::string::npos);

    // Nothing chosen: the turn stays.
    chosen.clear();
    v.form->tbOnline->trigger();
    EXPECT_EQ(v.g.TurnFileA, v.TurnFile(3104));
    EXPECT_FALSE(v.form->Loading);
}

TEST(MainWindow, StartRemindsOfTheEmpireNameAndTakesTheStoredPlace) {
    Viewer v;
    // The player's empire still has its default name (and no order renames it).
    std::string report = ovtest::ReadFile(v.TurnFile(3105));
    const size_t at = report.find("\n3|", report.find("[Players]"));
    ASSERT_NE(at, std::string::npos);
    report.replace(at + 3, report.find('|', at + 3) - (at + 3), "Empire #3");
    ovtest::WriteFile(v.TurnFile(3105), report);
    fs::remove(v.TurnFile(3105, 'B'));
    v.form->Start(v.TurnFile(3105));
    EXPECT_FALSE(v.form->QuitAtStart);
    EXPECT_EQ(v.dialogs, 0);
    EXPECT_EQ(v.messages, std::vector<std::string>{"Don't forget to name your empire!"});
    EXPECT_TRUE(v.form->windowState().testFlag(Qt::WindowMaximized));  // nothing stored yet

    // The place saved on closing comes back at the next start.
    v.form->setWindowState(Qt::WindowNoState);
    v.form->setGeometry(30, 40, 700, 500);
    v.form->show();
    ASSERT_TRUE(v.form->close());
    GameState g2;
    g2.Dirs = v.g.Dirs;
    TMapOptions options2;
    TForm1 form(g2, options2, v.store);
    form.ShowMessage = [](const QString&) {};
    form.Start(v.TurnFile(3104));
    EXPECT_FALSE(form.windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(form.geometry().size(), QSize(700, 500));
}

TEST(MainWindow, TheOpenDialogRenamesOldTurnFilesOfEachFolderItShows) {
    Viewer v;
    QFileDialog& dlg = *v.form->dlgLoadTurn;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Orvanta - Load Turn"));
    EXPECT_EQ(dlg.nameFilters(), QStringList{QStringLiteral("Orvanta Turns (OV*A.OVT)")});
    EXPECT_EQ(fs::path(dlg.directory().absolutePath().toStdString()),
              fs::path(v.g.Dirs.TurnsFolder).parent_path());
    const fs::path old = v.dir / "download";
    ovtest::WriteFile(old / "OV3106x03A.OVT", "[GameStats]\r\nGame=1\r\nPlayer=3\r\nStarDate=310612\r\n");
    emit dlg.directoryEntered(QString::fromStdString(old.string()));
    EXPECT_TRUE(fs::exists(v.TurnFile(3106)));
    EXPECT_FALSE(fs::exists(old / "OV3106x03A.OVT"));
}

TEST(MainWindow, OpeningAnotherTurnWritesTheOrdersFirst) {
    Viewer v;
    v.Open(3105);
    v.AddRename();
    v.answer = QString::fromStdString(v.TurnFile(3103));
    v.form->tbOpenTurn->trigger();
    EXPECT_EQ(v.g.TurnFileA, v.TurnFile(3103));
    EXPECT_NE(ovtest::ReadFile(v.TurnFile(3105, 'B')).find("New Haven"), std::string::npos);
}

TEST(MainWindow, ClosingWritesChangedOrdersAndAsksNothing) {
    Viewer v;
    v.Open(3105);
    v.form->show();
    const std::string before = ovtest::ReadFile(v.TurnFile(3105, 'B'));
    const auto stamp = fs::last_write_time(v.TurnFile(3105, 'B'));
    EXPECT_TRUE(v.form->close());
    EXPECT_EQ(ovtest::ReadFile(v.TurnFile(3105, 'B')), before);
    EXPECT_EQ(fs::last_write_time(v.TurnFile(3105, 'B')), stamp);

    v.form->show();
    v.AddRename();
    EXPECT_TRUE(v.form->close());
    EXPECT_FALSE(v.g.OrdersModified);
    EXPECT_NE(ovtest::ReadFile(v.TurnFile(3105, 'B')).find("New Haven"), std::string::npos);
    EXPECT_TRUE(v.messages.empty());
}

// The demo game's turns served by a real local mailbox to the demo account, signed in.
struct OnlineViewer : Viewer {
    explicit OnlineViewer(const std::vector<std::string>& misbehave = {}) {
        fs::copy(DemoBase() / "Turns", serverDir / "turns", fs::copy_options::recursive);
        server = std::make_unique<ovtest::MailboxServer>(serverDir / "turns", misbehave);
        box = std::make_unique<TMailbox>(settings, protector, g, server->Connection());
        EXPECT_TRUE(box->StartSignIn(kDemo).Ok);
        EXPECT_TRUE(box->VerifySignIn(kDemo, server->CodeFor(kDemo)).Ok);
        EXPECT_TRUE(box->RefreshGames().Ok);
        form->SetMailbox(box.get());
        form->ShowWarning = [this](const QString& text) { warnings.push_back(text.toStdString()); };
        form->AskSendOrders = [this](const QString& text) {
            asked.push_back(text.toStdString());
            return reply;
        };
    }
    int Uploads() const { return server->Count("PUT /v1/return/1/3/3105"); }

    static constexpr const char* kDemo = "demo@orvanta.test";
    ovtest::TempDir serverDir, keyDir;
    MemorySettingsStore settings;
    TProtector protector{(keyDir / "secret.key").string()};
    std::unique_ptr<ovtest::MailboxServer> server;
    std::unique_ptr<TMailbox> box;
    QMessageBox::StandardButton reply = QMessageBox::Cancel;
    std::vector<std::string> asked, warnings;
};

TEST(MainWindow, ClosingOffersToSendChangedOrdersOfTheMailboxTurn) {
    OnlineViewer v;
    v.Open(3105);
    EXPECT_EQ(v.form->ThreeD1->Inputs.OnlineStatus, "Online: orders open");
    EXPECT_FALSE(v.form->ThreeD1->Inputs.OrdersSent);
    v.form->show();

    // Orders never sent are offered although unchanged. Cancel keeps the window open, the
    // orders written.
    ASSERT_FALSE(v.g.OrderList.empty());
    EXPECT_FALSE(v.form->close());
    ASSERT_EQ(v.asked.size(), 1u);
    EXPECT_EQ(v.asked[0], "Your orders are saved on this computer.\n\nSend them to the turn mailbox now?");
    v.AddRename();
    EXPECT_FALSE(v.form->close());
    EXPECT_EQ(v.asked.size(), 2u);
    EXPECT_NE(ovtest::ReadFile(v.TurnFile(3105, 'B')).find("New Haven"), std::string::npos);
    EXPECT_EQ(v.Uploads(), 0);

    // No closes without sending; Yes sends and closes.
    v.AddRename();
    v.reply = QMessageBox::No;
    EXPECT_TRUE(v.form->close());
    EXPECT_EQ(v.Uploads(), 0);
    v.form->show();
    v.AddRename();
    v.reply = QMessageBox::Yes;
    EXPECT_TRUE(v.form->close());
    EXPECT_EQ(v.Uploads(), 1);
    EXPECT_TRUE(v.warnings.empty());
    EXPECT_NE(ovtest::ReadFile(v.serverDir / "turns" / "returns" / "OV001D3105P03B.OVT").find("New Haven"),
              std::string::npos);

    // The orders as sent: nothing asked.
    v.asked.clear();
    v.form->show();
    EXPECT_TRUE(v.form->close());
    EXPECT_TRUE(v.asked.empty());

    // An older turn's changed orders are never offered.
    v.form->show();
    v.form->StepTurn(-1);
    ASSERT_EQ(v.g.TurnFileA, v.TurnFile(3104));
    EXPECT_EQ(v.form->ThreeD1->Inputs.OnlineStatus, "");
    v.g.OrdersModified = true;
    EXPECT_TRUE(v.form->close());
    EXPECT_TRUE(v.asked.empty());
}

// After sending, any change makes the map and the status bar say the orders are not sent yet,
// and every way out of the turn (closing, F7/F8, Open Turn) offers to send them, also after a
// turn step has written them.
TEST(MainWindow, OrdersChangedSinceSentShowAndEveryWayOutOffersToSend) {
    OnlineViewer v;
    v.Open(3105);
    v.form->show();
    const auto note = [&] {
        EXPECT_EQ(v.form->StatusBar1->lblOrdersNote->text().toStdString(),
                  v.form->ThreeD1->Inputs.OrdersNote);
        EXPECT_EQ(v.form->StatusBar1->lblOrdersNote->isVisibleTo(v.form.get()),
                  !v.form->ThreeD1->Inputs.OrdersNote.empty());
        return v.form->ThreeD1->Inputs.OrdersNote;
    };
    const std::string changed = "Changed since sent: not sent yet";
    v.AddRename();
    v.reply = QMessageBox::Yes;
    ASSERT_TRUE(v.form->close());
    ASSERT_EQ(v.Uploads(), 1);
    v.form->show();
    EXPECT_TRUE(v.form->ThreeD1->Inputs.OrdersSent);
    EXPECT_EQ(note(), "");

    // A new order, then taken back.
    ASSERT_TRUE(AddOrder(v.g, okSystem, "NAME", v.g.CapitalSID, "Rename", "Old Haven").Done);
    EXPECT_EQ(note(), changed);
    v.form->UndoOrderChange();
    EXPECT_EQ(note(), "");
    ASSERT_TRUE(AddOrder(v.g, okSystem, "NAME", v.g.CapitalSID, "Rename", "Old Haven").Done);

    // F7: Cancel stays on the turn; No steps (writing the orders) without sending.
    v.asked.clear();
    v.reply = QMessageBox::Cancel;
    v.form->StepTurn(-1);
    EXPECT_EQ(v.g.TurnFileA, v.TurnFile(3105));
    v.reply = QMessageBox::No;
    v.form->StepTurn(-1);
    ASSERT_EQ(v.g.TurnFileA, v.TurnFile(3104));
    EXPECT_EQ(v.asked.size(), 2u);
    v.form->StepTurn(+1);  // an old turn's orders are never offered
    ASSERT_EQ(v.g.TurnFileA, v.TurnFile(3105));
    EXPECT_EQ(v.asked.size(), 2u);
    EXPECT_FALSE(v.g.OrdersModified);
    EXPECT_EQ(note(), changed);  // written, but not sent

    // F8 on the newest turn goes nowhere and asks nothing; Open Turn asks.
    v.form->StepTurn(+1);
    EXPECT_EQ(v.asked.size(), 2u);
    v.answer = QString::fromStdString(v.TurnFile(3104));
    v.reply = QMessageBox::Cancel;
    v.form->tbOpenTurnClick();
    EXPECT_EQ(v.g.TurnFileA, v.TurnFile(3105));
    EXPECT_EQ(v.asked.size(), 3u);

    // Closing asks although nothing changed since the turn step wrote the orders; Yes sends them.
    v.reply = QMessageBox::Yes;
    EXPECT_TRUE(v.form->close());
    EXPECT_EQ(v.asked.size(), 4u);
    EXPECT_EQ(v.Uploads(), 2);
    EXPECT_NE(ovtest::ReadFile(v.serverDir / "turns" / "returns" / "OV001D3105P03B.OVT").find("Old Haven"),
              std::string::npos);
    EXPECT_EQ(note(), "");
    EXPECT_TRUE(v.warnings.empty());
}

TEST(MainWindow, AFailedSendOnClosingKeepsTheWindowOpen) {
    OnlineViewer v({"--misbehave", "status=500:disk full", "--misbehave-path", "/v1/return"});
    v.Open(3105);
    v.form->show();
    v.AddRename();
    v.reply = QMessageBox::Yes;
    EXPECT_FALSE(v.form->close());
    EXPECT_TRUE(v.form->isVisible());
    ASSERT_EQ(v.warnings.size(), 1u);
    EXPECT_EQ(v.warnings[0].rfind("Your orders could not be sent:\n\n", 0), 0u) << v.warnings[0];
    EXPECT_NE(v.warnings[0].find("disk full"), std::string::npos);
    EXPECT_NE(ovtest::ReadFile(v.TurnFile(3105, 'B')).find("New Haven"), std::string::npos);
}

TEST(MainWindow, AFailedOrdersWriteKeepsTheWindowOpen) {
    Viewer v;
    v.Open(3105);
    v.form->show();
    v.AddRename();
    v.g.TurnFileB = (v.dir / "missing" / "OV001D3105P03B.OVT").string();
    EXPECT_FALSE(v.form->close());
    EXPECT_TRUE(v.form->isVisible());
    EXPECT_TRUE(v.g.OrdersModified);
    ASSERT_EQ(v.messages.size(), 1u);
    EXPECT_NE(v.messages[0].find("Cannot write the orders file"), std::string::npos);
}

// Another program changed the orders file after the viewer read it: the save is refused, the
// orders stay, and the player is offered to read the file again, which shows its orders.
TEST(MainWindow, ASaveOverAnOutsideChangeOffersToReadTheFileAgain) {
    Viewer v;
    v.Open(3105);
    v.form->show();
    std::vector<std::string> asked;
    bool reload = false;
    v.form->AskReloadOrders = [&](const QString& text) {
        asked.push_back(text.toStdString());
        return reload;
    };
    GameState other;
    other.Dirs = v.g.Dirs;
    ASSERT_TRUE(LoadTurnFile(other, v.TurnFile(3105)).Complete);
    ASSERT_TRUE(
        AddOrder(other, okSystem, "SWAIT", other.CapitalSID, "Wait Until Hour: 42", "", 0, 0, 0, 42).Done);
    ASSERT_TRUE(WriteOrdersFile(other, other.TurnFileB).Written);
    const std::string outside = ovtest::ReadFile(v.TurnFile(3105, 'B'));

    v.AddRename();
    const std::vector<std::string> mine = v.g.OrderList;
    EXPECT_FALSE(v.form->close());
    EXPECT_TRUE(v.form->isVisible());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("The orders file " + v.TurnFile(3105, 'B') + " was changed by another program"),
              std::string::npos)
        << asked[0];
    EXPECT_EQ(v.g.OrderList, mine);
    EXPECT_TRUE(v.g.OrdersModified);
    EXPECT_EQ(ovtest::ReadFile(v.TurnFile(3105, 'B')), outside);

    reload = true;
    EXPECT_FALSE(v.form->close());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_FALSE(v.g.OrdersModified);
    EXPECT_EQ(v.g.OrderList, other.OrderList);
}

TEST(MainWindow, PlusMinusAndWheelZoomWithinLimits) {
    Viewer v;
    v.Open(3105);
    v.g.Map.FScale = 2;
    QTest::keyClick(v.form.get(), '+');
    EXPECT_FLOAT_EQ(v.g.Map.FScale, 2.2f);
    QTest::keyClick(v.form.get(), '-');
    EXPECT_FLOAT_EQ(v.g.Map.FScale, 2.0f);

    const auto wheel = [&](int dy) {
        const QPointF at(100, 100);
        QWheelEvent e(at, v.form->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(v.form->ThreeD1, &e);
        return e.isAccepted();
    };
    EXPECT_TRUE(wheel(120));
    EXPECT_FLOAT_EQ(v.g.Map.FScale, 2.2f);
    EXPECT_TRUE(wheel(-120));
    EXPECT_FLOAT_EQ(v.g.Map.FScale, 2.0f);

    v.g.Map.FScale = 48;
    for (int i = 0; i < 3; ++i) QTest::keyClick(v.form.get(), '+');
    EXPECT_FLOAT_EQ(v.g.Map.FScale, 50.0f);
    v.g.Map.FScale = 0.21f;
    for (int i = 0; i < 3; ++i) QTest::keyClick(v.form.get(), '-');
    EXPECT_FLOAT_EQ(v.g.Map.FScale, 0.2f);
}

}  // namespace

TEST(MainWindow, FunctionKeysCycleOwnSystemsAndUnitsAndF1ShowsTheNeighbourhood) {
    Viewer v;
    v.Open(3105);
    std::vector<int32_t> own;
    for (const auto& s : v.g.Map.FSystems)
        if (s->Player == v.g.PlayerNum && s->PointType != TPointType::ptNone) own.push_back(s->ID);
    ASSERT_GE(own.size(), 2u);
    QTest::keyClick(v.form.get(), Qt::Key_F6);
    EXPECT_EQ(v.g.SelSID, own[0]);
    QTest::keyClick(v.form.get(), Qt::Key_F6);
    EXPECT_EQ(v.g.SelSID, own[1]);
    ASSERT_NE(v.g.SelSysObj, nullptr);
    EXPECT_EQ(v.g.Map.FCen.X, v.g.SelSysObj->X);  // centred
    EXPECT_TRUE(v.g.SelSysObj->IsDataBitSet(dbSelected));
    QTest::keyClick(v.form.get(), Qt::Key_F5);
    EXPECT_EQ(v.g.SelSID, own[0]);

    // F4: an own unit; one at a system selects that system too (without moving the view).
    QTest::keyClick(v.form.get(), Qt::Key_F4);
    ASSERT_NE(v.g.SelUnitObj, nullptr);
    EXPECT_EQ(v.g.SelUnitObj->Player, v.g.PlayerNum);
    EXPECT_EQ(v.g.Map.FCen.X, v.g.SelUnitObj->X);
    if (v.g.SelUnitObj->SystemHere >= 0) {
        EXPECT_EQ(v.g.SelSID, v.g.Map.FSystems[static_cast<size_t>(v.g.SelUnitObj->SystemHere)]->ID);
    }

    QTest::keyClick(v.form.get(), Qt::Key_F1);
    EXPECT_TRUE(v.form->ThreeD1->Inputs.NeighborhoodOnly);
    EXPECT_TRUE(v.g.SelUnitObj->IsDataBitSet(dbNeighborhood));
    QTest::keyClick(v.form.get(), Qt::Key_F1);
    EXPECT_FALSE(v.form->ThreeD1->Inputs.NeighborhoodOnly);
}

TEST(MainWindow, F2CyclesTheMapsGoodsAndToolWindowsPassFunctionKeysOn) {
    Viewer v;
    v.Open(3105);
    v.form->show();
    v.options.CycleShowCommodities = true;
    v.options.CycleShowResources = v.options.CycleShowFacilities = false;
    v.g.Debug.Enabled = true;
    QTest::keyClick(v.form.get(), Qt::Key_F2);
    ASSERT_FALSE(v.g.Debug.Lines().empty());
    EXPECT_EQ(v.g.Debug.Lines().back(), "CycleCategory=Commodities / CycleType=1");
    EXPECT_EQ(v.form->ThreeD1->Inputs.CycleCategory, 1);
    EXPECT_EQ(v.form->ThreeD1->Inputs.CycleType, 1);
    QTest::keyClick(v.form.get(), Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(v.g.Debug.Lines().back(), "CycleCategory=Commodities / CycleType=0");

    // F6 in the configuration window steps to an own system as in the main window; other keys
    // stay there.
    TfrmConfig& config = v.form->frmConfig();
    config.show();
    const int32_t before = v.g.SelSID;
    QTest::keyClick(&config, Qt::Key_F6);
    EXPECT_NE(v.g.SelSID, before);
    ASSERT_NE(v.g.SelSysObj, nullptr);
    EXPECT_EQ(v.g.SelSysObj->Player, v.g.PlayerNum);
    const float scale = v.g.Map.FScale;
    QTest::keyClick(&config, Qt::Key_Plus);
    EXPECT_EQ(v.g.Map.FScale, scale);
}

TEST(MainWindow, TheSplashFadesInAndShowsTheVersion) {
    TfrmSplash splash;
    splash.FadeIn();
    EXPECT_EQ(splash.Opacity(), 255);
    EXPECT_DOUBLE_EQ(splash.windowOpacity(), 1.0);
    EXPECT_EQ(splash.size(), QSize(800, 600));
    EXPECT_EQ(splash.lblVersion->text().toStdString(), "v" + VersionText());
    EXPECT_FALSE(splash.lblPicture->pixmap().isNull());
}

TEST(MainWindow, AClickOnAStackOpensThePickerWithTheUnitFirst) {
    Viewer v;
    v.Open(3105);
    v.form->show();
    v.form->ThreeD1->Paint();
    // A unit in open space drawn right on a system that nothing else is near.
    TLoc3D* sys = nullptr;
    for (const auto& s : v.g.Map.FSystems)
        if (s->PointType != TPointType::ptNone && s->SX > 20 && s->SY > 20 && s->SX < 700 && s->SY < 500 &&
            PickItems(v.g, s->SX, s->SY).size() == 1)
            sys = s.get();
    ASSERT_NE(sys, nullptr);
    TLoc3D& unit = *v.g.Map.FUnits.front();
    unit.SystemHere = -1;
    unit.SX = sys->SX;
    unit.SY = sys->SY;
    const QPoint at(sys->SX, sys->SY);
    ASSERT_EQ(PickItems(v.g, at.x(), at.y()).size(), 2u);

    // Esc: nothing chosen, nothing selected.
    std::vector<std::string> lines;
    const auto answer = [&](const std::function<void(TfrmPicker&)>& act) {
        QTimer::singleShot(0, [&, act] {
            TfrmPicker& p = *v.form->frmPicker;
            lines.clear();
            for (int i = 0; i < p.ListBox1->count(); ++i)
                lines.push_back(p.ListBox1->item(i)->data(Qt::UserRole).toString().toStdString());
            act(p);
        });
    };
    const int32_t selSID = v.g.SelSID, selUID = v.g.SelUID;
    answer([](TfrmPicker& p) { QTest::keyClick(&p, Qt::Key_Escape); });
    QTest::mouseClick(v.form->ThreeD1, Qt::LeftButton, {}, at);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("U|" + std::to_string(unit.ID) + "|", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("S|" + std::to_string(sys->ID) + "|", 0), 0u) << lines[1];
    EXPECT_EQ(v.g.SelUID, selUID);
    EXPECT_EQ(v.g.SelSID, selSID);

    // A click on the first line selects the unit.
    answer([](TfrmPicker& p) {
        const QRect r = p.ListBox1->visualItemRect(p.ListBox1->item(0));
        QTest::mouseClick(p.ListBox1->viewport(), Qt::LeftButton, {}, r.center());
    });
    QTest::mouseClick(v.form->ThreeD1, Qt::LeftButton, {}, at);
    EXPECT_EQ(v.g.SelUID, unit.ID);
}

// Closing the main window while the online window is open closes that window first; it opens
// no turn afterwards.
TEST(MainWindow, ClosingWithTheOnlineWindowOpenClosesItFirst) {
    OnlineViewer v;
    v.Open(3104);
    v.form->show();
    bool closed = false;
    QTimer::singleShot(0, [&] {
        ASSERT_NE(TfrmOnline::OpenWindow(), nullptr);
        v.reply = QMessageBox::No;
        closed = v.form->close();
    });
    v.form->tbOnline->trigger();
    EXPECT_TRUE(closed);
    EXPECT_EQ(TfrmOnline::OpenWindow(), nullptr);
    EXPECT_EQ(v.g.TurnFileA, v.TurnFile(3104));
}

TEST(MainWindow, ATurnDownloadedInTheOnlineWindowOpensAndItsOrdersGoBackOnClosing) {
    OnlineViewer v;
    v.Open(3104);
    v.form->show();
    // The online window from the toolbar: a double-click on the game downloads its newest turn.
    QTimer::singleShot(0, [] {
        auto* online = TfrmOnline::OpenWindow();
        ASSERT_NE(online, nullptr);
        // Nothing modal: the map and the tool windows answer while the online window is open.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        ASSERT_GE(online->FList->topLevelItemCount(), 1);
        QWidget* vp = online->FList->viewport();
        const QPoint at = online->FList->visualItemRect(online->FList->topLevelItem(0)).center();
        QTest::mouseClick(vp, Qt::LeftButton, {}, at);
        QTest::mouseDClick(vp, Qt::LeftButton, {}, at);
    });
    v.form->tbOnline->trigger();
    EXPECT_EQ(v.server->Count("GET /v1/turn/1/3/3105/A"), 1);
    ASSERT_EQ(v.g.TurnFileA, v.TurnFile(3105));
    EXPECT_TRUE(v.g.IsCurrentTurn);
    EXPECT_EQ(v.form->ThreeD1->Inputs.OnlineStatus, "Online: orders open");

    v.AddRename();
    v.reply = QMessageBox::Yes;
    EXPECT_TRUE(v.form->close());
    EXPECT_EQ(v.Uploads(), 1);
    EXPECT_NE(ovtest::ReadFile(v.serverDir / "turns" / "returns" / "OV001D3105P03B.OVT").find("New Haven"),
              std::string::npos);
}

// The system window in the main window: a selection shows it with the Systems button down,
// F6 pressed in it steps to the next own system, F9 stays in it, and a system picked on the map
// reaches its transport page.
TEST(MainWindow, SystemWindowFollowsTheSelectionAndTheMap) {
    Viewer v;
    v.Open(3105);
    v.form->show();
    TfrmSystem* sys = v.form->frmSystem;
    EXPECT_TRUE(v.form->tbSystems->isEnabled());
    EXPECT_FALSE(sys->isVisible());
    QTest::keyClick(v.form.get(), Qt::Key_F6);
    const int32_t first = v.g.SelSID;
    ASSERT_GT(first, 0);
    EXPECT_TRUE(sys->isVisible());
    EXPECT_TRUE(v.form->tbSystems->isChecked());
    EXPECT_EQ(sys->windowTitle().toStdString().rfind(v.g.SelSysObj->Text, 0), 0u);

    QTest::keyClick(sys, Qt::Key_F6);
    EXPECT_NE(v.g.SelSID, first);
    QTest::keyClick(sys, Qt::Key_F9);
    EXPECT_EQ(sys->Model().Page(), SystemPage::SystemNote);

    // Transport: the map hands its pick to the page.
    sys->OpenPage(SystemPage::Transport);
    ASSERT_EQ(sys->Model().Page(), SystemPage::Transport);
    int32_t other = 0;
    for (const auto& s : v.g.Map.FSystems)
        if (s->ID != v.g.SelSID && s->PointType != TPointType::ptNone) other = s->ID;
    ASSERT_GT(other, 0);
    v.form->ThreeD1->OnDestPicked(1, other);
    EXPECT_FALSE(sys->lblTransportDest->text().isEmpty());
    EXPECT_FALSE(sys->lblTransportDist->text().isEmpty());

    // A new name shows in the status bar at once.
    sys->OpenPage(SystemPage::NameSystem);
    sys->edtSysName->setText(QStringLiteral("Fresh Haven"));
    sys->OkButtons.at(SystemPage::NameSystem)->click();
    QApplication::processEvents();
    EXPECT_NE(v.form->StatusBar1->lblSelection->text().indexOf(QStringLiteral("Fresh Haven")), -1);

    // Closing it with the Systems button ends the page and its pick.
    v.form->tbSystems->trigger();
    EXPECT_FALSE(sys->isVisible());
    EXPECT_FALSE(v.g.Pick.PickingDest);
}

// After the start on the current turn the player window opens on the messages and asks the
// two pending proposals one after the other; the Player button shows and hides it; a system
// picked on the map for Move Capital reaches its label. A past turn asks nothing.
TEST(MainWindow, PlayerWindowAfterLoadsAndFromTheToolbar) {
    Viewer v;
    v.Classic();
    TfrmPlayer* player = v.form->frmPlayer;
    EXPECT_TRUE(v.form->tbPlayers->isEnabled());
    v.form->Start(v.TurnFile(3105));
    ASSERT_TRUE(v.g.HasNewMessages);
    EXPECT_TRUE(player->isVisible());
    // Never placed for this game: the player window starts at the map's left edge, the unit
    // window at its right edge.
    EXPECT_EQ(v.form->Settings().Config.Place(TToolWindow::Player), TWindowPlace{});
    EXPECT_LT(player->x(), v.form->frmUnit->x());
    EXPECT_TRUE(v.form->tbPlayers->isChecked());
    EXPECT_EQ(player->pcPlayers->currentWidget(), player->tsMessages);
    EXPECT_TRUE(v.treaties.empty());  // asked after a pause
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player->TreatyRoundRunning(); }, 5000));
    EXPECT_EQ(v.treaties, (std::vector<std::string>{"Kethari Dominion", "Tarsis Hegemony"}));

    v.form->tbPlayers->trigger();
    EXPECT_FALSE(player->isVisible());
    v.form->tbPlayers->trigger();
    EXPECT_TRUE(player->isVisible());

    player->OpenPage(PlayerPage::MoveCapital);
    v.form->ThreeD1->OnDestPicked(1, v.g.CapitalSID);
    EXPECT_EQ(player->lblNewCapital->text().toStdString(),
              "New Capital: " + v.g.Map.FindSystemObj(v.g.CapitalSID)->Text);

    // An order deleted in the system window moves the player window's items up.
    player->ShowInfo();
    ASSERT_GT(player->lstPlayerOrders->count(), 0);
    const int first = player->lstPlayerOrders->OrderIndexAt(0);
    ASSERT_TRUE(v.form->SystemClicked(v.g.CapitalSID, false, true));
    TfrmSystem* sys = v.form->frmSystem;
    sys->AskYesNo = [](const QString&) { return true; };
    int row = -1;
    for (int r = 0; r < sys->lstSystemOrders->count() && row < 0; ++r)
        if (sys->lstSystemOrders->OrderIndexAt(r) >= 0 && sys->lstSystemOrders->OrderIndexAt(r) < first)
            row = r;
    ASSERT_GE(row, 0);
    sys->lstSystemOrders->setCurrentRow(row);
    QTest::keyClick(sys->lstSystemOrders, Qt::Key_Delete);
    EXPECT_EQ(player->lstPlayerOrders->OrderIndexAt(0), first - 1);

    // F7 to a past turn: the window follows, nothing is asked.
    v.treaties.clear();
    QTest::keyClick(v.form.get(), Qt::Key_F7);
    ASSERT_FALSE(v.g.IsCurrentTurn);
    EXPECT_EQ(player->Model().Page(), PlayerPage::Default);
    v.form->AfterTurnChange();
    EXPECT_FALSE(player->TreatyRoundRunning());
    QTest::qWait(300);
    EXPECT_TRUE(v.treaties.empty());
}

// Tool windows never placed start beside the map of the main window's final place, below its
// menu and tool bars, and follow the main window until the player moves them.
TEST(MainWindow, ToolWindowsNeverPlacedStartBesideTheMapAndFollowUntilMoved) {
    Viewer v;
    v.Classic();
    v.form->show();
    v.form->Start(v.TurnFile(3105));
    ASSERT_TRUE(v.form->windowState().testFlag(Qt::WindowMaximized));
    TfrmPlayer* player = v.form->frmPlayer;
    TfrmUnit* unit = v.form->frmUnit;
    const auto mapTop = [&v] { return v.form->mapToGlobal(v.form->ThreeD1->geometry().topLeft()).y(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->isVisible() && player->y() >= mapTop(); }, 2000));
    EXPECT_GE(player->x(), v.form->geometry().left());
    EXPECT_LE(unit->frameGeometry().right(), v.form->geometry().right());

    v.form->setWindowState(Qt::WindowNoState);
    v.form->setGeometry(40, 60, 900, 650);
    EXPECT_GE(player->y(), mapTop());
    EXPECT_EQ(player->x(), 50);
    EXPECT_EQ(unit->frameGeometry().right(), v.form->geometry().right() - 10);
    // The message center along the map's bottom edge.
    EXPECT_EQ(v.form->frmMessages->frameGeometry().bottom(), v.form->geometry().bottom() - 10);

    player->move(300, 320);  // the player's own place
    v.form->move(80, 90);
    EXPECT_EQ(player->pos(), QPoint(300, 320));
    EXPECT_EQ(unit->frameGeometry().right(), v.form->geometry().right() - 10);
}

// The unit window in the main window: F4 shows it for the next own ship. On the Move page the
// trip labels follow the pointer over the map, a click picks the destination and OK draws the
// leg; a second leg starts where the first ends; a reorder and a delete redraw the legs; the
// probe target is drawn where the arrows aim it.
TEST(MainWindow, UnitWindowMovesAShipPickedOnTheMap) {
    Viewer v;
    v.Open(3105);
    v.form->show();
    TfrmUnit* unit = v.form->frmUnit;
    QTest::keyClick(v.form.get(), Qt::Key_F4);
    const int32_t uid = v.g.SelUID;
    ASSERT_GT(uid, 0);
    EXPECT_TRUE(unit->isVisible());
    EXPECT_TRUE(v.form->tbUnits->isChecked());
    // The ship's earlier orders go, so that its legs are only the ones made here.
    for (int32_t i = static_cast<int32_t>(v.g.OrderList.size()) - 1; i >= 0; --i)
        if (IntField(v.g.OrderList[static_cast<size_t>(i)], ofUnitID) == uid) {
            ASSERT_TRUE(DeleteOrder(v.g, i).Done);
        }
    unit->RefreshData(false);

    // Two systems alone under their points on the screen, away from the ship.
    v.form->ThreeD1->Paint();
    const TLoc3D& ship = *v.g.SelUnitObj;
    std::vector<const TLoc3D*> targets;
    for (const auto& s : v.g.Map.FSystems) {
        const auto items = PickItems(v.g, s->SX, s->SY);
        if (s->SX > 5 && s->SY > 5 && s->SX < 795 && s->SY < 500 && items.size() == 1 && items[0].Kind == 1 &&
            (s->X != ship.X || s->Y != ship.Y || s->Z != ship.Z) && targets.size() < 2)
            targets.push_back(s.get());
    }
    ASSERT_EQ(targets.size(), 2u);
    auto legs = [&] {
        std::vector<std::array<int32_t, 6>> out;
        for (const auto& l : v.g.Map.FLines)
            if (l->LineType == TLineType::MoveLine && l->ID() == uid)
                out.push_back({l->Loc3D1.X, l->Loc3D1.Y, l->Loc3D1.Z, l->Loc3D2.X, l->Loc3D2.Y, l->Loc3D2.Z});
        return out;
    };
    QPushButton* ok = unit->OkButtons.at(UnitPage::MoveUnit);
    auto hover = [&](QPoint at) {
        QMouseEvent e(QEvent::MouseMove, at, v.form->ThreeD1->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(v.form->ThreeD1, &e);
    };
    auto moveTo = [&](const TLoc3D& s) {
        unit->btnMoveUnit->click();
        ASSERT_EQ(unit->Model().Page(), UnitPage::MoveUnit);
        const QPoint at(s.SX, s.SY);
        hover(at);
        EXPECT_EQ(unit->lblUnitDest->text().toStdString(), "Destination: " + v.g.Map.LocLabel(s.X, s.Y, s.Z));
        EXPECT_EQ(unit->lblUnitMoveDist->text().left(10), QStringLiteral("Distance: "));
        EXPECT_FALSE(ok->isEnabled());  // shown, not picked
        hover(QPoint(2, 2));
        EXPECT_EQ(unit->lblUnitDest->text().toStdString(), "Destination: ");
        QTest::mouseClick(v.form->ThreeD1, Qt::LeftButton, {}, at);
        ASSERT_TRUE(ok->isEnabled());
        // The starbase carries no fuel: the page says so in red, and OK stays.
        EXPECT_TRUE(unit->lblUnitMoveFuel->text().startsWith(QStringLiteral("Needs ")));
        EXPECT_TRUE(
            unit->lblUnitMoveFuel->text().endsWith(QStringLiteral(" fuel; the ship will have 0.00 then")));
        EXPECT_EQ(unit->lblUnitMoveFuel->palette().color(QPalette::WindowText), QColor(Qt::red));
        ok->click();
        EXPECT_EQ(unit->Model().Page(), UnitPage::Default);
    };
    moveTo(*targets[0]);
    moveTo(*targets[1]);
    const TLoc3D &a = *targets[0], &b = *targets[1];
    using Leg = std::array<int32_t, 6>;
    EXPECT_EQ(legs(),
              (std::vector<Leg>{{ship.X, ship.Y, ship.Z, a.X, a.Y, a.Z}, {a.X, a.Y, a.Z, b.X, b.Y, b.Z}}));
    // The rows of the two orders (after the ship's orders in progress, if any).
    std::vector<int> rows;
    for (int row = 0; row < unit->lstUnitOrders->count(); ++row)
        if (unit->lstUnitOrders->OrderIndexAt(row) >= 0) rows.push_back(row);
    ASSERT_EQ(rows.size(), 2u);

    // The second leg first: both lines follow.
    emit unit->lstUnitOrders->MoveRequested(unit->lstUnitOrders->OrderIndexAt(rows[1]),
                                            unit->lstUnitOrders->OrderIndexAt(rows[0]));
    EXPECT_EQ(legs(),
              (std::vector<Leg>{{ship.X, ship.Y, ship.Z, b.X, b.Y, b.Z}, {b.X, b.Y, b.Z, a.X, a.Y, a.Z}}));
    // Delete the leg to b: the other one starts at the ship again.
    unit->AskYesNo = [](const QString&) { return true; };
    unit->lstUnitOrders->setCurrentRow(rows[0]);
    QTest::keyClick(unit->lstUnitOrders, Qt::Key_Delete);
    EXPECT_EQ(legs(), (std::vector<Leg>{{ship.X, ship.Y, ship.Z, a.X, a.Y, a.Z}}));

    // The probe target is drawn where the arrows aim it, 10 a step with Ctrl.
    unit->btnDetailedScan->click();
    EXPECT_TRUE(v.form->ThreeD1->Inputs.ProbeAiming);
    QTest::mouseClick(unit->findChild<QToolButton*>(QStringLiteral("btnProbe3")), Qt::LeftButton,
                      Qt::ControlModifier);
    const TLoc3D* target = v.form->ThreeD1->Inputs.ProbeTarget;
    ASSERT_NE(target, nullptr);
    EXPECT_EQ((std::array{target->X, target->Y, target->Z}), (std::array{a.X + 10, a.Y, a.Z}));
    unit->OkButtons.at(UnitPage::DetailedScan)->click();
    EXPECT_FALSE(v.form->ThreeD1->Inputs.ProbeAiming);
    EXPECT_EQ(GetField(v.g.OrderList.back(), ofCode), "PROBE");
}

// The leader window in the main window: the Leaders button shows and hides it, a leader opened
// from a list selects it and shows the window, F9 stays in it, a report-to destination picked
// on the map reaches its page, and opening another turn hides it.
TEST(MainWindow, LeaderWindowFollowsTheLeadersButtonAndTheMap) {
    Viewer v;
    v.Open(3105);
    v.form->show();
    TfrmLeader* ldr = v.form->frmLeader;
    ASSERT_TRUE(v.form->tbLeaders->isEnabled());
    EXPECT_FALSE(ldr->isVisible());
    v.form->tbLeaders->trigger();
    EXPECT_TRUE(ldr->isVisible());
    v.form->tbLeaders->trigger();
    EXPECT_FALSE(ldr->isVisible());

    v.form->LeaderClicked(701, false);  // Ilse Varro-Orvan at the capital
    EXPECT_EQ(v.g.SelLID, 701);
    EXPECT_TRUE(ldr->isVisible());
    EXPECT_TRUE(v.form->tbLeaders->isChecked());
    EXPECT_EQ(ldr->windowTitle(), QStringLiteral("Ilse Varro-Orvan"));
    QTest::keyClick(ldr, Qt::Key_F9);
    EXPECT_EQ(ldr->Model().Page(), LeaderPage::LeaderNote);

    // A rename in the system window shows in the leader's place.
    OrderRequest rename;
    rename.Kind = okSystem, rename.OwnerID = 459, rename.Code = "NAME", rename.Text = "New Haven";
    ASSERT_TRUE(GiveOrder(v.g, rename).Done);
    v.form->frmSystem->OnOrdersChanged();
    EXPECT_EQ(ldr->lblLeaderLoc->text(), QStringLiteral("Assigned to System New Haven"));

    ldr->OpenPage(LeaderPage::ReportTo);
    ASSERT_EQ(ldr->Model().Page(), LeaderPage::ReportTo);
    int32_t other = 0;
    for (const auto& s : v.g.Map.FSystems)
        if (s->ID != 459 && s->PointType == TPointType::ptSystem) other = s->ID;
    ASSERT_GT(other, 0);
    v.form->ThreeD1->OnDestPicked(1, other);
    EXPECT_EQ(ldr->lblLeaderReportToDest->text().left(13), QStringLiteral("Destination: "));
    EXPECT_NE(ldr->lblLeaderReportToTime->text(), QStringLiteral("Time: "));

    v.answer = QString::fromStdString(v.TurnFile(3104));
    v.form->tbOpenTurnClick();
    EXPECT_FALSE(ldr->isVisible());
    EXPECT_FALSE(v.form->tbLeaders->isChecked());
    EXPECT_FALSE(v.g.Pick.PickingDest);
}

// The message center from the toolbar: off until a turn is loaded, filled with the turn's
// results, its marker filter kept over the next load (F7 pressed in it), and a double-click on a
// row centres the map.
TEST(MainWindow, MessageCenterFollowsEveryLoad) {
    Viewer v;
    EXPECT_FALSE(v.form->tbMessages->isEnabled());
    v.Open(3105);
    v.form->show();
    TfrmMessageGrid* m = v.form->frmMessages;
    ASSERT_TRUE(v.form->tbMessages->isEnabled());
    v.form->tbMessages->trigger();
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->ShownRowCount(), static_cast<int>(v.g.ResultList.size()));
    EXPECT_TRUE(v.form->tbMessages->isChecked());
    if (const char* dir = std::getenv("OV_SHOT_DIR"))
        m->grab().save(QString::fromUtf8(dir) + "/messages.png");

    const auto markers = [&v] {
        int n = 0;
        for (const auto& l : v.g.ResultList) n += IntField(l, rfCategory) == 9;
        return n;
    };
    m->CheckBox1->setChecked(true);
    ASSERT_GT(markers(), 0);
    EXPECT_EQ(m->ShownRowCount(), markers());
    QTest::keyClick(m->grMessages, Qt::Key_F7);
    ASSERT_EQ(v.g.TurnFileA, v.TurnFile(3104));
    EXPECT_EQ(m->ShownRowCount(), markers());
    EXPECT_EQ(m->grMessages->currentIndex().row(), 0);

    // A marker with a place: the map is centred there (no battle there, so no replay).
    int row = 0;
    while (row < m->ShownRowCount() && !RowPlace(*m->RowAt(row))) ++row;
    ASSERT_LT(row, m->ShownRowCount());
    const Place3 p = *RowPlace(*m->RowAt(row));
    m->ActivateRow(row);
    EXPECT_EQ((Place3{v.g.Map.FCen.X, v.g.Map.FCen.Y, v.g.Map.FCen.Z}), p);
    EXPECT_FALSE(v.form->frmReplay->isVisible());

    m->hide();
    EXPECT_FALSE(v.form->tbMessages->isChecked());
}

// A double-click on a ship's battle result centres the map on the battle and opens its replay,
// which steps forward and back; opened again it is the same window from the battle's start. A
// result without a recorded battle only centres.
TEST(MainWindow, BattleResultOfAShipOpensItsReplay) {
    Viewer v;
    v.Open(3105);
    v.form->show();
    int32_t uid = 0;
    Place3 place{};
    for (const auto& l : v.g.ResultList) {
        const int32_t u = IntField(l, rfUnitID);
        const Place3 at{IntField(l, rfXLoc), IntField(l, rfYLoc), IntField(l, rfZLoc)};
        if (IntField(l, rfCategory) == 8 && u > 0 && ToInt(v.g.GetUnitField(u, ufOwner)) == v.g.PlayerNum &&
            HasReplayAt(v.g, at)) {
            uid = u, place = at;
            break;
        }
    }
    ASSERT_GT(uid, 0);
    ASSERT_TRUE(v.form->UnitClicked(uid, false, true));
    TfrmUnit* unit = v.form->frmUnit;
    unit->pcUnits->setCurrentWidget(unit->tsResults);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(unit));
    TObjectList* results = unit->lstUnitResults;
    const auto dclick = [results](int row) {
        const QPoint at = results->visualItemRect(results->item(row)).center();
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, at);
    };
    int battle = -1;
    for (int r = 0; r < results->count(); ++r)
        if (results->ItemField(r, 2) == std::to_string(place[0]) &&
            results->ItemField(r, 3) == std::to_string(place[1]))
            battle = r;
    ASSERT_GE(battle, 0);
    dclick(battle);

    EXPECT_EQ((Place3{v.g.Map.FCen.X, v.g.Map.FCen.Y, v.g.Map.FCen.Z}), place);
    TfrmReplay* replay = v.form->frmReplay;
    ASSERT_TRUE(replay->isVisible());
    EXPECT_TRUE(replay->lblBattle->text().endsWith(
        QString::fromStdString(" at " + CoordText(place[0], place[1], place[2]) + ")")));
    const size_t rounds = replay->Player().Battles()[0].Rounds.size();
    ASSERT_GE(rounds, 2u);
    const QString of = QStringLiteral(" of %1").arg(rounds);
    replay->btnForward->click();
    replay->btnForward->click();
    EXPECT_EQ(replay->lblRound->text(), QStringLiteral("Round 2") + of);
    replay->btnBack->click();
    EXPECT_EQ(replay->lblRound->text(), QStringLiteral("Round 1") + of);
    if (const char* dir = std::getenv("OV_SHOT_DIR"))
        replay->grab().save(QString::fromUtf8(dir) + "/replay-demo.png");

    dclick(battle);
    EXPECT_EQ(v.form->findChildren<TfrmReplay*>().size(), 1);
    EXPECT_EQ(replay->Player().Round(), 0);

    // The message center's row of the same battle does the same.
    replay->hide();
    TfrmMessageGrid* m = v.form->frmMessages;
    m->show();
    for (int r = 0; r < m->ShownRowCount(); ++r)
        if (RowPlace(*m->RowAt(r)) == place) {
            m->ActivateRow(r);
            break;
        }
    EXPECT_TRUE(replay->isVisible());

    // A place without a battle: centred, no replay.
    replay->hide();
    v.form->CenterAndReplay(place[0] + 1, place[1], place[2]);
    EXPECT_EQ(v.g.Map.FCen.X, place[0] + 1);
    EXPECT_FALSE(replay->isVisible());
}

// F12: the go-to dialog in its coordinate mode; the map is centred on a typed place or a chosen
// system; a coordinate that is not a number changes nothing, a place far outside the galaxy is
// refused with a status text.
TEST(MainWindow, F12GoesToATypedPlaceOrAChosenSystem) {
    Viewer v;
    v.Open(3105);
    v.form->show();
    TfrmGoto* d = v.form->frmGoto;
    const auto centre = [&v] { return Place3{v.g.Map.FCen.X, v.g.Map.FCen.Y, v.g.Map.FCen.Z}; };
    // The real dialog: shown with empty edits in the coordinate mode, filled and accepted.
    QTimer::singleShot(0, [d] {
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->rbCoords->isChecked());
        EXPECT_TRUE(d->edtXLoc->text().isEmpty());
        QTest::keyClicks(d->edtXLoc, QStringLiteral("12"));
        d->edtYLoc->setText(QStringLiteral("-40"));
        d->edtZLoc->setText(QStringLiteral("7"));
        d->BitBtn1->click();
    });
    QTest::keyClick(v.form.get(), Qt::Key_F12);
    EXPECT_EQ(centre(), (Place3{12, -40, 7}));

    std::function<void()> fill;
    int answer = QDialog::Accepted;
    v.form->RunGotoDialog = [&] {
        EXPECT_TRUE(d->rbCoords->isChecked());
        fill();
        return answer;
    };
    fill = [d] {
        d->rbSystemClick();
        d->cmbGotoSystem->setCurrentIndex(1);
    };
    QTest::keyClick(v.form->frmMessages, Qt::Key_F12);  // from a tool window too
    const Place3 first = *GotoEntryPlace(v.g.Lists.cmbGotoSystem[1]);
    EXPECT_EQ(centre(), first);

    const auto typed = [&](const char* x, const char* y, const char* z) {
        fill = [=] {
            d->edtXLoc->setText(QString::fromUtf8(x));
            d->edtYLoc->setText(QString::fromUtf8(y));
            d->edtZLoc->setText(QString::fromUtf8(z));
        };
        v.form->GotoDialog();
    };
    typed("-9999", "0", "0");
    typed("abc", "0", "0");
    EXPECT_EQ(centre(), first);
    typed("900000", "0", "0");
    EXPECT_EQ(centre(), first);
    EXPECT_EQ(v.form->statusBar()->currentMessage(), QStringLiteral("900000/0/0 is outside the galaxy."));
    answer = QDialog::Rejected;
    typed("1", "2", "3");
    EXPECT_EQ(centre(), first);
    answer = QDialog::Accepted;
    typed("1", "2", "3");
    EXPECT_EQ(centre(), (Place3{1, 2, 3}));
    EXPECT_TRUE(v.form->statusBar()->currentMessage().isEmpty());
}

// Check Orders (Ctrl+K) lists a transfer out of range; a double-click opens the system window on
// it; sending asks "Send anyway?". Ctrl+Z in a tool window takes the transfer back (the Edit
// entries name it), Ctrl+Y and Ctrl+Shift+Z give it again; a text box keeps Ctrl+Z for its typing.
TEST(MainWindow, TheOrderCheckAndUndoRedoWorkFromEveryWindow) {
    Viewer v;
    v.Open(3105);
    v.form->show();
    QApplication::setActiveWindow(v.form.get());
    TfrmSystem* sys = v.form->frmSystem;
    TfrmCheck* check = v.form->frmCheck;
    const int32_t cap = v.g.CapitalSID;
    const TLoc3D* capital = v.g.Map.FindSystemObj(cap);
    int32_t far = 0;
    double farthest = 0;
    for (const auto& s : v.g.Map.FSystems) {
        const double d = Distance3D(capital->X, capital->Y, capital->Z, s->X, s->Y, s->Z);
        if (d > farthest) farthest = d, far = s->ID;
    }
    const size_t n = v.g.OrderList.size();
    ASSERT_TRUE(GiveOrder(v.g, OrderRequest{okSystem, cap, "XFER", 0, 0, 0, 10, far, "Metals"}).Done);
    const std::string transfer = GetField(v.g.OrderList.back(), ofDescription);

    QTest::keyClick(v.form.get(), Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(check->isVisible());
    EXPECT_TRUE(v.form->tbCheckOrders->isChecked());
    ASSERT_GE(check->lvFindings->topLevelItemCount(), 1);
    QTreeWidgetItem* first = check->lvFindings->topLevelItem(0);
    EXPECT_EQ(first->text(0), "Error");
    EXPECT_EQ(first->text(1), "Transfer");
    EXPECT_EQ(first->text(3).toStdString(), "#" + std::to_string(n + 1) + " " + transfer);
    EXPECT_TRUE(
        check->lblSummary->text().startsWith(QStringLiteral("%1 orders checked: 1 error").arg(n + 1)));
    emit check->lvFindings->itemDoubleClicked(first, 0);
    EXPECT_EQ(v.g.SelSID, cap);
    ASSERT_TRUE(sys->isVisible());
    auto* orders = sys->findChild<TObjectList*>(QStringLiteral("lstSystemOrders"));
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(orders->OrderIndexAt(orders->currentRow()), static_cast<int>(n));

    QStringList asked;
    bool sendAnyway = false;
    v.form->AskSendAnyway = [&](const QString& text) {
        asked << text;
        return sendAnyway;
    };
    EXPECT_FALSE(v.form->CheckBeforeSend());
    sendAnyway = true;
    EXPECT_TRUE(v.form->CheckBeforeSend());
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(
        asked[0],
        "The order check found 1 error in your orders (listed in the Check Orders window).\n\nSend anyway?");

    // Undo from the system window: the check window and the Edit entries follow.
    QTest::keyClick(sys, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(v.g.OrderList.size(), n);
    EXPECT_EQ(v.form->actRedo->text().toStdString(), "&Redo " + transfer);
    EXPECT_FALSE(HasCheckErrors(check->Findings()));
    asked.clear();
    EXPECT_TRUE(v.form->CheckBeforeSend());
    EXPECT_TRUE(asked.isEmpty());
    QTest::keyClick(check, Qt::Key_Y, Qt::ControlModifier);
    ASSERT_EQ(v.g.OrderList.size(), n + 1);
    EXPECT_EQ(GetField(v.g.OrderList.back(), ofDescription), transfer);
    EXPECT_EQ(v.form->actUndo->text().toStdString(), "&Undo " + transfer);
    QTest::keyClick(v.form.get(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(v.form->frmUnit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(v.g.OrderList.size(), n + 1);

    // A text box undoes its own typing.
    sys->OpenPage(SystemPage::NameSystem);
    sys->activateWindow();
    QApplication::setActiveWindow(sys);
    sys->edtSysName->setFocus();
    QTest::keyClicks(sys->edtSysName, "abc");
    QTest::keyClick(sys->edtSysName, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(v.g.OrderList.size(), n + 1);
    EXPECT_FALSE(sys->edtSysName->text().endsWith(QStringLiteral("abc")));

    // A past turn has nothing to undo; a load starts a new history.
    v.form->LoadTurnFile(v.TurnFile(3104));
    EXPECT_FALSE(v.form->actUndo->isEnabled());
    QTest::keyClick(v.form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(v.g.TurnFileA, v.TurnFile(3104));
}

namespace {

// What the store holds for game 1, player 3, read the way the configuration window reads it.
TOptionConfiguration Stored(SettingsStore& store) {
    return LoadOptionConfiguration(store, 1, 3, 1920, 1080);
}

}  // namespace

TEST(MainWindow, ADisplayOptionChangedSurvivesEveryTurnChange) {
    Viewer v;
    v.Open(3104);
    ASSERT_TRUE(v.options.ShowUnits);
    TfrmConfig& config = v.form->frmConfig();
    // Switched off, then the turn changes by F8, F7, the open command and the open dialog.
    config.OptionItem(QStringLiteral("Show Units"))->setCheckState(Qt::Unchecked);
    ASSERT_FALSE(v.options.ShowUnits);
    QTest::keyClick(v.form.get(), Qt::Key_F8);
    ASSERT_EQ(v.g.TurnFileA, v.TurnFile(3105));
    EXPECT_FALSE(v.options.ShowUnits);
    EXPECT_EQ(config.OptionItem(QStringLiteral("Show Units"))->checkState(), Qt::Unchecked);
    QTest::keyClick(v.form.get(), Qt::Key_F7);
    EXPECT_FALSE(v.options.ShowUnits);
    v.Open(3102);
    EXPECT_FALSE(v.options.ShowUnits);
    v.answer = QString::fromStdString(v.TurnFile(3101));
    v.form->tbOpenTurnClick();
    ASSERT_EQ(v.g.TurnFileA, v.TurnFile(3101));
    EXPECT_FALSE(v.options.ShowUnits);

    // Closing the configuration window stores a change at once.
    config.show();
    config.OptionItem(QStringLiteral("Markers: Show"))->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(Stored(v.store).Options.MarkersShow);
    config.btnClose->click();
    EXPECT_FALSE(Stored(v.store).Options.MarkersShow);
    EXPECT_FALSE(Stored(v.store).Options.ShowUnits);
}

// An order change that no window reports (a script, a treaty answer, a test) reaches the
// windows, the status bar and the Edit entries once its action is over, from the order events;
// a turn loaded before that drops the refresh.
TEST(MainWindow, AnOrderChangeFromAnywhereRefreshesTheWindowsAfterItsAction) {
    Viewer v;
    v.Open(3105);
    v.form->show();
    TfrmLeader* ldr = v.form->frmLeader;
    v.form->LeaderClicked(701, false);  // Ilse Varro-Orvan at the capital
    const QString before = ldr->lblLeaderLoc->text();
    TMainStatusBar& bar = *v.form->StatusBar1;
    bar.clearMessage();

    OrderRequest rename;
    rename.Kind = okSystem, rename.OwnerID = 459, rename.Code = "NAME", rename.Text = "New Haven";
    ASSERT_TRUE(GiveOrder(v.g, rename).Done);
    EXPECT_EQ(ldr->lblLeaderLoc->text(), before);  // not in the middle of the action
    EXPECT_TRUE(v.form->actUndo->isEnabled());
    QCoreApplication::processEvents();
    EXPECT_EQ(ldr->lblLeaderLoc->text(), QStringLiteral("Assigned to System New Haven"));
    EXPECT_TRUE(bar.currentMessage().startsWith(QStringLiteral("Order given: ")))
        << bar.currentMessage().toStdString();

    // Undo refreshes at once.
    v.form->UndoOrderChange();
    EXPECT_EQ(ldr->lblLeaderLoc->text(), before);

    // Given, then another turn opened before the event loop ran: nothing is said of it.
    ASSERT_TRUE(GiveOrder(v.g, rename).Done);
    bar.clearMessage();
    v.form->LoadTurnFile(v.TurnFile(3104));
    bar.clearMessage();
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.currentMessage(), QString());
}

// The configuration window edits the settings; the main window applies them to the map: the
// stored font after a load, a main font chosen, Debug Mode on the location labels, Auto Rotate on
// the rotation timer.
TEST(MainWindow, TheConfigurationWindowsChangesReachTheMap) {
    Viewer v;
    v.Open(3105);
    TfrmConfig& config = v.form->frmConfig();
    EXPECT_EQ(v.form->ThreeD1->Inputs.FontName, TfrmConfig::InstalledFont("Tahoma"));

    const TLoc3D& capital = *v.g.Map.FindSystemObj(v.g.CapitalSID);
    const std::string name = v.g.Map.LocLabel(capital.X, capital.Y, capital.Z);
    config.OptionItem(QStringLiteral("Debug Mode"))->setCheckState(Qt::Checked);
    EXPECT_TRUE(v.g.Map.DebugMode);
    EXPECT_NE(v.g.Map.LocLabel(capital.X, capital.Y, capital.Z), name);
    config.OptionItem(QStringLiteral("Debug Mode"))->setCheckState(Qt::Unchecked);
    EXPECT_EQ(v.g.Map.LocLabel(capital.X, capital.Y, capital.Z), name);

    config.OptionItem(QStringLiteral("Auto Rotate"))->setCheckState(Qt::Checked);
    EXPECT_TRUE(v.form->ThreeD1->FTimer().isActive());
    config.OptionItem(QStringLiteral("Auto Rotate"))->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(v.form->ThreeD1->FTimer().isActive());

    const QStringList families = QFontDatabase::families();
    if (!families.isEmpty()) {
        emit config.cmbMainFont->textActivated(families.last());
        EXPECT_EQ(v.form->ThreeD1->Inputs.FontName, families.last().toStdString());
    }
}

TEST(MainWindow, ABrokenTurnSaysWhichFileAndWhatToDoAndNeverReplacesTheStoredView) {
    const std::string garbage =
        "\x7f"
        "ELF\x01\x02 not a turn at all \xff\xfe";
    for (const std::string kind : {"truncated", "garbage"}) {
        SCOPED_TRACE(kind);
        Viewer v;
        v.Open(3105);
        v.g.Map.SetScale(3.5f);
        v.g.Map.FCen.X = 40, v.g.Map.FCen.Y = -25, v.g.Map.FCen.Z = 7;
        ASSERT_TRUE(v.form->FormCloseQuery());
        ASSERT_DOUBLE_EQ(Stored(v.store).LastScale, 3.5);

        // A report of the same game and player that does not load.
        std::string bytes = ovtest::ReadFile(v.TurnFile(3105));
        bytes = kind == "truncated" ? bytes.substr(0, bytes.size() / 2) : garbage;
        const std::string broken = v.g.Dirs.TurnsFolder + "OV001D3106P03A.OVT";
        ovtest::WriteFile(broken, bytes);
        v.form->LoadTurnFile(broken);
        ASSERT_EQ(v.messages.size(), 1u);
        const std::string& m = v.messages[0];
        EXPECT_EQ(m.rfind("\"A\" File Improperly Terminated\n", 0), 0u) << m;
        EXPECT_NE(m.find(broken), std::string::npos) << m;
        EXPECT_NE(m.find("Download it again"), std::string::npos) << m;
        EXPECT_NE(m.find("open another turn"), std::string::npos) << m;

        // Stepping away and closing keep the view stored for the game.
        ASSERT_TRUE(v.form->FormCloseQuery());
        const TOptionConfiguration c = Stored(v.store);
        EXPECT_DOUBLE_EQ(c.LastScale, 3.5);
        EXPECT_EQ(c.LastCenterX, 40);
        EXPECT_EQ(c.LastCenterY, -25);
        EXPECT_EQ(c.LastCenterZ, 7);
    }
}

TEST(MainWindow, TheMailboxAgreesWithTheReportsDueDateAndASendShowsOnTheMapAtOnce) {
    OnlineViewer v;
    v.Open(3105);
    ASSERT_FALSE(v.box->OnlineGames.empty());
    // "Mon 2025-03-31 18:00 UTC" in the report, the same moment in the mailbox's list.
    const std::string due = v.box->OnlineGames[0].Due;
    ASSERT_EQ(due.size(), 20u) << due;
    EXPECT_NE(v.g.TurnDue.find(due.substr(0, 10) + " " + due.substr(11, 5) + " UTC"), std::string::npos)
        << v.g.TurnDue << " / " << due;

    // Orders sent from the online window: the map says so while the window is still open.
    v.AddRename();
    ASSERT_TRUE(WriteOrdersFile(v.g, v.g.TurnFileB).Written);
    bool sentWhileOpen = false;
    QString afterAnotherOrder;
    v.form->show();
    QTimer::singleShot(0, [&] {
        auto* online = TfrmOnline::OpenWindow();
        ASSERT_NE(online, nullptr);
        online->FList->setCurrentItem(online->FList->topLevelItem(0));
        online->FBtnSend->click();
        sentWhileOpen = v.form->ThreeD1->Inputs.OrdersSent;
        // An order given while the window is open shows in its list at once.
        v.AddRename();
        afterAnotherOrder = online->FList->topLevelItem(0)->text(5);
        online->reject();
    });
    EXPECT_FALSE(v.form->ThreeD1->Inputs.OrdersSent);
    v.form->tbOnline->trigger();
    EXPECT_EQ(v.Uploads(), 1);
    EXPECT_TRUE(sentWhileOpen);
    EXPECT_EQ(afterAnotherOrder, QString::fromUtf8(kChangedSinceSent));
}

TEST(MainWindow, TheStatusBarShowsSelectionZoomAndWhatHappened) {
    Viewer v;
    v.Open(3105);
    v.form->show();
    TMainStatusBar& bar = *v.form->StatusBar1;
    EXPECT_TRUE(bar.lblZoom->text().startsWith(QStringLiteral("Zoom ")));

    // The capital: its name, yours, and where it is.
    ASSERT_TRUE(v.form->SystemClicked(v.g.CapitalSID, true, true));
    const TLoc3D& capital = *v.g.SelSysObj;
    const QString selection = bar.lblSelection->text();
    EXPECT_TRUE(
        selection.startsWith(QStringLiteral("System: %1 (").arg(QString::fromStdString(capital.Text))))
        << selection.toStdString();
    EXPECT_TRUE(selection.contains(QStringLiteral("yours"))) << selection.toStdString();
    EXPECT_TRUE(
        selection.contains(QStringLiteral("at %1, %2, %3").arg(capital.X).arg(capital.Y).arg(capital.Z)));

    // "+" changes the zoom shown.
    v.g.Map.SetScale(2.0f);
    QTest::keyClick(v.form.get(), Qt::Key_Plus);
    EXPECT_EQ(bar.lblZoom->text(), QStringLiteral("Zoom 2.20x"));

    // An order given in a window, then saved by F7.
    v.AddRename();
    v.form->frmSystem->OnOrdersChanged();
    EXPECT_TRUE(bar.currentMessage().startsWith(QStringLiteral("Order given: ")))
        << bar.currentMessage().toStdString();
    QTest::keyClick(v.form.get(), Qt::Key_F7);
    EXPECT_EQ(bar.currentMessage(), OrdersSavedText(v.TurnFile(3105, 'B')));

    // Shift+click on the selected system: the boxes are explained.
    v.form->ThreeD1->Paint();
    ASSERT_TRUE(v.form->SystemClicked(v.g.CapitalSID, true, true));
    v.form->ThreeD1->Paint();
    const QPoint at(v.g.SelSysObj->SX, v.g.SelSysObj->SY);
    QTest::mouseClick(v.form->ThreeD1, Qt::LeftButton, Qt::ShiftModifier, at);
    EXPECT_TRUE(bar.currentMessage().startsWith(QStringLiteral("Boxed: the ")))
        << bar.currentMessage().toStdString();
    EXPECT_TRUE(bar.currentMessage().contains(QStringLiteral("transport hubs reach")));

    // A pick of an object the map does not have is refused in words.
    v.form->ThreeD1->OnDestPicked(1, 987654321);
    EXPECT_TRUE(bar.currentMessage().contains(QStringLiteral("refused")))
        << bar.currentMessage().toStdString();

    // An export says where its file went.
    const ovtest::TempDir dir;
    QString csv = QString::fromStdString((dir.path() / "out.csv").string());
    v.form->frmDataGrid->ChooseCsvFile = [&csv](const QString&) { return csv; };
    v.form->tbGrid->trigger();
    ASSERT_TRUE(v.form->frmDataGrid->ExportCsv(GridList::Units));
    EXPECT_EQ(bar.currentMessage(), QStringLiteral("Units table saved to ") + csv);
    v.form->frmMessages->ChooseFile = [&csv](const QString&) { return csv; };
    v.form->tbMessages->trigger();
    v.form->frmMessages->ExportCsv();
    EXPECT_EQ(bar.currentMessage(), QStringLiteral("Messages saved to ") + csv);
}
