// Any bytes as the turn mailbox's answers and as a mailbox address: the game list, due times,
// failure bodies, the address a web client is made from and the JSON escaping of what the
// viewer sends. Nothing may crash, hang or run away with memory; the checks below are what
// the callers rely on. No request is ever sent.
//
// The first byte picks the reader, the rest is its input:
//   'g' a /v1/me answer (ParseGameList, then FormatDue on its times)
//   'd' a due text (FormatDue)
//   'e' a failed answer: three bytes of status (digits, or else a raw 16-bit value), then the
//       body, which is also the transport error text (MailboxErrorText, LoginErrorText)
//   'u' a mailbox base address (TWebClient, UrlFor)
//   'j' text for a JSON string (JsonEscape)
// Any other first byte runs every reader on the whole input.
#include <curl/curl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "mailbox/MailboxProtocol.h"
#include "mailbox/WebClient.h"

namespace {

void Require(bool ok) {
    if (!ok) std::abort();
}

void CheckDue(const std::string& text) {
    const std::string shown = ov::FormatDue(text);
    Require(shown.empty() == text.empty());
    // A formatted date starts with the weekday's name, which never reads as a date again.
    Require(ov::FormatDue(shown) == shown);
}

void CheckGameList(const std::string& body) {
    std::string name = "unchanged";
    std::vector<ov::TOnlineGame> games(2);
    games[0].Title = "kept";
    if (!ov::ParseGameList(body, name, games)) {
        Require(name == "unchanged" && games.size() == 2 && games[0].Title == "kept");
        return;
    }
    for (const auto& g : games) {
        CheckDue(g.Due);
        if (!g.Sent.empty()) CheckDue(g.Sent);
    }
}

void CheckErrorTexts(int status, const std::string& body) {
    ov::TWebResponse r;
    r.Status = status;
    r.Body = body;
    r.Error = body;
    Require(!ov::MailboxErrorText(r).empty());
    const std::string login = ov::LoginErrorText(r);
    Require(!login.empty());
    if (status != 0) Require(login.back() == '.');
}

// The host curl reads from an address, without IPv6 brackets; empty when it refuses it.
std::string CurlHost(const std::string& url) {
    std::string host;
    CURLU* u = curl_url();
    if (!u) return host;
    char* part = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
        host = part;
        curl_free(part);
    }
    curl_url_cleanup(u);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    return host;
}

// A host curl reads as this computer without asking a name server: "localhost", "::1", or
// 127.x.y.z in the plain decimal form curl gives back for an address it read as numbers (a
// part such as "099" it keeps as written, as a name to look up).
bool IsLoopbackForCurl(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    if (!ov::IsLoopbackHost(host)) return false;
    size_t start = 0;
    while (start <= host.size()) {
        const size_t dot = std::min(host.find('.', start), host.size());
        if (dot - start > 1 && host[start] == '0') return false;
        start = dot + 1;
    }
    return true;
}

void CheckAddress(const std::string& address) {
    const ov::TWebClient c(address, address);
    if (!c.UrlOk()) {
        Require(c.UrlError() == ov::kNoHttpsText || c.UrlError() == ov::kNoHostText);
        return;
    }
    Require(c.UrlError().empty() && !c.Host().empty() && c.Port() > 0);
    Require(c.Prefix().empty() || (c.Prefix().front() == '/' && c.Prefix().back() != '/'));
    const std::string url = c.UrlFor("/v1/me");
    Require(url.rfind(c.Secure() ? "https://" : "http://", 0) == 0);
    if (!c.Secure()) {
        // The bearer token travels in the clear only to this computer, as curl reads the address too.
        Require(ov::IsLoopbackHost(c.Host()));
        const std::string host = CurlHost(url);
        Require(host.empty() || IsLoopbackForCurl(host));
    }
}

void CheckJsonEscape(std::string_view text) {
    const std::string out = ov::JsonEscape(text);
    for (size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        Require(c >= 0x20);  // no raw control character
        Require(c != '"');   // a quote always comes escaped
        if (c == '\\') ++i;  // skips the escaped character
    }
    // Valid UTF-8 reads back unchanged inside quotes; other bytes pass through as they are.
    const auto back = nlohmann::json::parse("\"" + out + "\"", nullptr, false);
    if (!back.is_discarded()) Require(back.is_string() && back.get<std::string>() == text);
}

int StatusFrom(std::string_view s) {
    if (s.size() < 3) return 0;
    if (s[0] >= '0' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9' && s[2] >= '0' && s[2] <= '9')
        return (s[0] - '0') * 100 + (s[1] - '0') * 10 + (s[2] - '0');
    return static_cast<int16_t>(
        static_cast<uint16_t>(static_cast<unsigned char>(s[0]) << 8 | static_cast<unsigned char>(s[1])));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A zone with daylight saving, so that local due times cross its changes; set without
    // needing the system's zone files.
    static const bool zoneSet = [] {
        ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
        ::tzset();
        return true;
    }();
    (void)zoneSet;
    if (size == 0) return 0;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::string rest(all.substr(1));
    switch (all[0]) {
        case 'g':
            CheckGameList(rest);
            break;
        case 'd':
            CheckDue(rest);
            break;
        case 'e':
            CheckErrorTexts(StatusFrom(rest), rest.size() >= 3 ? rest.substr(3) : std::string());
            break;
        case 'u':
            CheckAddress(rest);
            break;
        case 'j':
            CheckJsonEscape(rest);
            break;
        default: {
            const std::string whole(all);
            CheckGameList(whole);
            CheckDue(whole);
            CheckErrorTexts(StatusFrom(all), whole);
            CheckAddress(whole);
            CheckJsonEscape(all);
        }
    }
    return 0;
}
