#pragma once
// One small synchronous HTTP(S) client for the turn mailbox, on libcurl. A client parses a
// base address once and sends one request at a time with a bearer token; each request opens
// and closes its own connection. TLS certificates are always verified; redirects are never
// followed; plain http is accepted only for loopback hosts, so the token never crosses a
// network in the clear. No exception leaves a request: failures end in TWebResponse::Error.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ov {

/// The outcome of one request.
struct TWebResponse {
    /// HTTP status; 0 when no (usable) answer was received.
    int Status = 0;
    /// The raw answer body, possibly empty.
    std::string Body;
    /// Readable failure text; empty when the exchange itself worked.
    std::string Error;

    /// Status between 200 and 299.
    bool Ok() const { return Status >= 200 && Status <= 299; }
    /// The body as UTF-8 text.
    const std::string& Text() const { return Body; }
};

inline constexpr const char* kNoHttpsText = "The mailbox address must start with https://";
inline constexpr const char* kNoHostText = "The mailbox address has no host name.";

class TWebClient {
  public:
    /// Parses baseUrl ("https://host[:port][/prefix]"; "http://" only for loopback hosts) and
    /// keeps token trimmed. A refused address makes every request fail with UrlError().
    TWebClient(const std::string& baseUrl, const std::string& token);

    /// Sends one request to prefix + path. An empty body is sent as no body; the content type
    /// header is sent when contentType is not empty.
    TWebResponse Request(const std::string& method, const std::string& path, const std::string& body,
                         const std::string& contentType);
    TWebResponse Get(const std::string& path) { return Request("GET", path, {}, {}); }
    TWebResponse Delete(const std::string& path) { return Request("DELETE", path, {}, {}); }
    TWebResponse PutBytes(const std::string& path, const std::string& body) {
        return Request("PUT", path, body, "application/octet-stream");
    }
    TWebResponse PostJson(const std::string& path, const std::string& json) {
        return Request("POST", path, json, "application/json; charset=utf-8");
    }

    /// Connect, send and receive time-out in milliseconds: a phase in which no byte moves for
    /// this long ends the request with "the request timed out". It is also the floor of the
    /// whole request's deadline (SetMinRate).
    void SetTimeoutMs(int ms) { FTimeoutMs = ms; }
    /// The slowest average rate a transfer may keep, in bytes a second: a request may take the
    /// time-out plus the time its bytes (sent and received so far) need at this rate, and never
    /// longer than the time-out plus what the largest body allowed and the body sent need. A
    /// body that trickles in therefore ends soon after the time-out, however it is paced.
    void SetMinRate(int64_t bytesPerSecond) {
        FMinRate = bytesPerSecond > 0 ? bytesPerSecond : kDefaultMinRate;
    }
    /// A flag another thread may set to end the request at once ("the transfer was cancelled").
    void SetCancel(const std::atomic<bool>* flag) { FCancel = flag; }
    /// Build number sent as "X-OV-Build" when above 0.
    void SetBuild(int build) { FBuild = build; }
    void SetAgent(const std::string& agent) { FAgent = agent; }
    /// A PEM file of extra certificate authorities trusted besides the system's (for a
    /// self-hosted or test mailbox). Empty: the system's only.
    void SetCaFile(const std::string& path) { FCaFile = path; }
    /// Largest answer body kept; a larger answer fails with a message and no body.
    void SetMaxBodyBytes(size_t n) { FMaxBody = n; }
    /// Told the bytes of the answer body received so far and the announced total (0 when the
    /// server announced none) whenever more have come, on the calling thread. While a body is
    /// sent and nothing has come back yet, the bytes sent and the body's size.
    using ProgressFn = std::function<void(int64_t received, int64_t total)>;
    void SetProgress(ProgressFn fn) { FProgress = std::move(fn); }

    const std::string& Host() const { return FHost; }
    const std::string& Prefix() const { return FPrefix; }
    uint16_t Port() const { return FPort; }
    bool Secure() const { return FSecure; }
    bool UrlOk() const { return FUrlOk; }
    const std::string& UrlError() const { return FUrlError; }
    /// The full address of a request for path ("https://host:port/prefix/path").
    std::string UrlFor(const std::string& path) const;

  private:
    std::string FHost;
    std::string FPrefix;
    std::string FToken;
    std::string FUrlError;
    uint16_t FPort = 443;
    bool FSecure = true;
    bool FUrlOk = false;
    int FTimeoutMs = 30000;
    int FBuild = 0;
    std::string FAgent = "Orvanta/1.0";
    std::string FCaFile;
    size_t FMaxBody = kDefaultMaxBody;
    int64_t FMinRate = kDefaultMinRate;
    const std::atomic<bool>* FCancel = nullptr;
    ProgressFn FProgress;

  public:
    /// Default answer cap: well above the largest turn report the viewer handles.
    static constexpr size_t kDefaultMaxBody = size_t{64} << 20;
    /// Default slowest average rate: 2 KB a second.
    static constexpr int64_t kDefaultMinRate = 2048;
};

/// True for 127.0.0.0/8 written in plain decimal ("127.0.0.1", not "127.0.0.01"), ::1 and
/// "localhost".
bool IsLoopbackHost(std::string_view host);

/// text escaped for use inside a JSON string literal (the quotes are the caller's).
std::string JsonEscape(std::string_view text);

/// Readable text of a transport failure: the base text for curl's code, then " (code N)".
std::string NetErrorText(int curlCode);

/// The start of the error of an answer larger than the client accepts.
inline constexpr const char* kAnswerTooLarge = "the answer was larger than the viewer accepts";
/// The error of a request ended by its cancel flag.
inline constexpr const char* kCancelledText = "the transfer was cancelled";
/// True when r ended because its cancel flag was set.
inline bool WasCancelled(const TWebResponse& r) {
    return r.Status == 0 && r.Error == kCancelledText;
}

/// The mailbox base address: "Url" in section "Web" of iniPath when the file exists and the
/// value is not empty after trimming, else the built-in address. The file is only read.
std::string MailboxBaseUrl(const std::string& iniPath);
/// The extra certificate authority file (PEM) for a self-hosted or test mailbox: "CaFile" in
/// section "Web" of iniPath, a relative name taken from the ini file's folder; empty when not
/// set (the system's authorities only).
std::string MailboxCaFile(const std::string& iniPath);

/// The built-in mailbox address.
inline constexpr const char* kDefaultMailboxUrl = "https://mailbox.orvanta.net";

}  // namespace ov
