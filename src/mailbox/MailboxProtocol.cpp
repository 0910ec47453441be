/*
 * Talks to the turn mailbox web service: sign-in with an e-mailed code, listing the player's
 * games, downloading a turn's report and orders form, and uploading orders. The device token is
 * stored protected in the settings and read back for each request; a 401 clears it together with
 * the cached game list. Every download or send runs in three steps. PrepareDownload or PrepareSend
 * first checks the file names and reads the files. A TMailboxTransfer's Run then makes the
 * requests and writes the files. Finally, Finish applies the outcome to the mailbox state. A
 * digest of the orders the mailbox holds is stored per game and seat, so later checks can tell
 * whether the local orders have changed since they were sent.
 */
#include "mailbox/MailboxProtocol.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "config/GameSettings.h"
#include "game/Encoding.h"
#include "game/SafeFile.h"
#include "game/TurnFiles.h"
#include "orders/OrdersFile.h"
#include "session/GameState.h"

namespace ov {
namespace {

using json = nlohmann::json;

// A string that is empty or holds only blanks gives empty.
std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A field as text: absent or null empty, a string its value, anything else its JSON text.
std::string FieldText(const json& obj, const char* key) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

// Only an exact whole integer within int32 counts: "12" gives 12, while "12a", 3.5 (dumped as
// "3.5"), true and an absent key all give 0.
int FieldInt(const json& obj, const char* key) {
    const std::string t = FieldText(obj, key);
    try {
        size_t used = 0;
        const long long v = std::stoll(t, &used);
        if (used == t.size() && v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
    } catch (...) {
    }
    return 0;
}

// Deepest nesting of arrays and objects an answer may have. The mailbox's answers are a few
// levels deep; the limit keeps FieldText's dump (recursive) off the end of the stack.
constexpr int kMaxJsonDepth = 64;

// True when the brackets outside strings nest deeper than kMaxJsonDepth or open more than
// kMaxJsonContainers arrays and objects (exact for valid JSON).
bool TooComplex(const std::string& body) {
    // A backslash inside a string skips the next character, so an escaped quote does not end the
    // string, and brackets inside strings are not counted. containers counts every opening
    // bracket: "[[],[]]" has depth 2 and 3 containers.
    int depth = 0;
    size_t containers = 0;
    bool inString = false;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth || ++containers > kMaxJsonContainers) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

std::optional<json> ParseObject(const std::string& body) {
    // Checked before parsing: a small answer can still make a parser hold many times its size.
    if (body.size() > kMaxJsonAnswerBytes || TooComplex(body)) return std::nullopt;
    // With exceptions turned off, a parse error gives a discarded value. That value is not an
    // object, so it becomes nullopt, just like an array or number answer.
    json j = json::parse(body, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    return j;
}

// A name the mailbox sent for a file in the turns folder: a plain file name only.
bool IsPlainFileName(const std::string& name) {
    // The three-character string includes the NUL, which a plain literal would end at. A ".."
    // anywhere is refused, so "a..b" fails too.
    return !name.empty() && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos &&
           name.find("..") == std::string::npos && name != ".";
}

// A name from the mailbox as a message shows it: control characters as "?", long ones cut.
std::string ShownName(const std::string& name) {
    // For example, a 100-character name is shown as its first 80 characters followed by "...".
    constexpr size_t kMaxShown = 80;
    std::string s = name.substr(0, kMaxShown);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return name.size() > kMaxShown ? s + "..." : s;
}

std::string SignedInText(const std::string& name) {
    return "Signed in" + (name.empty() ? std::string() : " as " + name) + ".";
}

std::string TurnPath(const TOnlineGame& g) {
    // Game 12, position 7 and turn 3105 give "12/7/3105", the tail of both the turn and the return
    // request paths.
    return std::to_string(g.Game) + "/" + std::to_string(g.Position) + "/" + std::to_string(g.Turn);
}

// The caller must make sure s holds from+n characters. Example: "0310" at 0 gives true with value
// 310.
bool DigitsAt(const std::string& s, size_t from, size_t n, int& value) {
    value = 0;
    for (size_t i = from; i < from + n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

// The turn number of a name IsTurnFileNameOf took: the digits between "D" and "P" after the
// game number.
int TurnOfName(const std::string& name) {
    // Searching from index 2 skips "OV". IsTurnFileNameOf has already made sure only digits lie
    // between "D" and "P", so OV012D3105P07B.OVT gives 3105.
    const size_t d = name.find('D', 2), p = name.find('P', d);
    int turn = 0;
    for (size_t i = d + 1; i < p; ++i) turn = turn * 10 + (name[i] - '0');
    return turn;
}

const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int DaysInMonth(int y, int m) {
    static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A year is a leap year when divisible by 4 but not by 100, or when divisible by 400: 2000
    // gives February 29 days, 1900 gives 28. m must be 1..12.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : d[m - 1];
}

}  // namespace

// The checks run in order and the first failure names the reason: a plain name; a name that
// IsTurnFileNameOf accepts for this game, seat and kind; a listed turn above 0; and a turn in the
// name equal to the listed turn. Only then is the name joined to turnsFolder. Otherwise Path is
// empty and Refusal explains why.
MailboxFile MailboxFilePath(const std::string& turnsFolder, const TOnlineGame& g, char kind) {
    const bool report = kind == 'A';
    const std::string& name = report ? g.FileA : g.FileB;
    const std::string game = std::to_string(g.Game);
    if (name.empty())
        return {{},
                "The turn mailbox named no " + std::string(report ? "turn report" : "orders file") +
                    " for game " + game + ". Please tell the game moderator."};
    std::string why;
    if (!IsPlainFileName(name)) {
        why = "not a plain file name";
    } else if (!IsTurnFileNameOf(name, g.Game, g.Position, report ? "A" : "B")) {
        why = report ? "not a turn report of this game and player"
                     : "not an orders file of this game and player";
    } else if (g.Turn <= 0) {
        why = "named for a game that has no turn yet";
    } else if (const int turn = TurnOfName(name); turn != g.Turn) {
        why = std::string(report ? "a turn report" : "an orders file") + " of turn " + std::to_string(turn) +
              ", not of the listed turn " + std::to_string(g.Turn);
    }
    if (why.empty()) return {turnsFolder + name, {}};
    return {{},
            "The turn mailbox named the file \"" + ShownName(name) + "\" for game " + game + "; that is " +
                why + ", so it was not used. Please tell the game moderator."};
}

// Returns false, leaving name and games untouched, only when the body is not a JSON object. A
// missing or non-array "games" gives an empty list, and entries that are not objects are skipped.
// Any "returned" key marks the game as sent, with its upload time or "?" when none is given.
// closed is true for JSON true or the text "true" in any case.
bool ParseGameList(const std::string& body, std::string& name, std::vector<TOnlineGame>& games) {
    const auto j = ParseObject(body);
    if (!j) return false;
    std::vector<TOnlineGame> list;
    const auto arr = j->find("games");
    if (arr != j->end() && arr->is_array()) {
        for (const auto& e : *arr) {
            if (!e.is_object()) continue;
            TOnlineGame g;
            g.Game = FieldInt(e, "game");
            g.Position = FieldInt(e, "position");
            g.Turn = FieldInt(e, "latestTurn");
            g.Title = FieldText(e, "title");
            if (const auto f = e.find("files"); f != e.end() && f->is_object()) {
                g.FileA = FieldText(*f, "A");
                g.FileB = FieldText(*f, "B");
            }
            g.Due = FieldText(e, "due");
            if (const auto r = e.find("returned"); r != e.end()) {
                g.Sent = r->is_object() ? FieldText(*r, "uploaded") : std::string();
                if (g.Sent.empty()) g.Sent = "?";
            }
            g.Closed = Lower(FieldText(e, "closed")) == "true";
            list.push_back(std::move(g));
        }
    }
    name = FieldText(*j, "name");
    games = std::move(list);
    return true;
}

// Needs "YYYY-MM-DD" with a real day; the separators are not checked, and anything else comes back
// unchanged. With a time at positions 11..18, the moment is read as UTC and shown in local time in
// 12-hour form: local 0:05 shows as "12:05 am" and 14:30 as "2:30 pm". A date alone is shown as
// weekday, day, month and year.
std::string FormatDue(const std::string& text) {
    int y, mo, d;
    if (text.size() < 10 || !DigitsAt(text, 0, 4, y) || !DigitsAt(text, 5, 2, mo) ||
        !DigitsAt(text, 8, 2, d) || y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo))
        return text;
    if (text.size() >= 19) {
        int h, mi, s;
        if (!DigitsAt(text, 11, 2, h) || !DigitsAt(text, 14, 2, mi) || !DigitsAt(text, 17, 2, s) || h > 23 ||
            mi > 59 || s > 59)
            return text;
        std::tm utc{};
        utc.tm_year = y - 1900;
        utc.tm_mon = mo - 1;
        utc.tm_mday = d;
        utc.tm_hour = h;
        utc.tm_min = mi;
        utc.tm_sec = s;
        const std::time_t t = timegm(&utc);
        std::tm local{};
        if (!localtime_r(&t, &local)) return text;
        const int h12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s %d %s, %d:%02d %s", kDays[local.tm_wday], local.tm_mday,
                      kMonths[local.tm_mon], h12, local.tm_min, local.tm_hour < 12 ? "am" : "pm");
        return buf;
    }
    std::tm day{};
    day.tm_year = y - 1900;
    day.tm_mon = mo - 1;
    day.tm_mday = d;
    day.tm_hour = 12;
    timegm(&day);  // fills the day of the week
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %d %s %d", kDays[day.tm_wday], d, kMonths[mo - 1], y);
    return buf;
}

namespace {
// The message of a request that got no usable answer.
std::string TransportText(const TWebResponse& r) {
    // An error that starts with kAnswerTooLarge is reported as an answer from the mailbox, using
    // the text after its first four characters.
    if (r.Error.rfind(kAnswerTooLarge, 0) == 0) return "The turn mailbox's " + r.Error.substr(4) + ".";
    return "Could not reach the turn mailbox: " + r.Error;
}
}  // namespace

// Statuses with a known meaning get fixed texts. Any other status shows the "error" field of a
// JSON answer, or "no details".
std::string MailboxErrorText(const TWebResponse& r) {
    switch (r.Status) {
        case 0:
            return TransportText(r);
        case 401:
            return "Your sign-in has ended (it expired, or you were signed out). Please sign in again.";
        case 404:
            return "The mailbox has no such turn or game for you.";
        case 409:
            return "Orders are only accepted for the newest turn. Download the newest turn first.";
        case 413:
            return "The orders file is too large for the mailbox.";
        case 423:
            return "Orders for this turn are closed: the moderator is already running it.";
        default:
            break;
    }
    std::string details;
    if (const auto j = ParseObject(r.Body)) details = FieldText(*j, "error");
    if (details.empty()) details = "no details";
    return "The turn mailbox answered " + std::to_string(r.Status) + " (" + details + ").";
}

// The server's "error" text is shown with its first letter raised and a full stop added: "invalid
// code" becomes "Invalid code.".
std::string LoginErrorText(const TWebResponse& r) {
    if (r.Status == 0) return TransportText(r);
    std::string text;
    if (const auto j = ParseObject(r.Body)) text = FieldText(*j, "error");
    if (!text.empty()) {
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        return text + ".";
    }
    return "The turn mailbox answered " + std::to_string(r.Status) + ".";
}

TMailbox::TMailbox(SettingsStore& settings, const TProtector& protector, GameState& game,
                   MailboxConnection connection)
    : settings_(settings), protector_(protector), game_(game), conn_(std::move(connection)) {}

// JSON answers are capped at the smaller of the connection's limit and kMaxJsonAnswerBytes, so an
// oversized answer is refused before it reaches ParseObject. File transfers get the connection's
// limit alone.
TWebClient TMailbox::NewMailboxClient(const std::string& token, bool json) const {
    TWebClient c(conn_.BaseUrl, token);
    c.SetAgent("OVViewer/1.0");
    c.SetBuild(1);
    c.SetTimeoutMs(conn_.TimeoutMs);
    c.SetCaFile(conn_.CaFile);
    c.SetMaxBodyBytes(json ? std::min(conn_.MaxAnswerBytes, kMaxJsonAnswerBytes) : conn_.MaxAnswerBytes);
    return c;
}

// Callers such as RefreshGames treat an empty result as not signed in.
std::string TMailbox::StoredToken() const {
    return protector_.UnprotectFromHex(RegRootRead(settings_, "DeviceToken"));
}

// Clears the stored token and everything read with it, so no game list from a former sign-in stays
// on show.
void TMailbox::ForgetSignIn() {
    RegRootWrite(settings_, "DeviceToken", "");
    OnlineGames.clear();
    GamesLoaded = false;
    MailboxPlayerName.clear();
}

MailboxResult TMailbox::StartSignIn(const std::string& email) {
    const TWebResponse r = NewMailboxClient("", true).PostJson(
        "/v1/login/start", "{\"email\":\"" + JsonEscape(Trim(email)) + "\"}");
    if (!r.Ok()) return {false, LoginErrorText(r)};
    const auto j = ParseObject(r.Body);
    if (j && FieldText(*j, "status") == "need_name")
        return {false, std::string("That address isn't registered yet. New players sign up at ") +
                           kSignUpSite + ", or ask the game moderator to add you."};
    // Apart from "need_name", every successful answer gets the same message, whether or not the
    // address is registered.
    return {true,
            "If that address is registered, a 6-digit code is on its way. It works for 10 minutes. Check "
            "your spam "
            "folder too."};
}

MailboxResult TMailbox::VerifySignIn(const std::string& email, const std::string& code) {
    std::string label = conn_.Label;
    if (label.empty()) {
        // The buffer is zeroed and one byte is held back, so the name ends in NUL even when
        // gethostname cuts it short.
        char host[256] = {};
        if (::gethostname(host, sizeof host - 1) == 0) label = host;
    }
    if (label.empty()) label = "OVViewer";
    const std::string body = "{\"email\":\"" + JsonEscape(Trim(email)) + "\",\"code\":\"" +
                             JsonEscape(Trim(code)) + "\",\"label\":\"" + JsonEscape(label) + "\"}";
    const TWebResponse r = NewMailboxClient("", true).PostJson("/v1/login/verify", body);
    if (!r.Ok()) return {false, LoginErrorText(r)};
    const auto j = ParseObject(r.Body);
    const std::string token = j ? FieldText(*j, "token") : std::string();
    if (token.empty()) return {false, kUnreadableAnswer};
    // Nothing is written when protecting fails. On success, the token, the lower-cased address and
    // an emptied AccessCode are stored together.
    const std::string stored = protector_.ProtectToHex(token);
    if (stored.empty()) return {false, "The sign-in worked, but this computer could not store it safely."};
    RegRootWrite(settings_, "DeviceToken", stored);
    RegRootWrite(settings_, "SignInEmail", Lower(Trim(email)));
    RegRootWrite(settings_, "AccessCode", "");
    MailboxPlayerName = FieldText(*j, "name");
    return {true, SignedInText(MailboxPlayerName)};
}

void TMailbox::SignOut() {
    const std::string token = StoredToken();
    // The logout answer is ignored, so the local sign-in is forgotten even when the mailbox cannot
    // be reached.
    if (!token.empty()) NewMailboxClient(token, true).PostJson("/v1/logout", "{}");
    ForgetSignIn();
}

MailboxResult TMailbox::RefreshGames() {
    const std::string token = StoredToken();
    if (token.empty()) return {false, "Sign in first: enter your e-mail address and click Send me a code."};
    const TWebResponse r = NewMailboxClient(token, true).Get("/v1/me");
    if (!r.Ok()) {
        // Only a 401 signs out; any other failure keeps the token and the previous list.
        if (r.Status == 401) ForgetSignIn();
        return {false, MailboxErrorText(r)};
    }
    std::string name;
    std::vector<TOnlineGame> games;
    if (!ParseGameList(r.Body, name, games)) return {false, kUnreadableAnswer};
    MailboxPlayerName = name;
    OnlineGames = std::move(games);
    GamesLoaded = true;
    return {true, {}};
}

// Below 1 MiB the size is shown in whole KB, rounded down (2000 bytes is "1 KB"); from 1 MiB up it
// is shown in MB with one decimal, rounded down (1572864 bytes is "1.5 MB"). 524288 of 1048576
// gives "512 KB of 1.0 MB (50 %)". A total of 0 or less shows only the received size.
std::string DownloadProgressText(int64_t received, int64_t total) {
    const auto size = [](int64_t n) {
        if (n < (int64_t{1} << 20)) return std::to_string(n >> 10) + " KB";
        const int64_t tenths = n * 10 / (int64_t{1} << 20);
        return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MB";
    };
    if (total <= 0) return size(received);
    return size(received) + " of " + size(total) + " (" + std::to_string(received * 100 / total) + " %)";
}

// libsodium's unkeyed generic hash at its default length, written as lowercase hex with two
// characters per byte. It identifies the exact bytes, so any change in the file's text changes the
// digest.
std::string OrdersDigest(std::string_view bytes) {
    unsigned char hash[crypto_generichash_BYTES];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                       nullptr, 0);
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char b : hash) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

// Returns empty with the file's bytes in bytes on success; otherwise it returns the message and
// the file is not to be sent. Each check covers its own case: a missing file, a link, a file that
// is not regular, a file over kMaxOrdersFileBytes, or a file whose real folder, once links are
// resolved, is not folder.
std::string ReadOrdersForUpload(const std::string& path, const std::string& folder, std::string& bytes) {
    namespace fs = std::filesystem;
    const std::string name(FileNamePart(path));
    const std::string notSent = "The orders file " + name;
    // Opened without following a link, so that what is checked is what is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    // errno is read right after open. O_NONBLOCK lets opening a FIFO return at once instead of
    // waiting for a writer; the S_ISREG check below then refuses it.
    if (fd < 0) {
        if (errno == ENOENT)
            return "This computer has no orders form for this turn (" + name + "). Download the turn first.";
        if (errno == ELOOP) return notSent + " is a link to another file, so it was not sent.";
        return notSent + " cannot be read (" + std::strerror(errno) + "), so it was not sent.";
    }
    // Closes the descriptor on every return that follows.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return notSent + " is not a plain file, so it was not sent.";
    if (static_cast<uint64_t>(st.st_size) > kMaxOrdersFileBytes)
        return notSent + " is larger than an orders file can be (" +
               std::to_string(kMaxOrdersFileBytes >> 20) + " MB), so it was not sent.";
    std::error_code ec1, ec2;
    // The parent of the canonical file path is compared with the canonical folder, so
    // "Turns/../Turns/x" passes but a file in a subfolder of folder does not.
    const fs::path real = fs::canonical(fs::path(path), ec1).parent_path();
    const fs::path allowed = fs::canonical(fs::path(folder), ec2);
    if (ec1 || ec2 || real != allowed) return notSent + " is not in the turns folder, so it was not sent.";
    // Read to one byte past the limit: a file that grew meanwhile is refused, not cut.
    bytes.assign(kMaxOrdersFileBytes + 1, '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        // EINTR is retried and 0 means end of file. A read that fills all kMaxOrdersFileBytes + 1
        // bytes ends the loop and is refused below.
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return notSent + " cannot be read (" + std::strerror(errno) + "), so it was not sent.";
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (got > kMaxOrdersFileBytes)
        return notSent + " is larger than an orders file can be (" +
               std::to_string(kMaxOrdersFileBytes >> 20) + " MB), so it was not sent.";
    bytes.resize(got);
    return {};
}

std::string SendFailedText(const std::string& message) {
    return "Your orders could not be sent:\n\n" + message + "\n\nThey are still saved on this computer.";
}

// Keeps the status so that Finish can act on a 401 after Run. A cancelled transfer gets its own
// message instead of the status text.
std::string TMailboxTransfer::FailureText(const TWebResponse& r) {
    failedStatus_ = r.Status;
    if (!WasCancelled(r)) return MailboxErrorText(r);
    return What == Kind::Send
               ? "Sending was cancelled. Send the orders again to be sure the mailbox has them."
               : "The download was cancelled.";
}

// Run only makes requests and writes files; the Prepare calls have already checked the names, and
// Finish applies the results. heldDigest_ is set only when the mailbox is known to hold exactly
// these orders.
void TMailboxTransfer::Run() {
    client_.SetCancel(&Cancel);
    client_.SetProgress(Progress);
    const std::string turn = TurnPath(Game);
    if (What == Kind::Send) {
        const TWebResponse r = client_.PutBytes("/v1/return/" + turn, bytes_);
        if (r.Ok()) {
            heldDigest_ = OrdersDigest(bytes_);
            Result = {true, {}};
        } else {
            Result = {false, FailureText(r)};
        }
        return;
    }
    const TWebResponse a = client_.Get("/v1/turn/" + turn + "/A");
    if (!a.Ok()) {
        Result = {false, FailureText(a)};
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // The report is always replaced, and a failure ends the download before the orders form is
    // asked for.
    if (const std::string why = ReplaceFile(pathA_, a.Body); !why.empty()) {
        Result = {false, "The turn report could not be saved as " + pathA_ + ": " + why};
        return;
    }
    // An existing orders file is kept, so a repeated download never overwrites the player's
    // orders. Without one, orders already returned are fetched from the return path, and otherwise
    // the turn's blank form is fetched.
    if (!std::filesystem::exists(pathB_)) {
        const bool returned = !Game.Sent.empty();
        const TWebResponse b = client_.Get(returned ? "/v1/return/" + turn : "/v1/turn/" + turn + "/B");
        if (!b.Ok()) {
            Result = {false, "The turn report was saved, but not the orders form: " + FailureText(b)};
            return;
        }
        if (const std::string why = ReplaceFile(pathB_, b.Body); !why.empty()) {
            Result = {false, "The turn report was saved, but not the orders form (" + pathB_ + "): " + why};
            return;
        }
        // The orders the mailbox holds are now the ones here.
        if (returned) heldDigest_ = OrdersDigest(b.Body);
    }
    Result = {true, {}};
}

std::unique_ptr<TMailboxTransfer> TMailbox::PrepareDownload(const TOnlineGame& g, MailboxResult& refusal) {
    if (g.Turn <= 0) {
        refusal = {false, "There is no turn to download for this game yet."};
        return nullptr;
    }
    const std::string& folder = game_.Dirs.TurnsFolder;
    // Both names are checked before anything is asked for or written.
    const MailboxFile report = MailboxFilePath(folder, g, 'A');
    const MailboxFile orders = MailboxFilePath(folder, g, 'B');
    for (const MailboxFile* f : {&report, &orders})
        if (!f->Refusal.empty()) {
            refusal = {false, f->Refusal};
            return nullptr;
        }
    std::unique_ptr<TMailboxTransfer> job(
        new TMailboxTransfer(TMailboxTransfer::Kind::Download, g, NewMailboxClient(StoredToken())));
    job->folder_ = folder;
    job->pathA_ = report.Path;
    job->pathB_ = orders.Path;
    return job;
}

std::unique_ptr<TMailboxTransfer> TMailbox::PrepareSend(const TOnlineGame& g, MailboxResult& refusal) {
    refusal = {};
    // Refusals are checked in order (no turn, closed, then a bad orders file name), and only the
    // first one found is kept.
    if (g.Turn == 0)
        refusal.Message = "There is no turn to send orders for yet.";
    else if (g.Closed)
        refusal.Message = "Orders for this turn are closed: the moderator is already running it.";
    const MailboxFile orders = OnlineGameFile(g, 'B');
    if (refusal.Message.empty() && !orders.Refusal.empty()) refusal.Message = orders.Refusal;
    if (!refusal.Message.empty()) return nullptr;
    std::string folder = game_.Dirs.TurnsFolder;
    if (IsLoadedTurn(g)) {
        // For the loaded turn the in-memory orders are written first. A failed write only stops
        // the send when there were unsaved changes and the write gave a message.
        const OrdersWriteResult w = WriteOrdersFile(game_, game_.TurnFileB);
        // Sending the older file while the player's changes are unsaved would lose them quietly.
        if (!w.Written && game_.OrdersModified && !w.Message.empty()) {
            refusal.Message = w.Message;
            return nullptr;
        }
        // The loaded turn's files lie where the player opened them.
        folder = std::filesystem::path(game_.TurnFileB).parent_path().string();
    }
    std::string bytes;
    if (std::string why = ReadOrdersForUpload(orders.Path, folder, bytes); !why.empty()) {
        refusal.Message = std::move(why);
        return nullptr;
    }
    std::unique_ptr<TMailboxTransfer> job(
        new TMailboxTransfer(TMailboxTransfer::Kind::Send, g, NewMailboxClient(StoredToken())));
    job->bytes_ = std::move(bytes);
    return job;
}

MailboxResult TMailbox::Finish(TMailboxTransfer& job) {
    // A 401 anywhere in the job signs out. A digest is only recorded when Run set one, that is,
    // when the mailbox holds these orders.
    if (job.failedStatus_ == 401) ForgetSignIn();
    if (!job.heldDigest_.empty()) RecordSent(job.Game, job.heldDigest_);
    return job.Result;
}

MailboxResult TMailbox::DownloadTurn(const TOnlineGame& g) {
    MailboxResult refusal;
    const auto job = PrepareDownload(g, refusal);
    if (!job) return refusal;
    // Only downloads report progress; SendOrders runs its job without a callback.
    job->Progress = OnDownloadProgress;
    job->Run();
    return Finish(*job);
}

MailboxResult TMailbox::SendOrders(const TOnlineGame& g) {
    MailboxResult refusal;
    const auto job = PrepareSend(g, refusal);
    if (!job) return refusal;
    job->Run();
    return Finish(*job);
}

MailboxResult TMailbox::SendOrdersOnClose() {
    // Fails with an empty message when the loaded turn is not the mailbox's listed turn. The game
    // is copied because a 401 during SendOrders clears OnlineGames. After a successful send the
    // list is read again so the sent state shows.
    if (!IsOnlineTurn()) return {false, {}};
    const TOnlineGame g = *FindOnlineGame(game_.GameNum, game_.PlayerNum);
    MailboxResult r = SendOrders(g);
    if (r.Ok) {
        RefreshGames();
        return r;
    }
    r.Message = SendFailedText(r.Message);
    return r;
}

namespace {
// Where the digest of the orders last sent for a game's seat is kept: "TURN DIGEST".
std::string SentKey(const TOnlineGame& g) {
    // Kept under the game's settings key: turn 3105 with digest D is stored as "3105 D".
    return GameSettingsKey(g.Game, g.Position) + "/SentOrders";
}
}  // namespace

void TMailbox::RecordSent(const TOnlineGame& g, const std::string& digest) {
    settings_.SetValue(SentKey(g), std::to_string(g.Turn) + " " + digest);
}

std::string TMailbox::SentDigest(const TOnlineGame& g) const {
    const std::string v = settings_.Value(SentKey(g)).value_or("");
    const size_t blank = v.find(' ');
    // A digest recorded for another turn does not count: "3104 D" read for turn 3105 gives empty.
    if (blank == std::string::npos || v.substr(0, blank) != std::to_string(g.Turn)) return {};
    return v.substr(blank + 1);
}

namespace {
// The digest of an orders file as it would be uploaded; empty when it would not be.
std::string FileOrdersDigest(const std::string& path, const std::string& folder) {
    std::string bytes;
    if (!ReadOrdersForUpload(path, folder, bytes).empty()) return {};
    return OrdersDigest(bytes);
}
}  // namespace

std::string TMailbox::LoadedOrdersDigest() const {
    // Unsaved orders are hashed as OrdersFileText converted to CP1252, so they can be compared
    // with digests of file bytes; saved orders are hashed from the file itself.
    if (game_.OrdersModified) return OrdersDigest(Utf8ToCp1252(OrdersFileText(game_)));
    return FileOrdersDigest(game_.TurnFileB, std::filesystem::path(game_.TurnFileB).parent_path().string());
}

std::string TMailbox::LocalOrdersDigest(const TOnlineGame& g) const {
    // The loaded turn is read from the player's own files and any other game from the turns
    // folder. A refused file name gives empty.
    const bool loaded = IsLoadedTurn(g);
    if (loaded && game_.OrdersModified) return LoadedOrdersDigest();
    const MailboxFile f = OnlineGameFile(g, 'B');
    if (f.Path.empty()) return {};
    return loaded ? LoadedOrdersDigest() : FileOrdersDigest(f.Path, game_.Dirs.TurnsFolder);
}

bool TMailbox::ChangedSinceSent(const TOnlineGame& g) const {
    // Also true when orders were returned but this computer recorded no digest for the turn, e.g.
    // orders sent from elsewhere, because SentDigest is then empty. An unreadable local file gives
    // false.
    if (g.Turn <= 0 || g.Sent.empty()) return false;
    const std::string local = LocalOrdersDigest(g);
    return !local.empty() && local != SentDigest(g);
}

bool TMailbox::ChangedSinceSentHere() const {
    // Works from the loaded files and the stored digest alone, so it can run before the game list
    // is read. With no digest recorded for the loaded turn, it reports no change.
    if (game_.TurnFileB.empty()) return false;
    TOnlineGame loaded;
    loaded.Game = game_.GameNum;
    loaded.Position = game_.PlayerNum;
    loaded.Turn = LoadedTurnNumber();
    if (loaded.Turn <= 0) return false;
    const std::string sent = SentDigest(loaded);
    if (sent.empty()) return false;
    const std::string local = LoadedOrdersDigest();
    return !local.empty() && local != sent;
}

bool TMailbox::OrdersNotSent() const {
    if (!game_.IsCurrentTurn || !SignedIn()) return false;
    // Before the game list is read (after a restart), what this computer sent is still known.
    if (!GamesLoaded) return ChangedSinceSentHere();
    if (!IsOnlineTurn()) return false;
    // IsOnlineTurn has found this game, so the pointer is not null.
    const TOnlineGame& g = *FindOnlineGame(game_.GameNum, game_.PlayerNum);
    if (g.Closed) return false;
    // Not yet returned: anything entered or unsaved counts as not sent. Returned: the orders count
    // as not sent only when the local ones differ from the recorded digest.
    if (g.Sent.empty()) return game_.OrdersModified || !game_.OrderList.empty();
    return ChangedSinceSent(g);
}

const TOnlineGame* TMailbox::FindOnlineGame(int game, int position) const {
    for (const auto& g : OnlineGames)
        if (g.Game == game && g.Position == position) return &g;
    return nullptr;
}

int TMailbox::LoadedTurnNumber() const {
    // The turn comes from the report file's name; names that give no positive turn give 0.
    const int t = ParseTurnFileName(game_.TurnFileA).Turn;
    return t > 0 ? t : 0;
}

bool TMailbox::IsLoadedTurn(const TOnlineGame& g) const {
    return !game_.TurnFileB.empty() && g.Game == game_.GameNum && g.Position == game_.PlayerNum &&
           g.Turn == LoadedTurnNumber();
}

MailboxFile TMailbox::OnlineGameFile(const TOnlineGame& g, char kind) const {
    MailboxFile f = MailboxFilePath(game_.Dirs.TurnsFolder, g, kind);
    // The name is still checked, but for the loaded turn the files the player opened are used,
    // which may lie outside the turns folder.
    if (f.Refusal.empty() && IsLoadedTurn(g)) f.Path = kind == 'A' ? game_.TurnFileA : game_.TurnFileB;
    return f;
}

bool TMailbox::IsOnlineTurn() const {
    if (!GamesLoaded) return false;
    const TOnlineGame* g = FindOnlineGame(game_.GameNum, game_.PlayerNum);
    return g && g->Turn > 0 && g->Turn == LoadedTurnNumber();
}

void TMailbox::UpdateOnlineStatus() {
    // All three outputs are reset first, so a turn that is not online shows nothing. Before the
    // list is read, only the stored digest can flag a change.
    OnlineStatusText.clear();
    OrdersSentOnline = false;
    OrdersChangedSinceSent = false;
    if (!GamesLoaded) OrdersChangedSinceSent = ChangedSinceSentHere();
    if (!IsOnlineTurn()) return;
    const TOnlineGame* g = FindOnlineGame(game_.GameNum, game_.PlayerNum);
    OnlineStatusText = g->Closed ? "Online: orders for this turn are closed" : "Online: orders open";
    OrdersSentOnline = !g->Sent.empty();
    OrdersChangedSinceSent = ChangedSinceSent(*g);
}

}  // namespace ov
