#pragma once
// The viewer's side of the turn mailbox: sign-in by e-mail and a mailed code, the stored
// (protected) bearer token, the game list, downloading a turn and its orders form into the
// turns folder, returning the orders file, the user's message for every failure, and the
// online status that the star map shows. Every operation is synchronous and returns success
// and one message; none throws to the caller. The token is never logged or returned in a
// message.

#include <optional>
#include <string>
#include <vector>

#include "config/SettingsStore.h"
#include "mailbox/Protect.h"
#include "mailbox/WebClient.h"

namespace ov {

class GameState;

/// One game the player is in, as /v1/me lists it.
struct TOnlineGame {
    int Game = 0;
    int Position = 0;
    /// Newest turn number; 0 when there is none yet.
    int Turn = 0;
    std::string Title;
    std::string FileA, FileB;
    std::string Due;
    /// When orders were returned for the newest turn; "?" when the time is unknown; empty
    /// when none were.
    std::string Sent;
    bool Closed = false;
};

struct MailboxResult {
    bool Ok = false;
    std::string Message;
};

/// How to reach the mailbox.
struct MailboxConnection {
    std::string BaseUrl = kDefaultMailboxUrl;
    /// Extra certificate authority file (PEM); empty: the system's authorities only.
    std::string CaFile;
    /// The label of this computer sent with a sign-in; empty: "OVViewer".
    std::string Label;
    int TimeoutMs = 20000;
    size_t MaxAnswerBytes = TWebClient::kDefaultMaxBody;
};

/// Where a file the mailbox named lies in the turns folder, or why its name was refused.
struct MailboxFile {
    /// Empty when the name was refused.
    std::string Path;
    /// The player's message when the name was refused, else empty.
    std::string Refusal;
};

/// The path in turnsFolder of the file the mailbox named for game: kind 'A' its turn report
/// (FileA), 'B' its orders (FileB). Every path made from a name the mailbox sent comes from here.
/// The name must be a plain file name (not empty, no folder part, no "..") and a turn file name
/// of the game's number and position with the kind's letter, for any turn (IsTurnFileNameOf).
/// Any other name is refused: the caller then reads, writes and asks for nothing.
MailboxFile MailboxFilePath(const std::string& turnsFolder, const TOnlineGame& game, char kind);

inline constexpr const char* kUnreadableAnswer = "The turn mailbox sent an answer the viewer could not read.";
inline constexpr const char* kSignUpSite = "https://orvanta.net/join";

/// Reads a /v1/me answer: the player's name and the games. False when the body is not a JSON
/// object, or nests arrays and objects deeper than 64 levels (then nothing is changed).
bool ParseGameList(const std::string& body, std::string& name, std::vector<TOnlineGame>& games);

/// The due text for display: an ISO date shows as "ddd d mmm yyyy"; with a UTC time as the
/// local "ddd d mmm, h:nn am/pm"; anything else unchanged.
std::string FormatDue(const std::string& text);

/// How much of a download has come: "830 KB", or with the announced total
/// "1.2 MB of 3.3 MB (37 %)" (kilobytes below a megabyte, megabytes with one decimal).
std::string DownloadProgressText(int64_t received, int64_t total);

/// The user's message for a failed mailbox request (game list, download, upload).
std::string MailboxErrorText(const TWebResponse& r);
/// The user's message for a failed sign-in request.
std::string LoginErrorText(const TWebResponse& r);

class TMailbox {
public:
    /// settings holds the stored sign-in, protector its key; game is the loaded turn.
    TMailbox(SettingsStore& settings, const TProtector& protector, GameState& game, MailboxConnection connection);

    MailboxResult StartSignIn(const std::string& email);
    MailboxResult VerifySignIn(const std::string& email, const std::string& code);
    /// Tells the mailbox (when signed in) and forgets the sign-in here; the e-mail stays.
    void SignOut();
    MailboxResult RefreshGames();
    MailboxResult DownloadTurn(const TOnlineGame& game);
    /// Told how much of the turn report and the orders form DownloadTurn has received (bytes
    /// so far, announced total or 0), during the download.
    TWebClient::ProgressFn OnDownloadProgress;
    MailboxResult SendOrders(const TOnlineGame& game);
    /// Sends the loaded turn's orders when it is the online turn, then re-reads the game list.
    /// A failure carries the whole warning text for the GUI to show. Not an online turn:
    /// false with no message.
    MailboxResult SendOrdersOnClose();

    const TOnlineGame* FindOnlineGame(int game, int position) const;
    bool IsLoadedTurn(const TOnlineGame& game) const;
    /// The report ('A') or orders ('B') path of a game: the loaded turn's own paths for the
    /// loaded turn, else the turns folder + the mailbox's file name. Refused, also for the loaded
    /// turn, when MailboxFilePath refuses the mailbox's name.
    MailboxFile OnlineGameFile(const TOnlineGame& game, char kind) const;
    bool IsOnlineTurn() const;
    /// Recomputes OnlineStatusText and OrdersSentOnline for the loaded turn.
    void UpdateOnlineStatus();

    /// The stored token turns back into a non-empty one.
    bool SignedIn() const { return !StoredToken().empty(); }
    /// The e-mail of the last sign-in, for the e-mail box.
    std::string SignInEmail() const { return RegRootRead(settings_, "SignInEmail"); }

    std::vector<TOnlineGame> OnlineGames;
    bool GamesLoaded = false;
    std::string MailboxPlayerName;
    /// For the star map: empty, "Online: orders for this turn are closed" or "Online: orders open".
    std::string OnlineStatusText;
    bool OrdersSentOnline = false;

private:
    TWebClient NewMailboxClient(const std::string& token) const;
    std::string StoredToken() const;
    void ForgetSignIn();
    /// The loaded report's turn number; 0 when its name has none.
    int LoadedTurnNumber() const;

    SettingsStore& settings_;
    const TProtector& protector_;
    GameState& game_;
    MailboxConnection conn_;
};

}  // namespace ov
