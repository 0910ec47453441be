// The mailbox protocol against the real local mailbox over HTTPS on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <tuple>

#include "MailboxServer.h"
#include "mailbox/MailboxProtocol.h"
#include "orders/OrdersFile.h"
#include "session/GameState.h"

using namespace ov;
using ovtest::MailboxServer;
using ovtest::ReadFile;
using ovtest::TempDir;
using ovtest::TestCertificate;
using ovtest::WriteFile;

namespace {

const char* kAnn = "ann@example.org";

// Ann plays game 1 (position 3, turns 3104 and 3105, open) and game 2 (position 5, closed).
void MakeMailboxFolder(const TempDir& dir) {
    WriteFile(dir / "mailbox.json", R"({
      "accounts":[{"email":"ann@example.org","name":"Ann Example",
                   "seats":[{"game":1,"position":3},{"game":2,"position":5}]}],
      "games":[{"game":1,"title":"Demo","due":"2030-01-01T18:00:00Z","closed":false},
               {"game":2,"title":"Old","due":"2029-01-01","closed":true}]})");
    WriteFile(dir / "OV001D3104P03A.OVT", "report 3104");
    WriteFile(dir / "OV001D3105P03A.OVT", "report 3105");
    WriteFile(dir / "OV001D3105P03B.OVT", "blank form 3105");
    WriteFile(dir / "OV002D0007P05A.OVT", "report 7");
    WriteFile(dir / "OV002D0007P05B.OVT", "blank form 7");
}

class MailboxOnline : public ::testing::Test {
  protected:
    void SetUp() override {
        MakeMailboxFolder(serverDir);
        game.Dirs.TurnsFolder = (viewerDir / "Turns/").string();
    }
    void Start(const std::vector<std::string>& misbehave = {}) {
        server = std::make_unique<MailboxServer>(serverDir.path(), misbehave);
        conn = server->Connection();
        conn.Label = "test-pc";
        box = std::make_unique<TMailbox>(settings, protector, game, conn);
    }
    void SignIn() {
        ASSERT_TRUE(box->StartSignIn(kAnn).Ok);
        const MailboxResult r = box->VerifySignIn(kAnn, server->CodeFor(kAnn));
        ASSERT_TRUE(r.Ok) << r.Message;
    }
    void SignInAndList() {
        SignIn();
        const MailboxResult r = box->RefreshGames();
        ASSERT_TRUE(r.Ok) << r.Message;
        ASSERT_EQ(box->OnlineGames.size(), 2u);
    }
    std::string Turns(const std::string& name) const { return game.Dirs.TurnsFolder + name; }
    /// Game 1's turn 3105 as the loaded turn, with orders changed since they were saved.
    void LoadTurn3105WithChangedOrders() {
        game.GameNum = 1;
        game.PlayerNum = 3;
        game.TurnFileA = Turns("OV001D3105P03A.OVT");
        game.TurnFileB = Turns("OV001D3105P03B.OVT");
        game.IsCurrentTurn = true;
        game.OrdersModified = true;
    }

    TempDir serverDir, viewerDir, keyDir;
    MemorySettingsStore settings;
    TProtector protector{(keyDir / "secret.key").string()};
    GameState game;
    MailboxConnection conn;
    std::unique_ptr<MailboxServer> server;
    std::unique_ptr<TMailbox> box;
};

}  // namespace

TEST_F(MailboxOnline, SignInListAndSignOut) {
    Start();
    MailboxResult r = box->StartSignIn("nobody@example.org");
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, std::string("That address isn't registered yet. New players sign up at ") +
                             kSignUpSite + ", or ask the game moderator to add you.");
    EXPECT_EQ(server->CodeFor("nobody@example.org"), "");

    r = box->StartSignIn("  Ann@Example.org ");
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Message,
              "If that address is registered, a 6-digit code is on its way. It works for 10 minutes. "
              "Check your spam folder too.");
    r = box->VerifySignIn("Ann@Example.org", "000000x");
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, "That code is wrong or has expired.");
    EXPECT_FALSE(box->SignedIn());
    EXPECT_EQ(box->RefreshGames().Message,
              "Sign in first: enter your e-mail address and click Send me a code.");

    r = box->VerifySignIn(" Ann@Example.org ", " " + server->CodeFor(kAnn) + " ");
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.Message, "Signed in as Ann Example.");
    EXPECT_TRUE(box->SignedIn());
    EXPECT_EQ(box->MailboxPlayerName, "Ann Example");
    EXPECT_EQ(box->SignInEmail(), kAnn);
    EXPECT_EQ(settings.Value("AccessCode"), "");
    const std::string stored = *settings.Value("DeviceToken");
    EXPECT_EQ(stored.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(server->Console().find(stored), std::string::npos);

    ASSERT_TRUE(box->RefreshGames().Ok);
    ASSERT_EQ(box->OnlineGames.size(), 2u);
    const TOnlineGame& g = box->OnlineGames[0];
    EXPECT_EQ(g.Game, 1);
    EXPECT_EQ(g.Position, 3);
    EXPECT_EQ(g.Turn, 3105);
    EXPECT_EQ(g.FileA, "OV001D3105P03A.OVT");
    EXPECT_EQ(g.Due, "2030-01-01T18:00:00Z");
    EXPECT_EQ(g.Sent, "");
    EXPECT_FALSE(g.Closed);
    EXPECT_TRUE(box->OnlineGames[1].Closed);
    EXPECT_TRUE(box->GamesLoaded);

    box->SignOut();
    EXPECT_EQ(server->Count("POST /v1/logout"), 1);
    EXPECT_FALSE(box->SignedIn());
    EXPECT_FALSE(box->GamesLoaded);
    EXPECT_TRUE(box->OnlineGames.empty());
    EXPECT_EQ(box->MailboxPlayerName, "");
    EXPECT_EQ(box->SignInEmail(), kAnn);  // kept for the e-mail box
}

TEST_F(MailboxOnline, VerifyAnsweredWithoutTokenStoresNothing) {
    Start({"--misbehave", "status=200", "--misbehave-path", "/v1/login/verify"});
    ASSERT_TRUE(box->StartSignIn(kAnn).Ok);
    const MailboxResult r = box->VerifySignIn(kAnn, server->CodeFor(kAnn));
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, kUnreadableAnswer);
    EXPECT_TRUE(settings.Values().empty());
    EXPECT_FALSE(box->SignedIn());
}

TEST_F(MailboxOnline, DownloadKeepsAnExistingOrdersFile) {
    Start();
    SignInAndList();
    const TOnlineGame g = box->OnlineGames[0];
    MailboxResult r = box->DownloadTurn(g);
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(ReadFile(Turns("OV001D3105P03A.OVT")), "report 3105");
    EXPECT_EQ(ReadFile(Turns("OV001D3105P03B.OVT")), "blank form 3105");

    WriteFile(Turns("OV001D3105P03B.OVT"), "my orders");
    WriteFile(serverDir / "OV001D3105P03A.OVT", "report 3105, corrected");
    r = box->DownloadTurn(g);
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(ReadFile(Turns("OV001D3105P03A.OVT")), "report 3105, corrected");
    EXPECT_EQ(ReadFile(Turns("OV001D3105P03B.OVT")), "my orders");
    EXPECT_EQ(server->Count("GET /v1/turn/1/3/3105/A"), 2);
    EXPECT_EQ(server->Count("GET /v1/turn/1/3/3105/B"), 1);
}

TEST_F(MailboxOnline, DownloadReportsItsProgress) {
    const std::string big(3'000'000, 'x');
    WriteFile(serverDir / "OV001D3105P03A.OVT", big);
    Start();
    SignInAndList();
    std::vector<std::pair<int64_t, int64_t>> seen;
    box->OnDownloadProgress = [&](int64_t got, int64_t total) { seen.emplace_back(got, total); };
    ASSERT_TRUE(box->DownloadTurn(box->OnlineGames[0]).Ok);
    // The report arrives in steps up to its announced size; then the small orders form.
    const auto whole = std::find(seen.begin(), seen.end(), std::pair<int64_t, int64_t>(3'000'000, 3'000'000));
    ASSERT_NE(whole, seen.end());
    EXPECT_GT(whole - seen.begin(), 1);
    EXPECT_TRUE(std::is_sorted(seen.begin(), whole + 1));
    EXPECT_EQ(seen.back(), (std::pair<int64_t, int64_t>(15, 15)));  // "blank form 3105"
}

TEST(MailboxText, DownloadProgress) {
    const struct {
        int64_t got, total;
        const char* text;
    } cases[] = {
        {0, 0, "0 KB"},
        {850'000, 0, "830 KB"},
        {1'300'000, 3'500'000, "1.2 MB of 3.3 MB (37 %)"},
        {3'500'000, 3'500'000, "3.3 MB of 3.3 MB (100 %)"},
        {512, 2048, "0 KB of 2 KB (25 %)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DownloadProgressText(c.got, c.total), c.text) << c.got << " " << c.total;
}

TEST_F(MailboxOnline, SendOrdersThenDownloadFetchesTheReturnedOrders) {
    Start();
    SignInAndList();
    WriteFile(Turns("OV001D3105P03B.OVT"), "orders v1");
    MailboxResult r = box->SendOrders(box->OnlineGames[0]);
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(ReadFile(serverDir / "returns/OV001D3105P03B.OVT"), "orders v1");

    ASSERT_TRUE(box->RefreshGames().Ok);
    EXPECT_NE(box->OnlineGames[0].Sent, "");
    // On another computer (no local orders) the download brings back what was sent.
    std::filesystem::remove(Turns("OV001D3105P03B.OVT"));
    ASSERT_TRUE(box->DownloadTurn(box->OnlineGames[0]).Ok);
    EXPECT_EQ(ReadFile(Turns("OV001D3105P03B.OVT")), "orders v1");
    EXPECT_EQ(server->Count("GET /v1/return/1/3/3105"), 1);
}

TEST_F(MailboxOnline, SendingTheLoadedTurnWritesItsOrdersFirst) {
    Start();
    SignInAndList();
    LoadTurn3105WithChangedOrders();
    std::filesystem::create_directories(game.Dirs.TurnsFolder);
    ASSERT_TRUE(box->IsOnlineTurn());
    const MailboxResult r = box->SendOrdersOnClose();
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_FALSE(game.OrdersModified);
    const std::string sent = ReadFile(serverDir / "returns/OV001D3105P03B.OVT");
    EXPECT_FALSE(sent.empty());
    EXPECT_EQ(sent, ReadFile(game.TurnFileB));
    EXPECT_EQ(server->Count("GET /v1/me"), 2);  // the list is read again after sending
}

TEST_F(MailboxOnline, SendRefusals) {
    Start();
    SignInAndList();
    // A closed game: refused here, no request made.
    MailboxResult r = box->SendOrders(box->OnlineGames[1]);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, "Orders for this turn are closed: the moderator is already running it.");
    EXPECT_EQ(server->Count("PUT /v1/return/2/5/7"), 0);

    TOnlineGame g = box->OnlineGames[0];
    r = box->SendOrders(g);
    EXPECT_EQ(
        r.Message,
        "This computer has no orders form for this turn (OV001D3105P03B.OVT). Download the turn first.");

    // An older turn: the mailbox answers 409 and the sign-in stays.
    g.Turn = 3104;
    g.FileB = "OV001D3104P03B.OVT";
    WriteFile(Turns(g.FileB), "old orders");
    r = box->SendOrders(g);
    EXPECT_EQ(r.Message, "Orders are only accepted for the newest turn. Download the newest turn first.");
    EXPECT_TRUE(box->SignedIn());

    g.Turn = 0;
    EXPECT_EQ(box->SendOrders(g).Message, "There is no turn to send orders for yet.");
}

TEST_F(MailboxOnline, EndedSignInSignsOut) {
    Start();
    SignInAndList();
    // The sign-in ends on the mailbox's side (signed out from elsewhere).
    TWebClient other(server->Url(), protector.UnprotectFromHex(*settings.Value("DeviceToken")));
    other.SetCaFile(TestCertificate::Get().Cert);
    ASSERT_TRUE(other.PostJson("/v1/logout", "{}").Ok());

    const MailboxResult r = box->DownloadTurn(box->OnlineGames[0]);
    EXPECT_EQ(r.Message,
              "Your sign-in has ended (it expired, or you were signed out). Please sign in again.");
    EXPECT_FALSE(box->SignedIn());
    EXPECT_TRUE(box->OnlineGames.empty());
    EXPECT_FALSE(std::filesystem::exists(Turns("OV001D3105P03A.OVT")));
}

// A mailbox that lists names outside the turns folder, or another seat's files: no download,
// upload or send-on-close uses them, and nothing is read or written under them.
TEST_F(MailboxOnline, HostileFileNamesAreNeverUsed) {
    for (const ovtest::HostileNames& c : ovtest::kHostileNames) {
        SCOPED_TRACE(c.Kind);
        game.TurnFileA.clear();  // no turn loaded
        game.TurnFileB.clear();
        game.Dirs.TurnsFolder = (viewerDir / c.Kind / "Turns/").string();
        Start({"--hostile-names", c.Kind});
        SignInAndList();
        const TOnlineGame g = box->OnlineGames[0];
        const std::string refusedA = ovtest::RefusedName(g.FileA, c.WhyA);
        const std::string refusedB = ovtest::RefusedName(g.FileB, c.WhyB);
        ovtest::Bait(game.Dirs.TurnsFolder, g.FileA);
        ovtest::Bait(game.Dirs.TurnsFolder, g.FileB);
        const auto before = ovtest::FolderFiles(viewerDir.path());

        MailboxResult r = box->DownloadTurn(g);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Message, refusedA);
        TOnlineGame onlyB = g;  // a good report name does not let the orders name through
        onlyB.FileA = "OV001D3105P03A.OVT";
        EXPECT_EQ(box->DownloadTurn(onlyB).Message, refusedB);
        EXPECT_EQ(server->Count("GET /v1/turn/1/3/3105/A"), 0);

        r = box->SendOrders(g);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Message, refusedB);

        // The loaded turn's orders are neither written nor sent under a refused listing.
        LoadTurn3105WithChangedOrders();
        r = box->SendOrdersOnClose();
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Message, "Your orders could not be sent:\n\n" + refusedB +
                                 "\n\nThey are still saved on this computer.");
        EXPECT_TRUE(game.OrdersModified);

        EXPECT_EQ(server->Count("PUT /v1/return/1/3/3105"), 0);
        EXPECT_FALSE(std::filesystem::exists(serverDir / "returns"));
        EXPECT_EQ(ovtest::FolderFiles(viewerDir.path()), before);
    }
}

// Each way a mailbox can fail, seen through the game list (and sign-in for the error texts).
TEST(MailboxMisbehaving, EveryFailureEndsInItsMessage) {
    struct Case {
        std::vector<std::string> args;
        int timeoutMs;
        const char* list;   // RefreshGames message
        const char* login;  // StartSignIn message; nullptr: not checked
    };
    const Case cases[] = {
        {{"status=500:database is down"},
         20000,
         "The turn mailbox answered 500 (database is down).",
         "Database is down."},
        {{"status=500"},
         20000,
         "The turn mailbox answered 500 (no details).",
         "The turn mailbox answered 500."},
        {{"delay=4000"},
         600,
         "Could not reach the turn mailbox: the request timed out (code 28)",
         "Could not reach the turn mailbox: the request timed out (code 28)"},
        {{"drop"}, 20000, "Could not reach the turn mailbox: the connection was dropped (code 52)", nullptr},
        {{"truncate"},
         20000,
         "Could not reach the turn mailbox: the connection was dropped (code 18)",
         nullptr},
        {{"garbage"}, 20000, kUnreadableAnswer, nullptr},
        {{"oversized=5000"},
         20000,
         "The turn mailbox's answer was larger than the viewer accepts (4096 bytes).",
         nullptr},
        {{"redirect"}, 20000, "The turn mailbox answered 302 (no details).", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        TempDir serverDir, viewerDir, keyDir;
        MakeMailboxFolder(serverDir);
        MailboxServer server(serverDir.path(), {"--misbehave", c.args[0]});
        MemorySettingsStore settings;
        const TProtector protector((keyDir / "k").string());
        settings.SetValue("DeviceToken", protector.ProtectToHex("some-token"));
        GameState game;
        MailboxConnection conn = server.Connection();
        conn.TimeoutMs = c.timeoutMs;
        conn.MaxAnswerBytes = 4096;
        TMailbox box(settings, protector, game, conn);
        const MailboxResult r = box.RefreshGames();
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Message, c.list);
        EXPECT_TRUE(box.SignedIn());
        if (c.login) {
            EXPECT_EQ(box.StartSignIn(kAnn).Message, c.login);
        }
        EXPECT_EQ(server.Count("GET /elsewhere/v1/me"), 0);  // a redirect is never followed
    }
}

TEST(MailboxTls, UnknownAuthorityIsRefused) {
    TempDir serverDir;
    MakeMailboxFolder(serverDir);
    MailboxServer server(serverDir.path());
    for (const std::string& ca : {std::string(), TestCertificate::Get().OtherCa}) {
        TWebClient client(server.Url(), "t");
        client.SetCaFile(ca);
        const TWebResponse r = client.Get("/v1/me");
        EXPECT_EQ(r.Status, 0);
        EXPECT_EQ(r.Error, "the server's security certificate was not accepted (code 60)") << ca;
    }
    // The right authority is trusted.
    TWebClient ok(server.Url(), "");
    ok.SetCaFile(TestCertificate::Get().Cert);
    EXPECT_EQ(ok.Get("/v1/me").Status, 401);
}

// The orders file sent must be a plain file of the turns folder, no larger than an orders file
// can be: a link is not followed (its target could be any file of the player's), a huge file is
// refused before it is read.
TEST_F(MailboxOnline, SendsOnlyAPlainOrdersFileOfTheTurnsFolder) {
    namespace fs = std::filesystem;
    Start();
    SignInAndList();
    const TOnlineGame g = box->OnlineGames[0];
    const fs::path orders = Turns("OV001D3105P03B.OVT");
    const fs::path secret = viewerDir / "secret.txt";
    WriteFile(secret, "not orders at all");
    const std::string refused = "The orders file OV001D3105P03B.OVT ";
    const struct {
        const char* what;
        std::function<void()> make;
        std::string message;
    } cases[] = {
        {"a link out of the folder", [&] { fs::create_symlink(secret, orders); },
         refused + "is a link to another file, so it was not sent."},
        {"a link inside the folder",
         [&] {
             WriteFile(Turns("mine.txt"), "orders");
             fs::create_symlink(Turns("mine.txt"), orders);
         },
         refused + "is a link to another file, so it was not sent."},
        {"a folder", [&] { fs::create_directories(orders); },
         refused + "is not a plain file, so it was not sent."},
        {"512 MB",
         [&] {
             WriteFile(orders, "");
             fs::resize_file(orders, size_t{512} << 20);  // sparse: nothing is written to the disk
         },
         refused + "is larger than an orders file can be (4 MB), so it was not sent."},
        {"one byte too large",
         [&] {
             WriteFile(orders, "");
             fs::resize_file(orders, kMaxOrdersFileBytes + 1);
         },
         refused + "is larger than an orders file can be (4 MB), so it was not sent."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(orders);
        fs::create_directories(game.Dirs.TurnsFolder);
        c.make();
        const MailboxResult r = box->SendOrders(g);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Message, c.message);
        EXPECT_EQ(server->Count("PUT /v1/return/1/3/3105"), 0);
        EXPECT_FALSE(fs::exists(serverDir / "returns"));
    }
    // The largest orders file there may be goes out whole.
    fs::remove_all(orders);
    WriteFile(orders, std::string(kMaxOrdersFileBytes, 'o'));
    const MailboxResult r = box->SendOrders(g);
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(fs::file_size(serverDir / "returns/OV001D3105P03B.OVT"), kMaxOrdersFileBytes);
}

// A body that trickles in ends with a time-out soon after the time-out however it is paced; the
// report already on this computer stays as it was.
TEST_F(MailboxOnline, TrickledDownloadTimesOutAndKeepsTheOldFile) {
    WriteFile(serverDir / "OV001D3105P03A.OVT", std::string(5000, 'r'));
    Start({"--misbehave", "trickle=100", "--misbehave-path", "/v1/turn/1/3/3105/A"});
    conn.TimeoutMs = 1000;
    box = std::make_unique<TMailbox>(settings, protector, game, conn);
    SignInAndList();
    WriteFile(Turns("OV001D3105P03A.OVT"), "old report 3105");
    const auto start = std::chrono::steady_clock::now();
    const MailboxResult r = box->DownloadTurn(box->OnlineGames[0]);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));  // not a hang
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(
        r.Message,
        "Could not reach the turn mailbox: the request timed out: the transfer ran slower than 2 KB a second "
        "and was stopped after 1 s (code 28)");
    EXPECT_EQ(ReadFile(Turns("OV001D3105P03A.OVT")), "old report 3105");
    EXPECT_FALSE(std::filesystem::exists(Turns("OV001D3105P03B.OVT")));
}

// A download run on another thread ends at once when cancelled; the old files stay whole.
TEST_F(MailboxOnline, CancelledDownloadKeepsTheOldFile) {
    WriteFile(serverDir / "OV001D3105P03A.OVT", std::string(5000, 'r'));
    Start({"--misbehave", "trickle=50", "--misbehave-path", "/v1/turn/1/3/3105/A"});
    SignInAndList();
    WriteFile(Turns("OV001D3105P03A.OVT"), "old report 3105");
    MailboxResult refusal;
    const auto job = box->PrepareDownload(box->OnlineGames[0], refusal);
    ASSERT_TRUE(job) << refusal.Message;
    std::atomic<int64_t> got{0};
    job->Progress = [&](int64_t n, int64_t) { got = n; };
    std::thread run([&] { job->Run(); });
    while (got < 3) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    job->Cancel = true;
    run.join();
    const MailboxResult r = box->Finish(*job);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, "The download was cancelled.");
    EXPECT_TRUE(box->SignedIn());
    EXPECT_EQ(ReadFile(Turns("OV001D3105P03A.OVT")), "old report 3105");
}

// A game list of millions of empty objects is refused before it is parsed.
TEST_F(MailboxOnline, HugeJsonAnswerIsRefusedUnread) {
    Start({"--misbehave", "json-flood=3000000", "--misbehave-path", "/v1/me"});
    SignIn();
    const MailboxResult r = box->RefreshGames();
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, "The turn mailbox's answer was larger than the viewer accepts (1 MB).");
    EXPECT_FALSE(box->GamesLoaded);
    EXPECT_TRUE(box->SignedIn());
}

// What was sent is remembered per game, position and turn: a change after sending (a new
// order, a turn step that writes the file) shows, taking it back does not, and the memory
// survives a restart.
TEST_F(MailboxOnline, OrdersChangedSinceSent) {
    Start();
    SignInAndList();
    LoadTurn3105WithChangedOrders();
    std::filesystem::create_directories(game.Dirs.TurnsFolder);
    const std::string order = "0|10|0|3|NOTE|0|0|0|0|0|first order||||";
    game.OrderList = {order};
    const auto state = [&] {
        box->UpdateOnlineStatus();
        return std::tuple(box->OrdersSentOnline, box->OrdersChangedSinceSent, box->OrdersNotSent());
    };
    EXPECT_EQ(state(), std::tuple(false, false, true));  // never sent, orders given
    ASSERT_TRUE(box->SendOrdersOnClose().Ok);
    EXPECT_EQ(state(), std::tuple(true, false, false));

    game.OrderList.push_back("0|10|0|3|NOTE|0|0|0|0|0|second order||||");  // a new order
    game.OrdersModified = true;
    EXPECT_EQ(state(), std::tuple(true, true, true));
    game.OrderList.pop_back();  // taken back: the same orders as sent
    EXPECT_EQ(state(), std::tuple(true, false, false));

    // F7 then F8 write the changed orders: the file now differs from what was sent.
    game.OrderList.push_back("0|10|0|3|NOTE|0|0|0|0|0|third order||||");
    game.OrdersModified = true;
    ASSERT_TRUE(WriteOrdersFile(game, game.TurnFileB).Written);
    EXPECT_EQ(state(), std::tuple(true, true, true));
    game.IsCurrentTurn = false;  // only the current turn is offered for sending
    EXPECT_FALSE(box->OrdersNotSent());
    game.IsCurrentTurn = true;

    // A restart: what was sent is known before the list is read (the map says so and closing
    // offers to send), and after.
    box = std::make_unique<TMailbox>(settings, protector, game, conn);
    EXPECT_EQ(state(), std::tuple(false, true, true));
    ASSERT_TRUE(box->RefreshGames().Ok);
    EXPECT_EQ(state(), std::tuple(true, true, true));
    ASSERT_TRUE(box->SendOrdersOnClose().Ok);
    EXPECT_EQ(state(), std::tuple(true, false, false));
    EXPECT_EQ(ReadFile(serverDir / "returns/OV001D3105P03B.OVT"), ReadFile(game.TurnFileB));

    // On a computer that does not know what was sent, the orders here count as not sent...
    MemorySettingsStore otherSettings;
    otherSettings.SetValue("DeviceToken", *settings.Value("DeviceToken"));
    TMailbox other(otherSettings, protector, game, conn);
    ASSERT_TRUE(other.RefreshGames().Ok);
    EXPECT_TRUE(other.ChangedSinceSent(other.OnlineGames[0]));
    // ...until the download brings back the orders the mailbox holds.
    game.TurnFileA.clear();
    game.TurnFileB.clear();
    std::filesystem::remove(Turns("OV001D3105P03B.OVT"));
    ASSERT_TRUE(other.DownloadTurn(other.OnlineGames[0]).Ok);
    EXPECT_FALSE(other.ChangedSinceSent(other.OnlineGames[0]));
    WriteFile(Turns("OV001D3105P03B.OVT"), "edited elsewhere");
    EXPECT_TRUE(other.ChangedSinceSent(other.OnlineGames[0]));
}
