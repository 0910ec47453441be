// mailboxd: a small turn mailbox for development and tests. It speaks the viewer's mailbox
// protocol over HTTPS on the loopback address, one connection at a time, and keeps accounts,
// games and turn files in one folder. The sign-in code it would mail is printed on its
// console. Switches make it misbehave so that the viewer's failure paths can be tried.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/TurnFiles.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// ReadRequest gives up once more than 64 KiB have arrived without the blank line that ends the
// headers. The check runs before each read, so the buffer can pass this by up to one 16 KiB chunk.
constexpr size_t kMaxHeaderBytes = 64 * 1024;
// This is the largest orders file a PUT stores: 4 << 20 = 4,194,304 bytes. MaxBody lets one byte
// more through ReadRequest, so a body exactly one byte too long is read and then refused by
// Handle, while longer lengths are refused from the header alone.
constexpr size_t kMaxUploadBytes = size_t{4} << 20;

// main fills these from the switches. Serve reads misbehave, misbehavePath and port, and the
// Mailbox gets folder and hostileNames.
struct Options {
    std::string folder, cert, key;
    int port = 0;
    // Serve splits this at its first '=' into a kind and an argument. For example,
    // "status=503:busy" gives the kind "status" and the argument "503:busy".
    std::string misbehave;  // delay=MS, drop, truncate, garbage, status=N[:text], oversized=N, json-flood=N,
                            // trickle=MS, redirect
    std::string misbehavePath;  // only requests whose path starts with this; empty: all
    std::string hostileNames;   // kHostileKinds; empty: the real names
};

// main refuses any non-empty --hostile-names value that is not in this list, and ListedName has
// one branch for each entry.
constexpr const char* kHostileKinds[] = {"parent",  "absolute",   "other-player", "other-game",
                                         "swapped", "other-turn", "turn-zero"};

// One player position in one game; together the two numbers pick that seat's turn files.
struct Seat {
    int game = 0, position = 0;
};
// Load stores email lower-cased, and Start and Verify lower-case what they receive, so FindAccount
// can compare exactly.
struct Account {
    std::string email, name;
    std::vector<Seat> seats;
};
// due is an ISO UTC time. A Game whose game is 0 is what FindGame returns for an unknown id.
struct Game {
    int game = 0;
    std::string title, due;
    bool closed = false;
};

// token is the bearer token from the Authorization header, or empty when none was sent.
struct Request {
    std::string method, path, token, body;
};
// The default is a 200 with an empty JSON object. location becomes a Location header only when it
// is non-empty.
struct Answer {
    int status = 200;
    std::string body = "{}";
    std::string contentType = "application/json";
    std::string location;
};

// Casts to unsigned char before tolower, because passing a negative char value to tolower is
// undefined.
std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Empty or all-blank input gives an empty string; " a b\r\n" gives "a b".
std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::string RandomDigits(int n) {
    static std::random_device rd;
    std::string s;
    // Each digit comes from the static random_device; Start asks for six of them.
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + rd() % 10);
    return s;
}

// Verify asks for 40 lowercase hex digits, which gives tokens of 160 bits.
std::string RandomHex(int n) {
    static std::random_device rd;
    static const char d[] = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < n; ++i) s += d[rd() % 16];
    return s;
}

// Formats in UTC with a trailing Z; for example, 0 becomes "1970-01-01T00:00:00Z".
std::string IsoUtc(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

std::string ReadAll(const fs::path& p) {
    // Binary mode keeps turn files byte for byte.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Answer JsonAnswer(std::string body) {
    Answer a;
    a.body = std::move(body);
    return a;
}

// The body is {"error": text}, and the content type stays JSON.
Answer Error(int status, const std::string& text) {
    Answer a;
    a.status = status;
    a.body = json{{"error", text}}.dump();
    return a;
}

// Accounts and games are read once at construction. Sign-in codes and tokens live only in memory
// and are lost on restart, while turn files and returned orders are read from the folder on every
// request.
class Mailbox {
  public:
    Mailbox(std::string folder, std::string hostileNames)
        : folder_(std::move(folder)), hostileNames_(std::move(hostileNames)) {
        Load();
    }

    Answer Handle(const Request& r) {
        std::vector<std::string> parts;
        // Drops any query string and keeps only non-empty segments. For example,
        // "/v1/turn/3/2/17/A" gives v1, turn, 3, 2, 17, A, which read as game 3, position 2, turn
        // 17.
        std::stringstream ss(r.path.substr(0, r.path.find('?')));
        for (std::string p; std::getline(ss, p, '/');)
            if (!p.empty()) parts.push_back(p);
        if (parts.size() < 2 || parts[0] != "v1") return Error(404, "no such endpoint");
        const std::string& what = parts[1];
        if (r.method == "POST" && parts.size() == 3 && what == "login" && parts[2] == "start")
            return Start(r);
        if (r.method == "POST" && parts.size() == 3 && what == "login" && parts[2] == "verify")
            return Verify(r);
        // Erases whatever token was sent, even an empty or unknown one, and always answers 200.
        if (r.method == "POST" && parts.size() == 2 && what == "logout") {
            tokens_.erase(r.token);
            return Answer{};
        }
        const auto tok = tokens_.find(r.token);
        if (r.token.empty() || tok == tokens_.end()) return Error(401, "sign in first");
        // Tokens map to an email, and the account is looked up again on each request.
        const Account* acc = FindAccount(tok->second);
        if (!acc) return Error(401, "sign in first");
        if (r.method == "GET" && parts.size() == 2 && what == "me") return Me(*acc);
        // g, p and t stay 0 when the path has fewer than five segments.
        int g = 0, p = 0, t = 0;
        if (parts.size() >= 5) {
            try {
                // stoi throws on a segment with no leading digits, which becomes a 400. It stops
                // at the first non-digit, so "12x" reads as 12.
                g = std::stoi(parts[2]), p = std::stoi(parts[3]), t = std::stoi(parts[4]);
            } catch (...) {
                return Error(400, "bad turn path");
            }
        }
        // A seat the account lacks gets the same 404 text as an unknown game.
        const bool seated = HasSeat(*acc, g, p);
        if (r.method == "GET" && parts.size() == 6 && what == "turn" &&
            (parts[5] == "A" || parts[5] == "B")) {
            if (!seated) return Error(404, "no such game");
            // The path order is game/position/turn, but TurnFileBaseName takes game, turn,
            // position and kind.
            return FileAnswer(fs::path(folder_) / ov::TurnFileBaseName(g, t, p, parts[5]));
        }
        if (parts.size() == 5 && what == "return" && r.method == "GET") {
            if (!seated) return Error(404, "no such game");
            return FileAnswer(ReturnPath(g, p, t));
        }
        if (parts.size() == 5 && what == "return" && r.method == "PUT") {
            if (!seated) return Error(404, "no such game");
            // Orders are taken only for the turn of the seat's newest report, meaning the highest
            // turn among its A files.
            if (t != LatestTurn(g, p)) return Error(409, "not the newest turn");
            // For an unknown id FindGame gives a default Game whose closed is false, so such a
            // game is never locked.
            if (FindGame(g).closed) return Error(423, "orders are closed");
            // This check catches the one extra byte that MaxBody lets ReadRequest read.
            if (r.body.size() > kMaxUploadBytes) return Error(413, "too large");
            // Creates returns/ on the first upload; trunc makes a later upload replace the earlier
            // orders.
            fs::create_directories(ReturnPath(g, p, t).parent_path());
            std::ofstream(ReturnPath(g, p, t), std::ios::binary | std::ios::trunc) << r.body;
            return Answer{};
        }
        return Error(404, "no such endpoint");
    }

    // Read before the request body when the path is known to be refused.
    size_t MaxBody() const { return kMaxUploadBytes + 1; }

  private:
    // With mailbox.json, accounts and games are taken as written, and missing fields default to
    // empty, 0 or false. json::parse throws on a malformed file, and main reports that as a folder
    // error.
    void Load() {
        const fs::path cfg = fs::path(folder_) / "mailbox.json";
        if (fs::exists(cfg)) {
            const json j = json::parse(ReadAll(cfg));
            for (const auto& a : j.value("accounts", json::array())) {
                Account acc{Lower(a.value("email", "")), a.value("name", ""), {}};
                for (const auto& s : a.value("seats", json::array()))
                    acc.seats.push_back({s.value("game", 0), s.value("position", 0)});
                accounts_.push_back(acc);
            }
            for (const auto& g : j.value("games", json::array()))
                games_.push_back(
                    {g.value("game", 0), g.value("title", ""), g.value("due", ""), g.value("closed", false)});
            return;
        }
        // No account file: one demo account sits in every game found among the turn files.
        Account demo{"demo@orvanta.test", "Demo Player", {}};
        for (const auto& e : fs::directory_iterator(folder_)) {
            const auto parts = ov::ParseTurnFileName(e.path().filename().string());
            // Only report files with positive game and player numbers make seats. HasSeat and
            // FindGame keep each seat and each game from being added twice.
            if (parts.Game <= 0 || parts.Player <= 0 || parts.Kind != "A") continue;
            if (!HasSeat(demo, parts.Game, parts.Player)) demo.seats.push_back({parts.Game, parts.Player});
            if (FindGame(parts.Game).game == 0)
                games_.push_back({parts.Game, "Game " + std::to_string(parts.Game), "", false});
        }
        // Each game is due when its newest report says, so that the list and the map agree;
        // two days from now when no report gives a date.
        for (Game& g : games_) {
            // The first seat in the game whose report gives a date sets due; later seats do not
            // overwrite a non-empty due.
            for (const auto& s : demo.seats)
                if (s.game == g.game && g.due.empty())
                    g.due = DueOfReport(LatestTurn(g.game, s.position), g.game, s.position);
            if (g.due.empty()) g.due = IsoUtc(std::time(nullptr) + 2 * 86400);
        }
        accounts_.push_back(demo);
    }

    // This is a linear search with exact matching, so callers pass the email lower-cased. The
    // pointer points into accounts_, which only Load changes.
    const Account* FindAccount(const std::string& email) const {
        for (const auto& a : accounts_)
            if (a.email == email) return &a;
        return nullptr;
    }
    static bool HasSeat(const Account& a, int g, int p) {
        for (const auto& s : a.seats)
            if (s.game == g && s.position == p) return true;
        return false;
    }
    // Returns a copy. An unknown id gives a Game with game 0, empty title and due, and closed
    // false; Load relies on the 0 to tell that a game is new.
    Game FindGame(int g) const {
        for (const auto& x : games_)
            if (x.game == g) return x;
        return {};
    }
    /// The "TurnDue=" line of a report ("Mon 2025-03-31 18:00 UTC") as ISO time; empty when
    /// the report has none.
    std::string DueOfReport(int turn, int g, int p) const {
        // A missing report leaves the stream failed, the loop never runs, and the result is empty.
        std::ifstream in(fs::path(folder_) / ov::TurnFileBaseName(g, turn, p, "A"), std::ios::binary);
        std::string line;
        // Only the first 50 lines are searched, and the first TurnDue= line decides, even when it
        // fails to parse.
        for (int n = 0; n < 50 && std::getline(in, line); ++n) {
            if (line.rfind("TurnDue=", 0) != 0) continue;
            std::tm tm{};
            std::istringstream text(line.substr(8));
            // The weekday, date and time are read; the trailing zone word is left unread, and
            // timegm takes the fields as UTC, so the host's time zone does not shift the result.
            text >> std::get_time(&tm, "%a %Y-%m-%d %H:%M");
            if (text.fail()) return {};
            return IsoUtc(timegm(&tm));
        }
        return {};
    }

    // Scans the whole folder on every call and gives the highest turn among the seat's A files, or
    // 0 when there is none. Me calls it once for each seat.
    int LatestTurn(int g, int p) const {
        int best = 0;
        for (const auto& e : fs::directory_iterator(folder_)) {
            const auto parts = ov::ParseTurnFileName(e.path().filename().string());
            if (parts.Game == g && parts.Player == p && parts.Kind == "A") best = std::max(best, parts.Turn);
        }
        return best;
    }
    fs::path ReturnPath(int g, int p, int t) const {
        // Returned orders are kept under returns/ with B-file names, apart from the reports and
        // forms in the folder itself.
        return fs::path(folder_) / "returns" / ov::TurnFileBaseName(g, t, p, "B");
    }
    static Answer FileAnswer(const fs::path& p) {
        // Anything that is not a regular file, including a folder, answers 404; otherwise the
        // bytes go out as octet-stream.
        if (!fs::is_regular_file(p)) return Error(404, "no such turn");
        Answer a;
        a.body = ReadAll(p);
        a.contentType = "application/octet-stream";
        return a;
    }

    Answer Start(const Request& r) {
        const json j = json::parse(r.body, nullptr, false);
        if (!j.is_object() || !j.contains("email") || !j["email"].is_string())
            return Error(400, "an e-mail address is needed");
        const std::string email = Lower(Trim(j["email"].get<std::string>()));
        // An unknown address gets a 200 with need_name instead of an error, and no code is made.
        if (!FindAccount(email)) return JsonAnswer(json{{"status", "need_name"}}.dump());
        const std::string code = RandomDigits(6);
        // A new code replaces any earlier one for the same address and lasts ten minutes on the
        // steady clock, so wall-clock changes do not affect it.
        codes_[email] = {code, std::chrono::steady_clock::now() + std::chrono::minutes(10)};
        std::cout << "mailboxd: sign-in code for " << email << ": " << code << std::endl;
        return JsonAnswer(json{{"status", "code_sent"}}.dump());
    }

    Answer Verify(const Request& r) {
        const json j = json::parse(r.body, nullptr, false);
        if (!j.is_object()) return Error(400, "unreadable request");
        const std::string email = Lower(Trim(j.value("email", "")));
        const std::string code = Trim(j.value("code", ""));
        const auto it = codes_.find(email);
        // A wrong code leaves the stored one in place, so it can be retried until it expires.
        if (it == codes_.end() || it->second.first != code ||
            std::chrono::steady_clock::now() > it->second.second)
            return Error(400, "that code is wrong or has expired");
        // Erasing the code makes it single-use.
        codes_.erase(it);
        const std::string token = RandomHex(40);
        // Each sign-in adds a new token, and earlier tokens for the same address stay valid.
        // FindAccount cannot fail below, because Start only stores codes for known accounts.
        tokens_[token] = email;
        // label is free text from the client and is only logged.
        std::cout << "mailboxd: " << email << " signed in on " << j.value("label", "") << std::endl;
        return JsonAnswer(json{{"token", token}, {"name", FindAccount(email)->name}}.dump());
    }

    Answer Me(const Account& a) {
        json games = json::array();
        for (const auto& s : a.seats) {
            const Game g = FindGame(s.game);
            const int t = LatestTurn(s.game, s.position);
            json e{{"game", s.game},   {"position", s.position}, {"latestTurn", t},
                   {"title", g.title}, {"due", g.due},           {"closed", g.closed}};
            // File names are listed only when the seat has a report, so latestTurn 0 comes without
            // files.
            if (t > 0) e["files"] = {{"A", ListedName(s, t, "A")}, {"B", ListedName(s, t, "B")}};
            const fs::path ret = ReturnPath(s.game, s.position, t);
            if (t > 0 && fs::exists(ret)) {
                struct stat st {};
                ::stat(ret.c_str(), &st);
                // The upload time is the modification time of the orders file for the latest turn.
                e["returned"] = {{"uploaded", IsoUtc(st.st_mtime)}};
            }
            games.push_back(e);
        }
        return JsonAnswer(json{{"name", a.name}, {"games", games}}.dump());
    }

    // The name the game list gives the seat's report ("A") or orders form ("B") of turn t: the
    // real one, or with --hostile-names one that no viewer should use for this seat.
    std::string ListedName(const Seat& s, int t, const std::string& kind) const {
        std::string real = ov::TurnFileBaseName(s.game, t, s.position, kind);
        // Every hostile kind still starts from the same game, turn and position. For example,
        // other-turn lists turn 10 as turn 6.
        if (hostileNames_ == "parent") return "../" + real;
        if (hostileNames_ == "absolute") return (fs::absolute(folder_) / real).string();
        if (hostileNames_ == "other-player") return ov::TurnFileBaseName(s.game, t, s.position + 1, kind);
        if (hostileNames_ == "other-game") return ov::TurnFileBaseName(s.game + 1, t, s.position, kind);
        if (hostileNames_ == "swapped")
            return ov::TurnFileBaseName(s.game, t, s.position, kind == "A" ? "B" : "A");
        if (hostileNames_ == "other-turn") return ov::TurnFileBaseName(s.game, t - 4, s.position, kind);
        if (hostileNames_ == "turn-zero") return ov::TurnFileBaseName(s.game, 0, s.position, kind);
        return real;
    }

    std::string folder_;
    std::string hostileNames_;
    std::vector<Account> accounts_;
    std::vector<Game> games_;
    // Maps a lower-cased email to its sign-in code and the moment that code expires.
    std::map<std::string, std::pair<std::string, std::chrono::steady_clock::time_point>> codes_;
    // Maps a bearer token to the email it was issued for.
    std::map<std::string, std::string> tokens_;
};

// Gives the phrases for the statuses this server sets itself. Any other status, such as 500 or a
// number given to --misbehave status, gets the word "Status".
const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 404:
            return "Not Found";
        case 409:
            return "Conflict";
        case 413:
            return "Payload Too Large";
        case 423:
            return "Locked";
        default:
            return "Status";
    }
}

bool WriteAll(SSL* ssl, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // SSL_write may be given less than the whole remainder; each call is capped at 1 MiB so
        // the length fits in an int.
        const int n = SSL_write(ssl, bytes.data() + done,
                                static_cast<int>(std::min<size_t>(bytes.size() - done, 1 << 20)));
        // Stops at the first failed write, for example when the client has hung up or the send
        // timeout has passed.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads one request; false when the client sent something that is not one.
bool ReadRequest(SSL* ssl, Request& r, size_t maxBody, bool& tooLarge) {
    std::string buf;
    char chunk[16384];
    size_t end;
    // Reads until the blank line that ends the headers. Body bytes that arrive in the same chunk
    // stay in buf and become the start of the body.
    while ((end = buf.find("\r\n\r\n")) == std::string::npos) {
        if (buf.size() > kMaxHeaderBytes) return false;
        const int n = SSL_read(ssl, chunk, sizeof chunk);
        if (n <= 0) return false;
        buf.append(chunk, static_cast<size_t>(n));
    }
    std::istringstream head(buf.substr(0, end));
    std::string line;
    std::getline(head, line);
    std::istringstream first(line);
    std::string version;
    // Reads the request line, for example "PUT /v1/return/3/2/17 HTTP/1.1"; the version is not
    // checked.
    first >> r.method >> r.path >> version;
    size_t length = 0;
    while (std::getline(head, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string name = Lower(Trim(line.substr(0, colon)));
        const std::string value = Trim(line.substr(colon + 1));
        // When the header repeats, the last one wins; text that is not a number reads as 0.
        if (name == "content-length") length = std::strtoull(value.c_str(), nullptr, 10);
        // The scheme is matched without regard to case, so "bearer abc" and "Bearer abc" both give
        // abc.
        if (name == "authorization" && Lower(value.substr(0, 7)) == "bearer ")
            r.token = Trim(value.substr(7));
        // A bare "Bearer" with nothing after it leaves no token.
        if (name == "authorization" && Lower(value) == "bearer") r.token.clear();
    }
    // The body is left unread on the connection; Serve answers 413 without passing the request to
    // Handle.
    if (length > maxBody) {
        tooLarge = true;
        return true;
    }
    r.body = buf.substr(end + 4);
    while (r.body.size() < length) {
        const int n = SSL_read(ssl, chunk, sizeof chunk);
        if (n <= 0) return false;
        r.body.append(chunk, static_cast<size_t>(n));
    }
    // Drops any bytes beyond Content-Length, such as the start of a following request.
    r.body.resize(length);
    return true;
}

// Serves one request per connection. When a misbehave switch applies to the path, it takes the
// place of the normal answer; delay is the one exception, because it only waits before normal
// handling.
void Serve(SSL* ssl, Mailbox& box, const Options& o) {
    Request r;
    bool tooLarge = false;
    if (!ReadRequest(ssl, r, box.MaxBody(), tooLarge)) return;
    Answer a;
    // An empty misbehavePath matches every path, since rfind("", 0) is 0. kind is the whole switch
    // value when it has no '='.
    const bool odd = !o.misbehave.empty() && r.path.rfind(o.misbehavePath, 0) == 0;
    const std::string kind = o.misbehave.substr(0, o.misbehave.find('='));
    const std::string arg =
        o.misbehave.find('=') == std::string::npos ? "" : o.misbehave.substr(o.misbehave.find('=') + 1);
    if (odd && kind == "delay")
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(arg.c_str())));
    if (odd && kind == "drop") {
        std::cout << "mailboxd: " << r.method << " " << r.path << " -> dropped" << std::endl;
        return;
    }
    if (odd && kind == "garbage") {
        // Sends a 200 whose HTML body holds control bytes.
        a.body = "<html>\x01\x02 this is not what you asked for";
        a.contentType = "text/html";
    } else if (odd && kind == "status") {
        // "503:busy" gives status 503 with {"error":"busy"}, and "503" alone gives 503 with {}.
        const size_t colon = arg.find(':');
        a.status = std::atoi(arg.substr(0, colon).c_str());
        a.body = colon == std::string::npos ? "{}" : json{{"error", arg.substr(colon + 1)}}.dump();
    } else if (odd && kind == "oversized") {
        // Sends a body of N 'x' bytes.
        a.body.assign(std::strtoull(arg.c_str(), nullptr, 10), 'x');
        a.contentType = "application/octet-stream";
    } else if (odd && kind == "json-flood") {
        // A game list of about N bytes made of empty objects.
        const size_t n = std::strtoull(arg.c_str(), nullptr, 10) / 3 + 1;
        a.body = "{\"games\":[{}";
        a.body.reserve(n * 3 + 16);
        for (size_t i = 1; i < n; ++i) a.body += ",{}";
        a.body += "]}";
    } else if (odd && kind == "redirect") {
        a.status = 302;
        // Points back at this same server, using the bound port that main stored in o.port.
        a.location = "https://127.0.0.1:" + std::to_string(o.port) + "/elsewhere" + r.path;
    } else if (tooLarge) {
        a = Error(413, "too large");
    } else {
        try {
            a = box.Handle(r);
        } catch (const std::exception& e) {
            // Exceptions from Handle, such as filesystem errors, become a 500 that carries their
            // message.
            a = Error(500, e.what());
        }
    }
    std::cout << "mailboxd: " << r.method << " " << r.path << " -> " << a.status << std::endl;
    std::string head = "HTTP/1.1 " + std::to_string(a.status) + " " + Reason(a.status) + "\r\n";
    head += "Content-Type: " + a.contentType + "\r\n";
    // "truncate" promises more than it sends, then hangs up.
    const size_t promised = a.body.size() + (odd && kind == "truncate" ? 1000 : 0);
    head += "Content-Length: " + std::to_string(promised) + "\r\n";
    if (!a.location.empty()) head += "Location: " + a.location + "\r\n";
    head += "Connection: close\r\n\r\n";
    // When the head cannot be sent, the connection ends without writing the body.
    if (!WriteAll(ssl, head)) return;
    if (odd && kind == "trickle") {
        // The whole body, one byte every MS milliseconds, until the client goes away.
        const auto pause = std::chrono::milliseconds(std::max(1, std::atoi(arg.c_str())));
        for (const char c : a.body) {
            std::this_thread::sleep_for(pause);
            // Each byte goes out in its own SSL_write call.
            if (!WriteAll(ssl, std::string(1, c))) return;
        }
        return;
    }
    WriteAll(ssl, a.body);
}

// Exits with 2, the code main returns for any bad command line.
int Usage() {
    std::cerr
        << "usage: mailboxd --folder DIR --port N --cert CERT.pem --key KEY.pem\n"
           "                [--misbehave delay=MS|drop|truncate|garbage|status=N[:text]|oversized=BYTES|\n"
           "                             json-flood=BYTES|trickle=MS|redirect]\n"
           "                [--misbehave-path PREFIX]\n"
           "                [--hostile-names "
           "parent|absolute|other-player|other-game|swapped|other-turn|turn-zero]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Every switch takes a value, so a switch given last with nothing after it is a usage
        // error.
        if (i + 1 >= argc) return Usage();
        const std::string v = argv[++i];
        if (a == "--folder")
            o.folder = v;
        else if (a == "--port")
            o.port = std::atoi(v.c_str());
        else if (a == "--cert")
            o.cert = v;
        else if (a == "--key")
            o.key = v;
        else if (a == "--misbehave")
            o.misbehave = v;
        else if (a == "--misbehave-path")
            o.misbehavePath = v;
        else if (a == "--hostile-names")
            o.hostileNames = v;
        else
            return Usage();
    }
    // The folder must already exist, and the certificate and key are required.
    if (o.folder.empty() || o.cert.empty() || o.key.empty() || !fs::is_directory(o.folder)) return Usage();
    if (!o.hostileNames.empty() && std::find(std::begin(kHostileKinds), std::end(kHostileKinds),
                                             o.hostileNames) == std::end(kHostileKinds))
        return Usage();
    // With SIGPIPE ignored, writing to a client that has hung up makes the write fail instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    // Both files are read as PEM, and the certificate file may hold a chain.
    if (!ctx || SSL_CTX_use_certificate_chain_file(ctx, o.cert.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, o.key.c_str(), SSL_FILETYPE_PEM) != 1) {
        std::cerr << "mailboxd: cannot use the certificate or key\n";
        return 1;
    }
    std::unique_ptr<Mailbox> box;
    try {
        // The constructor can throw, for example from json::parse or from reading the folder.
        box = std::make_unique<Mailbox>(o.folder, o.hostileNames);
    } catch (const std::exception& e) {
        std::cerr << "mailboxd: cannot read the folder: " << e.what() << "\n";
        return 1;
    }

    const int srv = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(srv, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // Listens only on the loopback address.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(o.port));
    socklen_t len = sizeof addr;
    if (::bind(srv, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(srv, 16) != 0 ||
        ::getsockname(srv, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        std::perror("mailboxd");
        return 1;
    }
    o.port = ntohs(addr.sin_port);
    std::cout << "mailboxd: listening on https://127.0.0.1:" << o.port << std::endl;

    // Connections are served one at a time in this loop. SSL_shutdown sends the close alert
    // without waiting for the client's own alert.
    for (;;) {
        const int c = ::accept(srv, nullptr, nullptr);
        if (c < 0) continue;
        // A client that stops talking must not hold the only worker for long.
        timeval tv{10, 0};
        ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        ::setsockopt(c, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        SSL* ssl = SSL_new(ctx);
        SSL_set_fd(ssl, c);
        // A failed handshake is logged, and the connection is freed and closed like any other.
        if (SSL_accept(ssl) == 1) {
            Serve(ssl, *box, o);
            SSL_shutdown(ssl);
        } else {
            std::cout << "mailboxd: TLS handshake failed" << std::endl;
        }
        SSL_free(ssl);
        ::close(c);
    }
}
