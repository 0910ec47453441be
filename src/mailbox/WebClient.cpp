#include "mailbox/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace ov {
namespace {

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the curl callbacks share during one transfer.
struct Transfer {
    std::string* body = nullptr;
    size_t maxBody = 0;
    bool tooLarge = false;
    long timeoutMs = 0;
    bool stalled = false;
    curl_off_t lastMoved = -1;
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastTime = start;
    int64_t minRate = TWebClient::kDefaultMinRate;
    bool tooSlow = false;
    const std::atomic<bool>* cancel = nullptr;
    bool cancelled = false;
    const TWebClient::ProgressFn* progress = nullptr;
    curl_off_t lastReported = -1;
};

// How long a transfer that has moved `moved` bytes may have taken: the time-out, plus the time
// those bytes need at the slowest rate allowed.
int64_t AllowedMs(const Transfer& t, int64_t moved) {
    return t.timeoutMs + moved * 1000 / t.minRate;
}

size_t OnWrite(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t len = size * n;
    if (t->body->size() + len > t->maxBody) {
        t->tooLarge = true;
        return 0;  // makes curl end the transfer
    }
    t->body->append(data, len);
    return len;
}

// Ends the transfer when its cancel flag is set; when no byte has moved in either direction for
// the time-out, which gives the send and receive time-outs of a socket-level client; and when
// the whole transfer runs slower on average than the slowest rate allowed.
int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow) {
    auto* t = static_cast<Transfer*>(user);
    if (t->cancel && t->cancel->load()) {
        t->cancelled = true;
        return 1;
    }
    // While the body goes out and nothing has come back, the bytes sent are the progress.
    const bool sending = dlnow == 0 && ultotal > 0;
    const curl_off_t shown = sending ? ulnow : dlnow;
    if (t->progress && *t->progress && shown != t->lastReported) {
        t->lastReported = shown;
        try {
            (*t->progress)(static_cast<int64_t>(shown), static_cast<int64_t>(sending ? ultotal : dltotal));
        } catch (...) {
            // A listener's failure must not end or corrupt the transfer.
        }
    }
    const auto now = std::chrono::steady_clock::now();
    const curl_off_t moved = dlnow + ulnow;
    // Nothing moving at all is a stall (below); bytes that move too slowly, a slow transfer.
    if (moved > 0 && std::chrono::duration_cast<std::chrono::milliseconds>(now - t->start).count() >
                         AllowedMs(*t, static_cast<int64_t>(moved))) {
        t->tooSlow = true;
        return 1;
    }
    if (moved != t->lastMoved) {
        t->lastMoved = moved;
        t->lastTime = now;
        return 0;
    }
    if (std::chrono::duration_cast<std::chrono::milliseconds>(now - t->lastTime).count() >= t->timeoutMs) {
        t->stalled = true;
        return 1;
    }
    return 0;
}

std::string MegaBytes(size_t n) {
    if (n >= (size_t{1} << 20)) return std::to_string(n >> 20) + " MB";
    return std::to_string(n) + " bytes";
}

std::string RateText(int64_t bytesPerSecond) {
    if (bytesPerSecond >= 1024 && bytesPerSecond % 1024 == 0)
        return std::to_string(bytesPerSecond / 1024) + " KB";
    return std::to_string(bytesPerSecond) + " bytes";
}

}  // namespace

bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "::1") return true;
    // 127.x.y.z written as four plain decimal parts. A part with a leading zero is refused:
    // curl reads "010" as octal and "099" not as a number at all, which makes the whole
    // address a name to look up on the network.
    if (host.substr(0, 4) != "127.") return false;
    int parts = 0;
    size_t i = 0;
    while (i <= host.size()) {
        const size_t dot = std::min(host.find('.', i), host.size());
        const std::string_view part = host.substr(i, dot - i);
        if (!AllDigits(part) || part.size() > 3 || (part.size() > 1 && part[0] == '0') ||
            std::stoi(std::string(part)) > 255)
            return false;
        ++parts;
        i = dot + 1;
    }
    return parts == 4;
}

TWebClient::TWebClient(const std::string& baseUrl, const std::string& token) {
    FToken = Trim(token);
    std::string rest = Trim(baseUrl);
    if (StartsWithNoCase(rest, "https://")) {
        FSecure = true;
        FPort = 443;
        rest.erase(0, 8);
    } else if (StartsWithNoCase(rest, "http://")) {
        FSecure = false;
        FPort = 80;
        rest.erase(0, 7);
    } else {
        FUrlError = kNoHttpsText;
        return;
    }
    std::string hostPart = rest;
    const size_t slash = rest.find('/');
    if (slash != std::string::npos) {
        hostPart = rest.substr(0, slash);
        FPrefix = rest.substr(slash);
        while (!FPrefix.empty() && FPrefix.back() == '/') FPrefix.pop_back();
    }
    // An IPv6 literal is written in brackets; the port follows the closing bracket.
    std::string portText;
    bool hasPort = false;
    if (!hostPart.empty() && hostPart[0] == '[' && hostPart.find(']') != std::string::npos) {
        const size_t close = hostPart.find(']');
        if (close + 1 < hostPart.size() && hostPart[close + 1] == ':') {
            portText = hostPart.substr(close + 2);
            hasPort = true;
        }
        hostPart = hostPart.substr(1, close - 1);
    } else if (const size_t colon = hostPart.find(':'); colon != std::string::npos) {
        portText = hostPart.substr(colon + 1);
        hasPort = true;
        hostPart = hostPart.substr(0, colon);
    }
    if (hasPort && AllDigits(portText) && portText.size() <= 5) {
        const long p = std::stol(portText);
        if (p > 0 && p <= 65535) FPort = static_cast<uint16_t>(p);
    }
    FHost = hostPart;
    if (FHost.empty()) {
        FUrlError = kNoHostText;
        return;
    }
    // The bearer token goes in every request: over a network it must be encrypted.
    if (!FSecure && !IsLoopbackHost(FHost)) {
        FUrlError = kNoHttpsText;
        return;
    }
    FUrlOk = true;
}

std::string TWebClient::UrlFor(const std::string& path) const {
    const bool v6 = FHost.find(':') != std::string::npos;
    return std::string(FSecure ? "https://" : "http://") + (v6 ? "[" + FHost + "]" : FHost) + ":" +
           std::to_string(FPort) + FPrefix + path;
}

TWebResponse TWebClient::Request(const std::string& method, const std::string& path, const std::string& body,
                                 const std::string& contentType) {
    TWebResponse r;
    if (!FUrlOk) {
        r.Error = FUrlError;
        return r;
    }
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.Error = NetErrorText(CURLE_FAILED_INIT);
        return r;
    }
    struct curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, ("Authorization: Bearer " + FToken).c_str());
    if (FBuild > 0) headers = curl_slist_append(headers, ("X-OV-Build: " + std::to_string(FBuild)).c_str());
    if (!contentType.empty()) headers = curl_slist_append(headers, ("Content-Type: " + contentType).c_str());
    // curl would otherwise add "Expect: 100-continue" to larger uploads and wait for it.
    headers = curl_slist_append(headers, "Expect:");
    if (body.empty() && (method == "POST" || method == "PUT"))
        headers = curl_slist_append(headers, "Content-Length: 0");

    Transfer t;
    t.body = &r.Body;
    t.maxBody = FMaxBody;
    t.timeoutMs = FTimeoutMs > 0 ? FTimeoutMs : 30000;
    t.minRate = FMinRate;
    t.cancel = FCancel;
    t.progress = &FProgress;

    const std::string url = UrlFor(path);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, FAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    if (method == "GET") curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    if (!body.empty()) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, t.timeoutMs);
    // The hard end of the whole request, scaled to the most it may carry; the progress check
    // above ends a slow one much sooner.
    const int64_t most = static_cast<int64_t>(std::min<size_t>(FMaxBody, size_t{1} << 40) + body.size());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::min<int64_t>(AllowedMs(t, most), LONG_MAX)));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(FMaxBody));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    // The extra authority file takes the bundle's place; the system's authorities stay
    // trusted through their hashed folder.
    if (!FCaFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, FCaFile.c_str());
    // Loopback never goes through a proxy; everything else uses the environment's.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");

    const CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        r.Status = static_cast<int>(status);
    } else if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        r.Body.clear();
        r.Error = std::string(kAnswerTooLarge) + " (" + MegaBytes(FMaxBody) + ")";
    } else if (t.cancelled) {
        r.Body.clear();
        r.Error = kCancelledText;
    } else if (t.tooSlow) {
        r.Body.clear();
        const auto secs =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - t.start);
        char buf[200];
        std::snprintf(buf, sizeof buf,
                      "the request timed out: the transfer ran slower than %s a second and was stopped after "
                      "%lld s (code %d)",
                      RateText(FMinRate).c_str(), static_cast<long long>(secs.count()),
                      CURLE_OPERATION_TIMEDOUT);
        r.Error = buf;
    } else if (t.stalled) {
        r.Body.clear();
        r.Error = NetErrorText(CURLE_OPERATION_TIMEDOUT);
    } else {
        // Also after a good status line: a cut-off answer must not pass for a whole one (a
        // download would save half a turn report). The bytes read so far stay in Body.
        r.Error = NetErrorText(rc);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return r;
}

std::string JsonEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (c < 32) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04X", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

std::string NetErrorText(int code) {
    std::string base;
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            base = "the request timed out";
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            base = "the server name could not be found (is the computer online?)";
            break;
        case CURLE_COULDNT_CONNECT:
            base = "could not connect to the server";
            break;
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
            base = "the connection was dropped";
            break;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            base = "the server's security certificate was not accepted";
            break;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_USE_SSL_FAILED:
            base = "a secure (TLS) connection could not be made";
            break;
        default:
            base = curl_easy_strerror(static_cast<CURLcode>(code));
    }
    char buf[512];
    std::snprintf(buf, sizeof buf, "%s (code %d)", base.c_str(), code);
    return buf;
}

namespace {

// Value of key in [section] of a Windows-style ini file (names without case), trimmed; empty
// when the file, the section or the key is missing. The first matching line wins.
std::string IniValue(const std::string& iniPath, std::string_view section, std::string_view key) {
    std::ifstream in(iniPath, std::ios::binary);
    if (!in) return {};
    const auto same = [](std::string_view a, std::string_view b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    };
    std::string line, current;
    while (std::getline(in, line)) {
        const std::string l = Trim(line);
        if (l.empty() || l[0] == ';') continue;
        if (l.front() == '[' && l.back() == ']') {
            current = Trim(std::string_view(l).substr(1, l.size() - 2));
            continue;
        }
        const size_t eq = l.find('=');
        if (eq != std::string::npos && same(current, section) &&
            same(Trim(std::string_view(l).substr(0, eq)), key))
            return Trim(std::string_view(l).substr(eq + 1));
    }
    return {};
}

}  // namespace

std::string MailboxBaseUrl(const std::string& iniPath) {
    const std::string url = IniValue(iniPath, "Web", "Url");
    return url.empty() ? std::string(kDefaultMailboxUrl) : url;
}

std::string MailboxCaFile(const std::string& iniPath) {
    std::string file = IniValue(iniPath, "Web", "CaFile");
    if (file.empty() || file.front() == '/') return file;
    const size_t slash = iniPath.find_last_of('/');
    return slash == std::string::npos ? file : iniPath.substr(0, slash + 1) + file;
}

}  // namespace ov
