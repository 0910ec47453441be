// The mailbox protocol's pieces that need no server: reading the game list, due dates,
// failure messages, the online status of the loaded turn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "MailboxServer.h"
#include "mailbox/MailboxProtocol.h"
#include "session/GameState.h"

using namespace ov;
using ovtest::kNotOrders;
using ovtest::kNotPlain;
using ovtest::kNotReport;

// Game 4 shows the tolerant side as well: a string "returned" and a string "files" are read as
// having no usable value, and the element is still kept.
TEST(MailboxGameList, ReadsEveryFieldAndTolerantValues) {
    const std::string body = R"({"name":"Ann","games":[
        {"game":1,"position":3,"latestTurn":3105,"title":"Demo","files":{"A":"a.OVT","B":"b.OVT"},
         "due":"2030-01-01","closed":false,"returned":{"uploaded":"2029-12-31T10:00:00Z"}},
        {"game":"2","position":5,"latestTurn":null,"closed":"TRUE","returned":{}},
        7, "text",
        {"game":4,"closed":true,"returned":"yes","files":"a.OVT"}]})";
    std::string name;
    std::vector<TOnlineGame> g;
    // Of the five array elements, the number 7 and the string "text" are dropped, so games 1, "2"
    // and 4 fill g in that order.
    ASSERT_TRUE(ParseGameList(body, name, g));
    EXPECT_EQ(name, "Ann");
    ASSERT_EQ(g.size(), 3u);  // the elements that are not objects are skipped
    EXPECT_EQ(g[0].Game, 1);
    EXPECT_EQ(g[0].Position, 3);
    EXPECT_EQ(g[0].Turn, 3105);
    EXPECT_EQ(g[0].Title, "Demo");
    EXPECT_EQ(g[0].FileA, "a.OVT");
    EXPECT_EQ(g[0].FileB, "b.OVT");
    EXPECT_EQ(g[0].Due, "2030-01-01");
    EXPECT_EQ(g[0].Sent, "2029-12-31T10:00:00Z");
    EXPECT_FALSE(g[0].Closed);
    EXPECT_EQ(g[1].Game, 2);  // a number sent as text still counts
    // A null "latestTurn" reads as turn 0.
    EXPECT_EQ(g[1].Turn, 0);
    EXPECT_TRUE(g[1].Closed);   // "closed" compares ignoring case
    EXPECT_EQ(g[1].Sent, "?");  // "returned" without a usable time
    EXPECT_EQ(g[1].FileA, "");
    EXPECT_TRUE(g[2].Closed);
    EXPECT_EQ(g[2].Sent, "?");
    EXPECT_EQ(g[2].FileA, "");  // "files" is used only as an object

    // Each body here is empty, not JSON, or JSON whose top level is not an object. ParseGameList
    // returns false for each, and the one-element vector shows that a failed parse leaves its
    // outputs untouched.
    for (const char* bad : {"", "[]", "\"x\"", "{nope", "<html>"}) {
        std::vector<TOnlineGame> keep(1);
        EXPECT_FALSE(ParseGameList(bad, name, keep)) << bad;
        EXPECT_EQ(keep.size(), 1u);
    }
    // A "games" value that is an object gives a successful parse with no games, and a missing
    // "name" sets the name to empty. On success both outputs are replaced, not merged.
    ASSERT_TRUE(ParseGameList(R"({"games":{"game":1}})", name, g));
    EXPECT_TRUE(g.empty());
    EXPECT_EQ(name, "");
}

TEST(MailboxGameList, DeeplyNestedAnswerIsRefusedWithoutOverflowingTheStack) {
    // nested(n) is n opening brackets followed by n closing ones; nested(2) is "[[]]".
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    std::string name;
    std::vector<TOnlineGame> g;
    // The outer object plus 63 arrays is the deepest body accepted. A name that is not a string
    // comes back as its raw JSON text.
    ASSERT_TRUE(ParseGameList(R"({"name":)" + nested(63) + "}", name, g));  // 64 levels with the object
    EXPECT_EQ(name, nested(63));
    // Brackets inside strings are text, not nesting, also after an escaped quote.
    ASSERT_TRUE(ParseGameList(R"({"name":"\")" + std::string(100, '[') + R"("})", name, g));
    EXPECT_EQ(name, "\"" + std::string(100, '['));
    // Depth 64 is one level past the limit. Depth 200000 checks that a far deeper body is refused
    // as well.
    for (const int depth : {64, 200000}) {
        SCOPED_TRACE(depth);
        std::string keepName = "kept";
        std::vector<TOnlineGame> keep(1);
        EXPECT_FALSE(ParseGameList(R"({"name":)" + nested(depth) + "}", keepName, keep));
        EXPECT_EQ(keepName, "kept");
        EXPECT_EQ(keep.size(), 1u);
        // The error-text helpers read the body too. A too-deep "error" value counts as no details,
        // and only the status is reported.
        TWebResponse r;
        r.Status = 500;
        r.Body = R"({"error":)" + nested(depth) + "}";
        EXPECT_EQ(MailboxErrorText(r), "The turn mailbox answered 500 (no details).");
        EXPECT_EQ(LoginErrorText(r), "The turn mailbox answered 500.");
    }
}

// Answers that would make the parser hold many times their size are refused unparsed.
TEST(MailboxGameList, LargeOrCrowdedAnswerIsRefusedBeforeParsing) {
    // list(n) builds a games array of n empty objects; list(2) is {"games":[{},{}]}.
    const auto list = [](size_t games) {
        std::string body = R"({"games":[)";
        for (size_t i = 0; i < games; ++i) body += i ? ",{}" : "{}";
        return body + "]}";
    };
    std::string name;
    std::vector<TOnlineGame> g;
    // The outer object and the array count as containers too, so n games use n + 2.
    // kMaxJsonContainers - 2 games sit exactly at the limit and still parse.
    ASSERT_TRUE(ParseGameList(list(kMaxJsonContainers - 2), name, g));  // with the object and the array
    EXPECT_EQ(g.size(), kMaxJsonContainers - 2);
    // The 9 bytes of {"name":" and the 2 bytes of "} make the 11 subtracted, so padded is exactly
    // the largest body accepted.
    const std::string padded = R"({"name":")" + std::string(kMaxJsonAnswerBytes - 11, 'n') + R"("})";
    ASSERT_EQ(padded.size(), kMaxJsonAnswerBytes);
    EXPECT_TRUE(ParseGameList(padded, name, g));
    // One more game passes the container limit. Inserting one 'n' inside the string makes the body
    // one byte too long.
    for (const std::string& bad :
         {list(kMaxJsonContainers - 1), padded.substr(0, 10) + "n" + padded.substr(10)}) {
        std::vector<TOnlineGame> keep(1);
        EXPECT_FALSE(ParseGameList(bad, name, keep)) << bad.size();
        EXPECT_EQ(keep.size(), 1u);
    }
}

TEST(MailboxFormatDue, DatesAndLocalTimes) {
    // TZ is saved, set to a fixed zone and restored at the end, so the expected local times do not
    // depend on the machine. tzset makes the C library reread it.
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    ::setenv("TZ", "XYZ-3", 1);  // three hours east of UTC, no daylight saving
    ::tzset();
    // Dates alone, even with a partial time such as "T10", show weekday, day, month and year. Full
    // times are shifted to local time and show no year; 21:00Z plus three hours becomes 12:00 am
    // the next day. A time without Z is read as UTC as well. Any input that is not a real date or
    // time comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"2024-03-05", "Tue 5 Mar 2024"},
        {"2024-03-05T10", "Tue 5 Mar 2024"},
        {"2024-02-29", "Thu 29 Feb 2024"},
        {"2024-03-05T14:07:00Z", "Tue 5 Mar, 5:07 pm"},
        {"2024-03-05T09:30:59", "Tue 5 Mar, 12:30 pm"},
        {"2024-03-05T21:00:00Z", "Wed 6 Mar, 12:00 am"},  // crosses midnight
        {"2024-12-31T22:15:00Z", "Wed 1 Jan, 1:15 am"},   // and the year
        {"2024-03-05T03:05:00Z", "Tue 5 Mar, 6:05 am"},
        {"2023-02-29", "2023-02-29"},  // not a calendar date
        {"2024-13-01T10:00:00Z", "2024-13-01T10:00:00Z"},
        {"2024-03-05T24:00:00Z", "2024-03-05T24:00:00Z"},  // not a time
        {"2024-03-0", "2024-03-0"},
        {"tomorrow!!", "tomorrow!!"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(FormatDue(in), out) << in;
    if (old)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(MailboxMessages, FailedRequests) {
    // resp builds a response. Status 0 with Error set stands for a request that got no answer.
    auto resp = [](int status, const std::string& body, const std::string& error = {}) {
        TWebResponse r;
        r.Status = status;
        r.Body = body;
        r.Error = error;
        return r;
    };
    const auto timeout = resp(0, "", "the request timed out (code 28)");
    EXPECT_EQ(MailboxErrorText(timeout), "Could not reach the turn mailbox: the request timed out (code 28)");
    EXPECT_EQ(LoginErrorText(timeout), "Could not reach the turn mailbox: the request timed out (code 28)");
    // The statuses 401, 404, 413 and 423 each get a fixed text, whatever the body.
    EXPECT_EQ(MailboxErrorText(resp(401, "")),
              "Your sign-in has ended (it expired, or you were signed out). Please sign in again.");
    EXPECT_EQ(MailboxErrorText(resp(404, "")), "The mailbox has no such turn or game for you.");
    EXPECT_EQ(MailboxErrorText(resp(413, "")), "The orders file is too large for the mailbox.");
    EXPECT_EQ(MailboxErrorText(resp(423, "")),
              "Orders for this turn are closed: the moderator is already running it.");
    // For other statuses the body's "error" string is added in parentheses. A body that is not
    // JSON gives "no details".
    EXPECT_EQ(MailboxErrorText(resp(500, R"({"error":"disk full"})")),
              "The turn mailbox answered 500 (disk full).");
    EXPECT_EQ(MailboxErrorText(resp(502, "<html>bad gateway</html>")),
              "The turn mailbox answered 502 (no details).");
    // LoginErrorText shows the error string alone, with a capital letter and a full stop added. An
    // empty string falls back to the status.
    EXPECT_EQ(LoginErrorText(resp(500, R"({"error":"disk full"})")), "Disk full.");
    EXPECT_EQ(LoginErrorText(resp(429, R"({"error":""})")), "The turn mailbox answered 429.");
}

TEST(MailboxStatus, OnlineStatusOfTheLoadedTurn) {
    GameState g;
    MemorySettingsStore settings;
    const TProtector protector("/nonexistent/key");
    // The connection is default-constructed: only local state is checked here.
    TMailbox box(settings, protector, g, {});
    // The loaded turn matches the single listed game: game 1, position 3, turn 3105.
    g.GameNum = 1;
    g.PlayerNum = 3;
    g.Dirs.TurnsFolder = "/turns/";
    g.TurnFileA = "/turns/OV001D3105P03A.OVT";
    g.TurnFileB = "/turns/OV001D3105P03B.OVT";
    TOnlineGame game;
    game.Game = 1;
    game.Position = 3;
    game.Turn = 3105;
    game.FileA = "OV001D3105P03A.OVT";
    box.OnlineGames = {game};

    // Until GamesLoaded is set, the status text stays empty even though a matching game is listed.
    box.UpdateOnlineStatus();
    EXPECT_EQ(box.OnlineStatusText, "");  // the list was never read
    box.GamesLoaded = true;
    box.UpdateOnlineStatus();
    EXPECT_EQ(box.OnlineStatusText, "Online: orders open");
    EXPECT_FALSE(box.OrdersSentOnline);
    EXPECT_EQ(box.OnlineGameFile(box.OnlineGames[0], 'A').Path, g.TurnFileA);  // the loaded turn's own path

    // A closed game whose "returned" had no usable time ("?") still counts as orders sent online.
    box.OnlineGames[0].Closed = true;
    box.OnlineGames[0].Sent = "?";
    box.UpdateOnlineStatus();
    EXPECT_EQ(box.OnlineStatusText, "Online: orders for this turn are closed");
    EXPECT_TRUE(box.OrdersSentOnline);

    // Once the listed turn differs from the loaded one, the status is cleared and IsOnlineTurn
    // turns false.
    box.OnlineGames[0].Turn = 3106;  // a newer turn exists: the loaded one is not online
    box.OnlineGames[0].FileA = "OV001D3106P03A.OVT";
    box.UpdateOnlineStatus();
    EXPECT_EQ(box.OnlineStatusText, "");
    EXPECT_FALSE(box.IsOnlineTurn());
    // For a turn that is not loaded, the path is the turns folder joined with the listed name.
    EXPECT_EQ(box.OnlineGameFile(box.OnlineGames[0], 'A').Path, "/turns/OV001D3106P03A.OVT");
    // Because the loaded turn is not the online one, sending on close fails with an empty message,
    // leaving nothing to show the user.
    const MailboxResult r = box.SendOrdersOnClose();
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message, "");
}

// Which names the mailbox may give a game's files. Game 1, position 3, listed turn 3105 unless a
// case says else.
TEST(MailboxFileNames, OnlyTheSeatsOwnTurnFilesOfTheListedTurnInTheTurnsFolder) {
    const std::string wrongTurn = "of turn 3101, not of the listed turn 3105";
    // Each case holds the listed name, the file kind ('A' report, 'B' orders), the expected reason
    // (empty when accepted), and the game, position and turn, which default to 1, 3 and 3105.
    const struct {
        std::string name;
        char kind;
        std::string why;  // empty: accepted
        int game = 1, position = 3, turn = 3105;
    } cases[] = {
        {"OV001D3105P03A.OVT", 'A', ""},
        {"OV001D3105P03B.OVT", 'B', ""},
        {"OV001D7P03A.OVT", 'A', "", 1, 3, 7},     // a turn below 1000 is not padded
        {"OV001D0007P03B.OVT", 'B', "", 1, 3, 7},  // or padded
        {"OV1234D3105P123A.OVT", 'A', "", 1234, 123},
        // Another turn's files: the report would overwrite that turn's, its orders go out as these.
        {"OV001D3101P03A.OVT", 'A', "a turn report " + wrongTurn},
        {"OV001D3101P03B.OVT", 'B', "an orders file " + wrongTurn},
        {"OV001D3106P03B.OVT", 'B', "an orders file of turn 3106, not of the listed turn 3105"},
        {"OV001D0P03A.OVT", 'A', "a turn report of turn 0, not of the listed turn 3105"},
        {"OV001D0000P03B.OVT", 'B', "an orders file of turn 0, not of the listed turn 3105"},
        {"OV001D0P03A.OVT", 'A', "named for a game that has no turn yet", 1, 3, 0},
        {"OV001D3105P03B.OVT", 'B', "named for a game that has no turn yet", 1, 3, -1},
        {"../OV001D3105P03B.OVT", 'B', kNotPlain},
        {"../../../../outside/secret.txt", 'B', kNotPlain},
        {"/home/ann/OV001D3105P03B.OVT", 'B', kNotPlain},
        {"Turns/OV001D3105P03A.OVT", 'A', kNotPlain},
        {"..\\OV001D3105P03A.OVT", 'A', kNotPlain},
        {"..", 'A', kNotPlain},
        {"OV001D3105P04B.OVT", 'B', kNotOrders},  // another player's
        {"OV002D3105P03B.OVT", 'B', kNotOrders},  // another game's
        {"OV001D3105P03A.OVT", 'B', kNotOrders},  // the report for the orders
        {"OV001D3105P03B.OVT", 'A', kNotReport},  // and the other way round
        {"OV001D3105P03A.OVT.bak", 'A', kNotReport},
        {"OV001D3105P03A.ovt", 'A', kNotReport},
        {"OV001D31050P03A.OVT", 'A', kNotReport},
        {"OV001DP03A.OVT", 'A', kNotReport},
        {"OV001D31x5P03A.OVT", 'A', kNotReport},
        {"secret.txt", 'B', kNotOrders},
    };
    // Each name goes into FileA or FileB by its kind. An accepted name comes back joined to the
    // folder with no refusal. A refused one gives an empty path and the text built by RefusedName.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + c.kind + " turn " + std::to_string(c.turn));
        TOnlineGame g;
        g.Game = c.game;
        g.Position = c.position;
        g.Turn = c.turn;
        (c.kind == 'A' ? g.FileA : g.FileB) = c.name;
        const MailboxFile f = MailboxFilePath("/turns/", g, c.kind);
        if (c.why.empty()) {
            EXPECT_EQ(f.Path, "/turns/" + c.name);
            EXPECT_EQ(f.Refusal, "");
        } else {
            EXPECT_EQ(f.Path, "");
            EXPECT_EQ(f.Refusal, ovtest::RefusedName(c.name, c.why.c_str(), c.game));
        }
    }

    // No name at all, and a name that would make an unreadable message.
    TOnlineGame g;
    // With no file named at all, the refusal says so for the report and for the orders file alike.
    g.Game = 1;
    g.Position = 3;
    EXPECT_EQ(MailboxFilePath("/turns/", g, 'A').Refusal,
              "The turn mailbox named no turn report for game 1. Please tell the game moderator.");
    EXPECT_EQ(MailboxFilePath("/turns/", g, 'B').Refusal,
              "The turn mailbox named no orders file for game 1. Please tell the game moderator.");
    // The name is 12 bytes, including a newline and a NUL, followed by 200 'x'. In the refusal the
    // control bytes show as '?', the name is cut to 80 characters (12 + 68), and "..." is added.
    // The '/' makes the reason kNotPlain.
    g.FileB = std::string("line\nbreak\0/", 12) + std::string(200, 'x');
    EXPECT_EQ(MailboxFilePath("/turns/", g, 'B').Refusal,
              ovtest::RefusedName("line?break?/" + std::string(68, 'x') + "...", kNotPlain));
}
