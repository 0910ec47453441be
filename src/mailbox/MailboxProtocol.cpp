#include "mailbox/MailboxProtocol.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/GameState.h"
#include "game/SafeFile.h"
#include "game/TurnFiles.h"
#include "orders/OrdersFile.h"

namespace ov {
namespace {

using json = nlohmann::json;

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

// True when the brackets outside strings nest deeper than kMaxJsonDepth (exact for valid JSON).
bool NestedTooDeep(const std::string& body) {
    int depth = 0;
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
            if (++depth > kMaxJsonDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

std::optional<json> ParseObject(const std::string& body) {
    if (NestedTooDeep(body)) return std::nullopt;
    json j = json::parse(body, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    return j;
}

// A name the mailbox sent for a file in the turns folder: a plain file name only.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos &&
           name.find("..") == std::string::npos && name != ".";
}

// A name from the mailbox as a message shows it: control characters as "?", long ones cut.
std::string ShownName(const std::string& name) {
    constexpr size_t kMaxShown = 80;
    std::string s = name.substr(0, kMaxShown);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return name.size() > kMaxShown ? s + "..." : s;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return static_cast<bool>(in) || in.eof();
}

std::string SignedInText(const std::string& name) {
    return "Signed in" + (name.empty() ? std::string() : " as " + name) + ".";
}

std::string TurnPath(const TOnlineGame& g) {
    return std::to_string(g.Game) + "/" + std::to_string(g.Position) + "/" + std::to_string(g.Turn);
}

bool DigitsAt(const std::string& s, size_t from, size_t n, int& value) {
    value = 0;
    for (size_t i = from; i < from + n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int DaysInMonth(int y, int m) {
    static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : d[m - 1];
}

}  // namespace

MailboxFile MailboxFilePath(const std::string& turnsFolder, const TOnlineGame& g, char kind) {
    const bool report = kind == 'A';
    const std::string& name = report ? g.FileA : g.FileB;
    const std::string game = std::to_string(g.Game);
    if (name.empty())
        return {{},
                "The turn mailbox named no " + std::string(report ? "turn report" : "orders file") +
                    " for game " + game + ". Please tell the game moderator."};
    const char* why = nullptr;
    if (!IsPlainFileName(name))
        why = "not a plain file name";
    else if (!IsTurnFileNameOf(name, g.Game, g.Position, report ? "A" : "B"))
        why = report ? "not a turn report of this game and player"
                     : "not an orders file of this game and player";
    if (!why) return {turnsFolder + name, {}};
    return {{},
            "The turn mailbox named the file \"" + ShownName(name) + "\" for game " + game + "; that is " +
                why + ", so it was not used. Please tell the game moderator."};
}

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

std::string FormatDue(const std::string& text) {
    int y, mo, d;
    if (text.size() < 10 || !DigitsAt(text, 0, 4, y) || !DigitsAt(text, 5, 2, mo) || !DigitsAt(text, 8, 2, d) ||
        y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo))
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

std::string MailboxErrorText(const TWebResponse& r) {
    switch (r.Status) {
        case 0: return "Could not reach the turn mailbox: " + r.Error;
        case 401: return "Your sign-in has ended (it expired, or you were signed out). Please sign in again.";
        case 404: return "The mailbox has no such turn or game for you.";
        case 409: return "Orders are only accepted for the newest turn. Download the newest turn first.";
        case 413: return "The orders file is too large for the mailbox.";
        case 423: return "Orders for this turn are closed: the moderator is already running it.";
        default: break;
    }
    std::string details;
    if (const auto j = ParseObject(r.Body)) details = FieldText(*j, "error");
    if (details.empty()) details = "no details";
    return "The turn mailbox answered " + std::to_string(r.Status) + " (" + details + ").";
}

std::string LoginErrorText(const TWebResponse& r) {
    if (r.Status == 0) return "Could not reach the turn mailbox: " + r.Error;
    std::string text;
    if (const auto j = ParseObject(r.Body)) text = FieldText(*j, "error");
    if (!text.empty()) {
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        return text + ".";
    }
    return "The turn mailbox answered " + std::to_string(r.Status) + ".";
}

TMailbox::TMailbox(SettingsStore& settings, const TProtector& protector, GameState& game, MailboxConnection connection)
    : settings_(settings), protector_(protector), game_(game), conn_(std::move(connection)) {}

TWebClient TMailbox::NewMailboxClient(const std::string& token) const {
    TWebClient c(conn_.BaseUrl, token);
    c.SetAgent("OVViewer/1.0");
    c.SetBuild(1);
    c.SetTimeoutMs(conn_.TimeoutMs);
    c.SetCaFile(conn_.CaFile);
    c.SetMaxBodyBytes(conn_.MaxAnswerBytes);
    return c;
}

std::string TMailbox::StoredToken() const {
    return protector_.UnprotectFromHex(RegRootRead(settings_, "DeviceToken"));
}

void TMailbox::ForgetSignIn() {
    RegRootWrite(settings_, "DeviceToken", "");
    OnlineGames.clear();
    GamesLoaded = false;
    MailboxPlayerName.clear();
}

MailboxResult TMailbox::StartSignIn(const std::string& email) {
    const TWebResponse r =
        NewMailboxClient("").PostJson("/v1/login/start", "{\"email\":\"" + JsonEscape(Trim(email)) + "\"}");
    if (!r.Ok()) return {false, LoginErrorText(r)};
    const auto j = ParseObject(r.Body);
    if (j && FieldText(*j, "status") == "need_name")
        return {false, std::string("That address isn't registered yet. New players sign up at ") + kSignUpSite +
                           ", or ask the game moderator to add you."};
    return {true,
            "If that address is registered, a 6-digit code is on its way. It works for 10 minutes. Check your spam "
            "folder too."};
}

MailboxResult TMailbox::VerifySignIn(const std::string& email, const std::string& code) {
    std::string label = conn_.Label;
    if (label.empty()) {
        char host[256] = {};
        if (::gethostname(host, sizeof host - 1) == 0) label = host;
    }
    if (label.empty()) label = "OVViewer";
    const std::string body = "{\"email\":\"" + JsonEscape(Trim(email)) + "\",\"code\":\"" + JsonEscape(Trim(code)) +
                             "\",\"label\":\"" + JsonEscape(label) + "\"}";
    const TWebResponse r = NewMailboxClient("").PostJson("/v1/login/verify", body);
    if (!r.Ok()) return {false, LoginErrorText(r)};
    const auto j = ParseObject(r.Body);
    const std::string token = j ? FieldText(*j, "token") : std::string();
    if (token.empty()) return {false, kUnreadableAnswer};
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
    if (!token.empty()) NewMailboxClient(token).PostJson("/v1/logout", "{}");
    ForgetSignIn();
}

MailboxResult TMailbox::RefreshGames() {
    const std::string token = StoredToken();
    if (token.empty()) return {false, "Sign in first: enter your e-mail address and click Send me a code."};
    const TWebResponse r = NewMailboxClient(token).Get("/v1/me");
    if (!r.Ok()) {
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

std::string DownloadProgressText(int64_t received, int64_t total) {
    const auto size = [](int64_t n) {
        if (n < (int64_t{1} << 20)) return std::to_string(n >> 10) + " KB";
        const int64_t tenths = n * 10 / (int64_t{1} << 20);
        return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MB";
    };
    if (total <= 0) return size(received);
    return size(received) + " of " + size(total) + " (" + std::to_string(received * 100 / total) + " %)";
}

MailboxResult TMailbox::DownloadTurn(const TOnlineGame& g) {
    if (g.Turn <= 0) return {false, "There is no turn to download for this game yet."};
    const std::string& folder = game_.Dirs.TurnsFolder;
    // Both names are checked before anything is asked for or written.
    const MailboxFile report = MailboxFilePath(folder, g, 'A');
    const MailboxFile orders = MailboxFilePath(folder, g, 'B');
    for (const MailboxFile* f : {&report, &orders})
        if (!f->Refusal.empty()) return {false, f->Refusal};
    const std::string token = StoredToken();
    TWebClient client = NewMailboxClient(token);
    client.SetProgress(OnDownloadProgress);
    const TWebResponse a = client.Get("/v1/turn/" + TurnPath(g) + "/A");
    if (!a.Ok()) {
        if (a.Status == 401) ForgetSignIn();
        return {false, MailboxErrorText(a)};
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string& pathA = report.Path;
    if (const std::string why = ReplaceFile(pathA, a.Body); !why.empty())
        return {false, "The turn report could not be saved as " + pathA + ": " + why};
    const std::string& pathB = orders.Path;
    if (!std::filesystem::exists(pathB)) {
        const TWebResponse b = g.Sent.empty() ? client.Get("/v1/turn/" + TurnPath(g) + "/B")
                                              : client.Get("/v1/return/" + TurnPath(g));
        if (!b.Ok()) {
            if (b.Status == 401) ForgetSignIn();
            return {false, "The turn report was saved, but not the orders form: " + MailboxErrorText(b)};
        }
        if (const std::string why = ReplaceFile(pathB, b.Body); !why.empty())
            return {false, "The turn report was saved, but not the orders form (" + pathB + "): " + why};
    }
    return {true, {}};
}

MailboxResult TMailbox::SendOrders(const TOnlineGame& g) {
    if (g.Turn == 0) return {false, "There is no turn to send orders for yet."};
    if (g.Closed) return {false, "Orders for this turn are closed: the moderator is already running it."};
    const MailboxFile orders = OnlineGameFile(g, 'B');
    if (!orders.Refusal.empty()) return {false, orders.Refusal};
    if (IsLoadedTurn(g)) {
        const OrdersWriteResult w = WriteOrdersFile(game_, game_.TurnFileB);
        // Sending the older file while the player's changes are unsaved would lose them quietly.
        if (!w.Written && game_.OrdersModified && !w.Message.empty()) return {false, w.Message};
    }
    const std::string& path = orders.Path;
    std::string bytes;
    if (!std::filesystem::is_regular_file(path) || !ReadWholeFile(path, bytes))
        return {false, "This computer has no orders form for this turn (" + std::string(FileNamePart(path)) +
                           "). Download the turn first."};
    const TWebResponse r = NewMailboxClient(StoredToken()).PutBytes("/v1/return/" + TurnPath(g), bytes);
    if (r.Ok()) return {true, {}};
    if (r.Status == 401) ForgetSignIn();
    return {false, MailboxErrorText(r)};
}

MailboxResult TMailbox::SendOrdersOnClose() {
    if (!IsOnlineTurn()) return {false, {}};
    const TOnlineGame g = *FindOnlineGame(game_.GameNum, game_.PlayerNum);
    MailboxResult r = SendOrders(g);
    if (r.Ok) {
        RefreshGames();
        return r;
    }
    r.Message = "Your orders could not be sent:\n\n" + r.Message + "\n\nThey are still saved on this computer.";
    return r;
}

const TOnlineGame* TMailbox::FindOnlineGame(int game, int position) const {
    for (const auto& g : OnlineGames)
        if (g.Game == game && g.Position == position) return &g;
    return nullptr;
}

int TMailbox::LoadedTurnNumber() const {
    const int t = ParseTurnFileName(game_.TurnFileA).Turn;
    return t > 0 ? t : 0;
}

bool TMailbox::IsLoadedTurn(const TOnlineGame& g) const {
    return !game_.TurnFileB.empty() && g.Game == game_.GameNum && g.Position == game_.PlayerNum &&
           g.Turn == LoadedTurnNumber();
}

MailboxFile TMailbox::OnlineGameFile(const TOnlineGame& g, char kind) const {
    MailboxFile f = MailboxFilePath(game_.Dirs.TurnsFolder, g, kind);
    if (f.Refusal.empty() && IsLoadedTurn(g)) f.Path = kind == 'A' ? game_.TurnFileA : game_.TurnFileB;
    return f;
}

bool TMailbox::IsOnlineTurn() const {
    if (!GamesLoaded) return false;
    const TOnlineGame* g = FindOnlineGame(game_.GameNum, game_.PlayerNum);
    return g && g->Turn > 0 && g->Turn == LoadedTurnNumber();
}

void TMailbox::UpdateOnlineStatus() {
    OnlineStatusText.clear();
    OrdersSentOnline = false;
    if (!IsOnlineTurn()) return;
    const TOnlineGame* g = FindOnlineGame(game_.GameNum, game_.PlayerNum);
    OnlineStatusText = g->Closed ? "Online: orders for this turn are closed" : "Online: orders open";
    OrdersSentOnline = !g->Sent.empty();
}

}  // namespace ov
