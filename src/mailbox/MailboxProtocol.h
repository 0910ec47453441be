#pragma once
// The viewer's side of the turn mailbox: sign-in by e-mail and a mailed code, the stored
// (protected) bearer token, the game list, downloading a turn and its orders form into the
// turns folder, returning the orders file, the user's message for every failure, and the
// online status that the star map shows, and whether the orders here differ from what the
// mailbox holds. Every operation returns success and one message; none throws to the caller.
// Downloads and uploads can also run as a job on another thread (TMailboxTransfer) with
// progress and cancel. The token is never logged or returned in a message.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
/// of the game's number and position with the kind's letter (IsTurnFileNameOf) whose turn is
/// the game's listed turn (Turn, above 0; "0007" and "7" both name turn 7). Any other name is
/// refused: the caller then reads, writes and asks for nothing.
MailboxFile MailboxFilePath(const std::string& turnsFolder, const TOnlineGame& game, char kind);

inline constexpr const char* kUnreadableAnswer = "The turn mailbox sent an answer the viewer could not read.";
/// Largest JSON answer read (sign-in, game list); a larger one is refused before it is parsed.
inline constexpr size_t kMaxJsonAnswerBytes = size_t{1} << 20;
/// Most arrays and objects a JSON answer may hold (the game list has one per game).
inline constexpr size_t kMaxJsonContainers = 20000;
inline constexpr const char* kSignUpSite = "https://orvanta.net/join";
/// What the star map, the game list and the status bar say when the orders here differ from
/// the ones sent.
inline constexpr const char* kChangedSinceSent = "Changed since sent: not sent yet";

/// Reads a /v1/me answer: the player's name and the games. False when the body is not a JSON
/// object, is larger than kMaxJsonAnswerBytes, holds more than kMaxJsonContainers arrays and
/// objects or nests them deeper than 64 levels (then nothing is changed).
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

/// The digest that tells one orders file's bytes from another's (BLAKE2b, 32 bytes, as hex).
std::string OrdersDigest(std::string_view bytes);

/// Reads the orders file at path for sending: only a regular file (a symbolic link is refused,
/// not followed) whose real folder is folder, and no larger than an orders file can be
/// (kMaxOrdersFileBytes; checked before reading). Empty text when bytes holds the file, else
/// the player's message.
std::string ReadOrdersForUpload(const std::string& path, const std::string& folder, std::string& bytes);

/// The warning after a send when closing (or leaving the turn) failed.
std::string SendFailedText(const std::string& message);

/// One download or upload, prepared by TMailbox on the caller's thread. Run uses nothing but
/// what the job holds and the files it names, so it may run on another thread while the caller
/// goes on; TMailbox::Finish then applies the outcome (a 401 signs out, a send is remembered) on
/// the caller's thread. A download saves each file whole or not at all (a cancelled or failed
/// one leaves the old file as it was).
class TMailboxTransfer {
  public:
    enum class Kind { Download, Send };
    /// Does the request(s) and saves the downloaded files; sets Result.
    void Run();

    const Kind What;
    const TOnlineGame Game;
    /// Set from any thread: the running request ends at once with the cancel message.
    std::atomic<bool> Cancel{false};
    /// Bytes of the file on its way so far and its size (0 when not announced), called on
    /// Run's thread.
    TWebClient::ProgressFn Progress;
    MailboxResult Result;

  private:
    friend class TMailbox;
    TMailboxTransfer(Kind what, const TOnlineGame& game, TWebClient client)
        : What(what), Game(game), client_(std::move(client)) {}
    /// The message of a failed request.
    std::string FailureText(const TWebResponse& r);

    TWebClient client_;
    std::string folder_, pathA_, pathB_;
    /// The orders to send.
    std::string bytes_;
    /// The status of the request that failed (401: the sign-in ended).
    int failedStatus_ = 0;
    /// The digest of the orders the mailbox now holds (sent, or downloaded back); empty when
    /// that is not known.
    std::string heldDigest_;
};

class TMailbox {
  public:
    /// settings holds the stored sign-in, protector its key; game is the loaded turn.
    TMailbox(SettingsStore& settings, const TProtector& protector, GameState& game,
             MailboxConnection connection);

    MailboxResult StartSignIn(const std::string& email);
    MailboxResult VerifySignIn(const std::string& email, const std::string& code);
    /// Tells the mailbox (when signed in) and forgets the sign-in here; the e-mail stays.
    void SignOut();
    MailboxResult RefreshGames();
    /// DownloadTurn and SendOrders in three steps: Prepare* checks the names and (for a send of
    /// the loaded turn) writes and reads the orders, on the caller's thread; null with refusal
    /// set when there is nothing to do. The job's Run may then go on another thread; Finish
    /// comes back on the caller's thread with the outcome.
    std::unique_ptr<TMailboxTransfer> PrepareDownload(const TOnlineGame& game, MailboxResult& refusal);
    std::unique_ptr<TMailboxTransfer> PrepareSend(const TOnlineGame& game, MailboxResult& refusal);
    MailboxResult Finish(TMailboxTransfer& job);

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
    /// Recomputes OnlineStatusText, OrdersSentOnline and OrdersChangedSinceSent for the loaded
    /// turn.
    void UpdateOnlineStatus();

    /// The digest of the orders this computer last sent for game's turn (or downloaded back
    /// from the mailbox), kept in the settings per game, position and turn; empty when none is
    /// known.
    std::string SentDigest(const TOnlineGame& game) const;
    /// The digest of game's orders as they would be sent now: for the loaded turn what the
    /// orders file holds once written (the orders as they are in memory when they changed);
    /// else the orders file on disk. Empty when there is none.
    std::string LocalOrdersDigest(const TOnlineGame& game) const;
    /// The mailbox holds orders for game's newest turn, and the orders here differ from what
    /// this computer sent (or what it holds is not known here).
    bool ChangedSinceSent(const TOnlineGame& game) const;
    /// The loaded turn's orders differ from what this computer last sent for that turn, known
    /// without the game list (after a restart); false when it sent nothing for the turn.
    bool ChangedSinceSentHere() const;
    /// Whether leaving or closing the loaded turn is to offer sending its orders: signed in, the
    /// loaded turn is the mailbox's open current turn, and its orders differ from what the
    /// mailbox holds (nothing sent yet: there are orders, or they changed). Before the game list
    /// is read: signed in and ChangedSinceSentHere.
    bool OrdersNotSent() const;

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
    /// The loaded turn's orders were sent, and have changed since (the star map says so).
    bool OrdersChangedSinceSent = false;

  private:
    /// json: a sign-in or game list request, whose answer is capped at kMaxJsonAnswerBytes.
    TWebClient NewMailboxClient(const std::string& token, bool json = false) const;
    std::string StoredToken() const;
    void ForgetSignIn();
    /// The digest of the loaded turn's orders as they would be sent now: the orders in memory
    /// when they changed, else its orders file; empty when there is none.
    std::string LoadedOrdersDigest() const;
    /// The loaded report's turn number; 0 when its name has none.
    int LoadedTurnNumber() const;
    /// Remembers digest as what the mailbox holds for game's turn.
    void RecordSent(const TOnlineGame& game, const std::string& digest);

    SettingsStore& settings_;
    const TProtector& protector_;
    GameState& game_;
    MailboxConnection conn_;
};

}  // namespace ov
