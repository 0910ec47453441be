/*
 * Checks how TWebClient reads the mailbox address and refuses bad ones, how it builds request
 * URLs, and how it escapes JSON and words network errors. It also checks how MailboxBaseUrl and
 * MailboxCaFile read the [Web] section of an ini file. Each address case is turned into a client,
 * and the parsed host, port, prefix and secure flag are compared only when the address is
 * accepted.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "mailbox/WebClient.h"

using namespace ov;

// One address case. The error text is compared whether or not the address is accepted; host, port,
// prefix and secure are checked only when ok is true.
struct UrlCase {
    const char* url;
    bool ok;
    const char* host;
    int port;
    const char* prefix;
    bool secure;
    const char* error;
};

// A port that is not a number falls back to the scheme's default, so ":abc" gives 443. Trailing
// slashes are dropped from the prefix, so "/a//" becomes "/a". IPv6 brackets are stripped from
// Host. Plain http passes only for loopback hosts written in plain decimal.
TEST(WebClientAddress, ParsesAsTheMailboxExpects) {
    const UrlCase cases[] = {
        {"https://mail.example.org:8443/api/", true, "mail.example.org", 8443, "/api", true, ""},
        {"  HTTPS://Mail.Example.org  ", true, "Mail.Example.org", 443, "", true, ""},
        {"https://mail.example.org:abc/x", true, "mail.example.org", 443, "/x", true, ""},
        {"https://h/a//", true, "h", 443, "/a", true, ""},
        {"http://127.0.0.1:8080/m", true, "127.0.0.1", 8080, "/m", false, ""},
        {"http://localhost", true, "localhost", 80, "", false, ""},
        {"https://[::1]:9443/p", true, "::1", 9443, "/p", true, ""},
        {"http://[::1]/p", true, "::1", 80, "/p", false, ""},
        {"ftp://mail.example.org", false, "", 0, "", true, kNoHttpsText},
        {"mail.example.org", false, "", 0, "", true, kNoHttpsText},
        {"https://", false, "", 0, "", true, kNoHostText},
        {"https://:8443/x", false, "", 0, "", true, kNoHostText},
        // The token would cross the network in the clear.
        {"http://mail.example.org", false, "", 0, "", false, kNoHttpsText},
        {"http://127.0.0.1.evil.org", false, "", 0, "", false, kNoHttpsText},
        // curl reads "099" as a name to look up and "010" as octal: only plain decimal passes.
        {"http://127.0.0.099/m", false, "", 0, "", false, kNoHttpsText},
        {"http://127.0.0.010", false, "", 0, "", false, kNoHttpsText},
        {"http://127.0.10.0", true, "127.0.10.0", 80, "", false, ""},
    };
    for (const auto& c : cases) {
        // Tags every failed expectation with the URL, so a broken case in the table can be told
        // from the others.
        SCOPED_TRACE(c.url);
        TWebClient w(c.url, "tok");
        EXPECT_EQ(w.UrlOk(), c.ok);
        EXPECT_EQ(w.UrlError(), c.error);
        if (c.ok) {
            EXPECT_EQ(w.Host(), c.host);
            EXPECT_EQ(w.Port(), c.port);
            EXPECT_EQ(w.Prefix(), c.prefix);
            EXPECT_EQ(w.Secure(), c.secure);
        }
    }
    EXPECT_EQ(TWebClient("https://h/a//", "").UrlFor("/v1/me"), "https://h:443/a/v1/me");
    EXPECT_EQ(TWebClient("https://[::1]:9443", "").UrlFor("/v1/me"), "https://[::1]:9443/v1/me");
}

TEST(WebClientAddress, RefusedAddressFailsEveryRequestWithoutSending) {
    TWebClient w("ftp://127.0.0.1:1", "tok");
    // A refused address turns every request into a failure with status 0 that carries the address
    // error text.
    const TWebResponse r = w.Get("/v1/me");
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Error, kNoHttpsText);
    EXPECT_FALSE(r.Ok());
}

TEST(WebClientText, JsonEscape) {
    // A quote and a backslash are escaped with a backslash, and a tab gets its short form.
    EXPECT_EQ(JsonEscape("a\"b\\c\td"), "a\\\"b\\\\c\\td");
    EXPECT_EQ(JsonEscape(std::string("\x01", 1)), "\\u0001");
    EXPECT_EQ(JsonEscape(std::string("\x1f\b\f\n\r", 5)), "\\u001F\\b\\f\\n\\r");
    // Non-ASCII UTF-8 bytes, '/' and angle brackets pass through unchanged.
    EXPECT_EQ(JsonEscape("Zoë / <ok>"), "Zoë / <ok>");
    EXPECT_EQ(JsonEscape(""), "");
}

TEST(WebClientText, NetErrorTextMapsCurlFailures) {
    // Each mapped code gets plain words, and " (code N)" is added to show which failure it was.
    EXPECT_EQ(NetErrorText(28), "the request timed out (code 28)");
    EXPECT_EQ(NetErrorText(6), "the server name could not be found (is the computer online?) (code 6)");
    EXPECT_EQ(NetErrorText(7), "could not connect to the server (code 7)");
    EXPECT_EQ(NetErrorText(52), "the connection was dropped (code 52)");
    EXPECT_EQ(NetErrorText(56), "the connection was dropped (code 56)");
    EXPECT_EQ(NetErrorText(60), "the server's security certificate was not accepted (code 60)");
    EXPECT_EQ(NetErrorText(35), "a secure (TLS) connection could not be made (code 35)");
    // Anything else: curl's own text for the code.
    EXPECT_EQ(NetErrorText(3), "URL using bad/illegal format or missing URL (code 3)");
}

TEST(WebClientText, MailboxBaseUrlFromIni) {
    ovtest::TempDir dir;
    // A missing file gives the default address.
    EXPECT_EQ(MailboxBaseUrl((dir / "none.ini").string()), kDefaultMailboxUrl);
    // Only Url under [Web] counts. Spaces around the key and the value are trimmed, and CRLF line
    // ends are accepted.
    ovtest::WriteFile(dir / "a.ini",
                      "[Other]\r\nUrl=https://wrong\r\n[Web]\r\nUrl = https://127.0.0.1:9/m \r\n");
    EXPECT_EQ(MailboxBaseUrl((dir / "a.ini").string()), "https://127.0.0.1:9/m");
    // A blank value falls back to the default.
    ovtest::WriteFile(dir / "b.ini", "[Web]\nUrl=   \n");
    EXPECT_EQ(MailboxBaseUrl((dir / "b.ini").string()), kDefaultMailboxUrl);
}

TEST(WebClientText, MailboxCaFileFromIni) {
    ovtest::TempDir dir;
    const std::string ini = (dir / "v.ini").string();
    EXPECT_EQ(MailboxCaFile(ini), "");
    // Section and key names match in any case. A relative CaFile is resolved against the ini
    // file's own directory.
    ovtest::WriteFile(dir / "v.ini", "[web]\nurl=https://127.0.0.1:9\ncafile = certs/ca.pem\n");
    EXPECT_EQ(MailboxCaFile(ini), (dir / "certs/ca.pem").string());
    EXPECT_EQ(MailboxBaseUrl(ini), "https://127.0.0.1:9");
    // An absolute CaFile path is returned as written.
    ovtest::WriteFile(dir / "v.ini", "[Web]\nCaFile=/etc/ssl/own.pem\n");
    EXPECT_EQ(MailboxCaFile(ini), "/etc/ssl/own.pem");
}
