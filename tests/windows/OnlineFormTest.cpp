// The online window against the real local mailbox over HTTPS on loopback, driven with
// mouse clicks and key presses as the player would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <memory>

#include "MailboxServer.h"
#include "config/SettingsStore.h"
#include "game/TurnFiles.h"
#include "mailbox/MailboxProtocol.h"
#include "session/GameState.h"
#include "windows/OVOnlineForm.h"

namespace {

using namespace ov;
using ovtest::MailboxServer;
using ovtest::TempDir;
using ovtest::WriteFile;

// The address of the only account in mailbox.json; sign-in, CodeFor and the stored e-mail checks
// all depend on it matching that entry.
const char* kAnn = "ann@example.org";

// Ann plays game 1 (turn 3105, open), game 2 (turn 7, closed, orders returned) and game 3 (no
// turn yet).
void MakeMailboxFolder(const TempDir& dir) {
    // The seats give Ann position 3 in game 1, position 5 in game 2 and position 1 in game 3. Game
    // 2 is closed, which together with its returned orders makes its row read "Sent; turn closed".
    WriteFile(dir / "mailbox.json", R"({
      "accounts":[{"email":"ann@example.org","name":"Ann Example",
                   "seats":[{"game":1,"position":3},{"game":2,"position":5},{"game":3,"position":1}]}],
      "games":[{"game":1,"title":"Demo","due":"2030-01-01","closed":false},
               {"game":2,"title":"Old","due":"2029-01-01","closed":true},
               {"game":3,"title":"New","due":"2031-01-01","closed":false}]})");
    // The A files hold the report and the B files the blank orders form; their contents are what
    // the download tests read back. Game 3 gets no files, so its row shows "-" and "No turn yet".
    WriteFile(dir / "OV001D3105P03A.OVT", "report 3105");
    WriteFile(dir / "OV001D3105P03B.OVT", "blank form 3105");
    WriteFile(dir / "OV002D0007P05A.OVT", "report 7");
    WriteFile(dir / "OV002D0007P05B.OVT", "blank form 7");
    // Returned orders for game 2 go under returns, the same folder where a successful send is
    // later looked for.
    WriteFile(dir / "returns" / TurnFileBaseName(2, 7, 5, "B"), "returned 7");
}

// Each test writes the mailbox folder, starts a MailboxServer over it and builds a TMailbox on
// that server's connection. It then opens TfrmOnline with its yes/no and warning hooks replaced by
// recorders, so no modal box blocks the test.
class OnlineForm : public ::testing::Test {
  protected:
    // The folder is written before Start so the server reads it at startup. The turns folder ends
    // in a slash because tests build expected paths by plain concatenation with a file name.
    void SetUp() override {
        MakeMailboxFolder(serverDir);
        game.Dirs.TurnsFolder = (viewerDir / "Turns/").string();
    }
    // The misbehave arguments are passed to the server as flag/value pairs, for example
    // "--misbehave", "status=500", "--misbehave-path" and a request path. The connection is taken
    // from the new server before the mailbox is built on it.
    void Start(const std::vector<std::string>& misbehave = {}) {
        server = std::make_unique<MailboxServer>(serverDir.path(), misbehave);
        conn = server->Connection();
        box = std::make_unique<TMailbox>(settings, protector, game, conn);
    }
    /// Opens the window as the toolbar does; questions are answered with answer and recorded.
    void Open(bool atStartup = false) {
        // Open may be called again in one test; assigning the pointer replaces the earlier window.
        // Every question returns the current value of answer, so a test sets answer before the
        // click that asks.
        form = std::make_unique<TfrmOnline>(*box, game, atStartup);
        form->AskYesNo = [this](const QString& text, bool) {
            asked << text;
            return answer;
        };
        form->Warn = [this](const QString& text) { warned << text; };
        form->show();
    }
    /// Signs in through the window with the code the server printed.
    void SignIn() {
        form->FEmail->setText(kAnn);
        QTest::mouseClick(form->FBtnSendCode, Qt::LeftButton);
        // After Send me a code the focus is expected in the code box, unless the window is not the
        // active one, where focus cannot be checked.
        ASSERT_TRUE(form->FCode->hasFocus() || !form->isActiveWindow());
        // CodeFor only has a code once the send above reached the server.
        QTest::keyClicks(form->FCode, QString::fromStdString(server->CodeFor(kAnn)));
        QTest::mouseClick(form->FBtnSignIn, Qt::LeftButton);
        // The status line is added to the failure message so a failed sign-in shows why.
        ASSERT_TRUE(box->SignedIn()) << Status();
    }
    std::string Status() const { return form->FStatus->text().toStdString(); }
    // The columns used are 0 game, 3 turn, 4 due, 5 orders and 6 "On this PC".
    std::string Cell(int row, int column) const {
        return form->FList->topLevelItem(row)->text(column).toStdString();
    }
    void Select(int row) { form->FList->setCurrentItem(form->FList->topLevelItem(row)); }
    // A plain click first selects the row, then the double-click follows at the same point. Both
    // go to the viewport, in its coordinates, at the centre of the item's rectangle.
    void DoubleClick(int row) {
        QWidget* vp = form->FList->viewport();
        const QPoint at = form->FList->visualItemRect(form->FList->topLevelItem(row)).center();
        QTest::mouseClick(vp, Qt::LeftButton, {}, at);
        QTest::mouseDClick(vp, Qt::LeftButton, {}, at);
    }

    // Members are destroyed in reverse order, so form goes before box, and box before server.
    // keyDir is declared before protector, so its path exists when protector is initialised.
    TempDir serverDir, viewerDir, keyDir;
    MemorySettingsStore settings;
    TProtector protector{(keyDir / "secret.key").string()};
    GameState game;
    MailboxConnection conn;
    std::unique_ptr<MailboxServer> server;
    std::unique_ptr<TMailbox> box;
    std::unique_ptr<TfrmOnline> form;
    // The answer given to every question, and the texts of the questions and warnings in the order
    // they came.
    bool answer = false;
    QStringList asked, warned;
};

}  // namespace

TEST_F(OnlineForm, LayoutAndSignedOutStart) {
    Start();
    // atStartup true is what makes the close button read "Quit"; without it the button reads
    // "Close".
    Open(true);
    EXPECT_EQ(form->windowTitle(), "Orvanta - Online");
    EXPECT_EQ(form->size(), QSize(760, 420));
    EXPECT_EQ(form->FBtnClose->text(), "Quit");
    // A Qt button shows "&&" as a literal ampersand, so it is folded before comparing.
    EXPECT_EQ(form->FBtnOpen->text().replace("&&", "&"), "Download & Open");
    EXPECT_TRUE(form->FBtnOpen->isDefault());
    EXPECT_EQ(form->FList->columnCount(), 7);
    EXPECT_EQ(form->FList->headerItem()->text(6), "On this PC");
    EXPECT_EQ(form->FCode->maxLength(), 8);
    EXPECT_EQ(Status(), "Sign in: enter your e-mail address and click Send me a code.");
    EXPECT_EQ(form->FWho->text(), "Not signed in");
    EXPECT_TRUE(form->FEmail->isEnabled());
    EXPECT_FALSE(form->FBtnSignOut->isEnabled());
    EXPECT_FALSE(form->FBtnOpen->isEnabled());
    EXPECT_EQ(server->Count("GET /v1/me"), 0);  // nothing asked while signed out

    // Empty boxes are caught before any request.
    QTest::mouseClick(form->FBtnSendCode, Qt::LeftButton);
    EXPECT_EQ(Status(), "Enter your e-mail address first.");
    // A padded address with no code is still stopped locally; the zero count below shows neither
    // click reached the server.
    form->FEmail->setText("  ann@example.org ");
    QTest::mouseClick(form->FBtnSignIn, Qt::LeftButton);
    EXPECT_EQ(Status(), "Enter your e-mail address and the 6-digit code from the e-mail.");
    EXPECT_EQ(server->Count("POST /v1/login/start"), 0);

    // This send does reach the server, and afterwards the button is relabelled for asking again.
    QTest::mouseClick(form->FBtnSendCode, Qt::LeftButton);
    EXPECT_EQ(form->FBtnSendCode->text(), "Send a new code");
    // A wrong code is sent and refused by the server; the box stays signed out.
    QTest::keyClicks(form->FCode, "000000");
    QTest::mouseClick(form->FBtnSignIn, Qt::LeftButton);
    EXPECT_EQ(Status(), "That code is wrong or has expired.");
    EXPECT_FALSE(box->SignedIn());

    // Esc closes with nothing chosen.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    // Esc rejects the dialog, and no file is chosen.
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_TRUE(form->Chosen().isEmpty());
}

TEST_F(OnlineForm, SignInListsGamesWithTheirState) {
    Start();
    Open();
    EXPECT_EQ(form->FBtnClose->text(), "Close");
    SignIn();
    EXPECT_EQ(form->FWho->text(), "Signed in as Ann Example");
    EXPECT_FALSE(form->FEmail->isEnabled());
    EXPECT_FALSE(form->FBtnSignIn->isEnabled());
    EXPECT_TRUE(form->FBtnSignOut->isEnabled());
    // The code box is emptied once the code has been used.
    EXPECT_TRUE(form->FCode->text().isEmpty());
    EXPECT_EQ(Status(), "3 game(s) found. Double-click a game to download and open its newest turn.");
    ASSERT_EQ(form->FList->topLevelItemCount(), 3);

    struct Row {
        const char *game, *turn, *due, *orders, *here;
        bool open, send;
    };
    // Game 1 is open with a turn, so both buttons are on. Game 2 can be opened but not sent to,
    // being closed. Game 3 has no turn, so neither is on. A due date "2030-01-01" shows as "Tue 1
    // Jan 2030".
    const Row rows[] = {
        {"1", "3105", "Tue 1 Jan 2030", "Not sent yet", "No", true, true},
        {"2", "7", "Mon 1 Jan 2029", "Sent; turn closed", "No", true, false},
        {"3", "-", "Wed 1 Jan 2031", "No turn yet", "No", false, false},
    };
    // The loop ends with row 2 selected, which the refresh check below relies on.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Cell(i, 0), rows[i].game);
        EXPECT_EQ(Cell(i, 3), rows[i].turn);
        EXPECT_EQ(Cell(i, 4), rows[i].due);
        EXPECT_EQ(Cell(i, 5), rows[i].orders);
        EXPECT_EQ(Cell(i, 6), rows[i].here);
        Select(i);
        EXPECT_EQ(form->FBtnOpen->isEnabled(), rows[i].open);
        EXPECT_EQ(form->FBtnSend->isEnabled(), rows[i].send);
    }
    // The selected game stays selected through a refresh.
    QTest::mouseClick(form->FBtnRefresh, Qt::LeftButton);
    EXPECT_EQ(form->FList->selectedItems().value(0), form->FList->topLevelItem(2));

    // A game without a turn ignores a double-click.
    DoubleClick(2);
    // The window stays open and the turn file path for game 3, position 1, turn 0 is never
    // requested.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(server->Count("GET /v1/turn/3/1/0/A"), 0);

    // Signing out asks first; No keeps the sign-in.
    answer = false;
    QTest::mouseClick(form->FBtnSignOut, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith("Sign this computer out of the turn mailbox?\n\nTo sign in again"));
    EXPECT_TRUE(box->SignedIn());
    // With Yes, signing out also empties the list and reopens the sign-in fields.
    answer = true;
    QTest::mouseClick(form->FBtnSignOut, Qt::LeftButton);
    EXPECT_FALSE(box->SignedIn());
    EXPECT_EQ(Status(), "Signed out.");
    EXPECT_EQ(form->FList->topLevelItemCount(), 0);
    EXPECT_EQ(form->FWho->text(), "Not signed in");
    EXPECT_EQ(form->FBtnSendCode->text(), "Send me a code");
    EXPECT_TRUE(form->FEmail->isEnabled());
}

TEST_F(OnlineForm, OpeningWhileSignedInRefreshesAndDoubleClickDownloads) {
    Start();
    Open();
    SignIn();
    // Closing the window leaves the mailbox signed in. The count taken here is the baseline, so
    // reopening must add exactly one listing request.
    form.reset();
    const int lists = server->Count("GET /v1/me");

    Open();
    EXPECT_EQ(server->Count("GET /v1/me"), lists + 1);
    EXPECT_EQ(form->FEmail->text(), kAnn);  // the stored address
    ASSERT_EQ(form->FList->topLevelItemCount(), 3);
    DoubleClick(0);
    EXPECT_EQ(form->result(), QDialog::Accepted) << Status();
    // The chosen file is the turns folder plus the report's base name, with the downloaded
    // content.
    EXPECT_EQ(form->Chosen().toStdString(), game.Dirs.TurnsFolder + "OV001D3105P03A.OVT");
    EXPECT_EQ(ovtest::ReadFile(form->Chosen().toStdString()), "report 3105");
    EXPECT_EQ(Status(), "Downloading game 1, turn 3105...");  // too small to count

    // A large report is counted in on the status line.
    WriteFile(serverDir / "OV001D3105P03A.OVT", std::string(3'000'000, 'x'));
    // A fresh window downloads the replaced, larger report again.
    Open();
    DoubleClick(0);
    EXPECT_EQ(form->result(), QDialog::Accepted) << Status();
    EXPECT_EQ(Status(), "Downloading game 1, turn 3105... 2.8 MB of 2.8 MB (100 %)");
}

TEST_F(OnlineForm, SendOrdersRefreshesTheList) {
    Start();
    Open();
    SignIn();
    // The turns folder may not exist yet, because nothing has been downloaded in this test.
    std::filesystem::create_directories(game.Dirs.TurnsFolder);
    WriteFile(std::filesystem::path(game.Dirs.TurnsFolder) / "OV001D3105P03B.OVT", "my orders");
    Select(0);
    // The check before sending (the main window's) can hold the orders back.
    std::vector<int> checked;
    bool send = false;
    // The hook records the turn it was asked about and returns send. Returning false holds the
    // orders back, so no returns file appears.
    form->BeforeSend = [&](const TOnlineGame& g) {
        checked.push_back(g.Turn);
        return send;
    };
    QTest::mouseClick(form->FBtnSend, Qt::LeftButton);
    EXPECT_EQ(Status(), "The orders were not sent.");
    EXPECT_FALSE(std::filesystem::exists(serverDir / "returns" / TurnFileBaseName(1, 3105, 3, "B")));
    // Whoever shows the online status hears of the send at once, with the list already read.
    bool sentSeen = false;
    // This runs during the send; the check inside it proves the list was re-read before the
    // callback.
    form->OnOrdersSent = [&] {
        sentSeen = true;
        EXPECT_EQ(Cell(0, 5).rfind("Sent ", 0), 0u) << Cell(0, 5);
    };
    send = true;
    QTest::mouseClick(form->FBtnSend, Qt::LeftButton);
    // One check per click, both for turn 3105.
    EXPECT_EQ(checked, (std::vector<int>{3105, 3105}));
    EXPECT_TRUE(sentSeen);
    EXPECT_EQ(Status(), "Orders for game 1, turn 3105 sent. You can send them again until the turn closes.");
    EXPECT_TRUE(warned.isEmpty());
    EXPECT_EQ(ovtest::ReadFile(serverDir / "returns" / TurnFileBaseName(1, 3105, 3, "B")), "my orders");
    // The orders cell starts with "Sent " followed by the upload time, and the row stays selected.
    EXPECT_EQ(Cell(0, 5).rfind("Sent ", 0), 0u) << Cell(0, 5);  // with the upload time
    EXPECT_EQ(form->FList->selectedItems().value(0), form->FList->topLevelItem(0));
}

TEST_F(OnlineForm, ReturnInTheFieldsAsksForTheCodeAndSignsIn) {
    Start();
    Open();
    form->FEmail->setText(kAnn);
    form->FEmail->setFocus();
    // Return in the e-mail box asks for a code, checked below by the server having one.
    QTest::keyClick(form->FEmail, Qt::Key_Return);
    const std::string code = server->CodeFor(kAnn);
    ASSERT_FALSE(code.empty()) << Status();
    form->FCode->setFocus();
    QTest::keyClicks(form->FCode, QString::fromStdString(code));
    // Return in the code box signs in instead of pressing the default button, so the window stays
    // open.
    QTest::keyClick(form->FCode, Qt::Key_Return);
    EXPECT_TRUE(box->SignedIn()) << Status();
    EXPECT_TRUE(form->isVisible());  // the default button (Download & Open) was not pressed
}

TEST_F(OnlineForm, FailuresEndInTheStatusLine) {
    // The report comes, the orders form does not: the local copy is offered.
    Start({"--misbehave", "status=500", "--misbehave-path", "/v1/turn/1/3/3105/B"});
    Open();
    SignIn();
    Select(0);
    answer = false;
    // With No, the question is asked and the window stays open.
    QTest::mouseClick(form->FBtnOpen, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith("The turn report was saved, but not the orders form: "))
        << asked[0].toStdString();
    EXPECT_TRUE(asked[0].endsWith("\n\nOpen the copy already on this computer?"));
    EXPECT_TRUE(form->isVisible());
    // The status line carries the question's first paragraph, the text before the blank line.
    EXPECT_EQ(Status(), asked[0].section("\n\n", 0, 0).toStdString());
    answer = true;
    // With Yes, the report saved on the first try is opened.
    QTest::mouseClick(form->FBtnOpen, Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->Chosen().toStdString(), game.Dirs.TurnsFolder + "OV001D3105P03A.OVT");
}

TEST_F(OnlineForm, EndedSignInSwitchesToSignedOut) {
    // Any request under /v1/return/ gets 401, which the window treats as a signed-out mailbox.
    Start({"--misbehave", "status=401", "--misbehave-path", "/v1/return/"});
    Open();
    SignIn();
    WriteFile(std::filesystem::path(game.Dirs.TurnsFolder) / "OV001D3105P03B.OVT", "my orders");
    Select(0);
    QTest::mouseClick(form->FBtnSend, Qt::LeftButton);
    ASSERT_EQ(warned.size(), 1);
    // The warning shown is the same text as the status line.
    EXPECT_EQ(warned[0], form->FStatus->text());
    EXPECT_FALSE(box->SignedIn());
    EXPECT_EQ(form->FWho->text(), "Not signed in");
    EXPECT_TRUE(form->FBtnSignIn->isEnabled());
    EXPECT_FALSE(form->FBtnSignOut->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the wait cursor went with the request
}

// A mailbox that lists names outside the turns folder, or another seat's files: the list does
// not count a file there as this computer's copy, Download & Open neither saves nor offers to
// open one, and Send Orders sends nothing.
TEST_F(OnlineForm, HostileFileNamesAreRefusedOnEveryPath) {
    // Each hostile case gets its own turns folder and a freshly started server, so files left by
    // one case cannot affect another.
    for (const ovtest::HostileNames& c : ovtest::kHostileNames) {
        SCOPED_TRACE(c.Kind);
        game.Dirs.TurnsFolder = (viewerDir / c.Kind / "Turns/").string();
        Start({"--hostile-names", c.Kind});
        Open();
        SignIn();
        // A copy of the first listed game, with its file names as the hostile server gave them.
        const TOnlineGame g = box->OnlineGames[0];
        // Bait files are placed where those names point, so counting them as local would show
        // "Yes" in column 6.
        ovtest::Bait(game.Dirs.TurnsFolder, g.FileA);
        ovtest::Bait(game.Dirs.TurnsFolder, g.FileB);
        QTest::mouseClick(form->FBtnRefresh, Qt::LeftButton);
        EXPECT_EQ(Cell(0, 6), "No");

        Select(0);
        asked.clear();
        warned.clear();
        // Yes is the answer so that any question would go through; an empty record shows none was
        // asked.
        answer = true;
        QTest::mouseClick(form->FBtnOpen, Qt::LeftButton);
        EXPECT_TRUE(asked.isEmpty()) << asked.value(0).toStdString();
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->Chosen().isEmpty());
        EXPECT_EQ(Status(), ovtest::RefusedName(g.FileA, c.WhyA));

        QTest::mouseClick(form->FBtnSend, Qt::LeftButton);
        ASSERT_EQ(warned.size(), 1);
        EXPECT_EQ(warned[0].toStdString(), ovtest::RefusedName(g.FileB, c.WhyB));
        // Neither the report download nor the orders upload was requested.
        EXPECT_EQ(server->Count("GET /v1/turn/1/3/3105/A"), 0);
        EXPECT_EQ(server->Count("PUT /v1/return/1/3/3105"), 0);
    }
}

// A download that trickles in runs while the window stays responsive, with a progress bar and
// a Cancel button (Esc cancels too); a cancelled download leaves the old report whole and
// offers nothing.
TEST_F(OnlineForm, ADownloadRunsBesideTheWindowAndCancelKeepsTheOldFile) {
    // 20000 bytes sent slowly, so the download is still running when the timer fires.
    WriteFile(serverDir / "OV001D3105P03A.OVT", std::string(20000, 'r'));
    Start({"--misbehave", "trickle=20", "--misbehave-path", "/v1/turn/1/3/3105/A"});
    Open();
    SignIn();
    // The older local report must survive a cancelled download unchanged.
    WriteFile(std::filesystem::path(game.Dirs.TurnsFolder) / "OV001D3105P03A.OVT", "old report 3105");
    answer = true;
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Cancel");
        Select(0);
        bool seenRunning = false;
        // The click below returns only when the download ends, so this timer fires inside it.
        // seenRunning being true afterwards proves the window handled events while busy.
        QTimer::singleShot(400, form.get(), [&] {
            // The window takes events while the download runs.
            seenRunning = form->Busy() && form->FProgress->isVisible() && form->FBtnCancel->isVisible() &&
                          !form->FBtnOpen->isEnabled() && !form->FBtnSend->isEnabled();
            if (esc)
                QTest::keyClick(form.get(), Qt::Key_Escape);
            else
                QTest::mouseClick(form->FBtnCancel, Qt::LeftButton);
        });
        QTest::mouseClick(form->FBtnOpen, Qt::LeftButton);
        EXPECT_TRUE(seenRunning);
        EXPECT_EQ(Status(), "The download was cancelled.");
        EXPECT_TRUE(asked.isEmpty()) << asked.value(0).toStdString();
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->Busy());
        EXPECT_FALSE(form->FProgress->isVisible());
        EXPECT_FALSE(form->FBtnCancel->isVisible());
        EXPECT_TRUE(form->FBtnOpen->isEnabled());
        // The cancelled download left the old report whole.
        EXPECT_EQ(ovtest::ReadFile(std::filesystem::path(game.Dirs.TurnsFolder) / "OV001D3105P03A.OVT"),
                  "old report 3105");
    }
}

// Local orders that differ from the ones sent show in the list.
TEST_F(OnlineForm, OrdersChangedSinceSentShowInTheList) {
    Start();
    Open();
    SignIn();
    const auto orders = std::filesystem::path(game.Dirs.TurnsFolder) / "OV001D3105P03B.OVT";
    WriteFile(orders, "my orders");
    Select(0);
    QTest::mouseClick(form->FBtnSend, Qt::LeftButton);
    ASSERT_EQ(Cell(0, 5).rfind("Sent ", 0), 0u) << Cell(0, 5);
    // Changing the local orders after a send makes a refresh mark the row as changed.
    WriteFile(orders, "my orders, and one more");
    QTest::mouseClick(form->FBtnRefresh, Qt::LeftButton);
    EXPECT_EQ(Cell(0, 5), "Changed since sent: not sent yet");
    // Sending again brings the cell back to "Sent ".
    QTest::mouseClick(form->FBtnSend, Qt::LeftButton);
    EXPECT_EQ(Cell(0, 5).rfind("Sent ", 0), 0u) << Cell(0, 5);
}
