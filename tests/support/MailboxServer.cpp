/*
 * Runs a real mailboxd as a child process for tests and reads what it prints. A self-signed
 * certificate for the loopback address, plus an unrelated authority's certificate, is made once
 * per program with openssl. The constructor starts the server on a folder with that certificate,
 * sends the child's output to a log file and polls the log until the server reports the port it
 * took. Count and CodeFor search the same log, and the destructor ends and reaps the child.
 * Helpers for refused-name messages and bait files sit beside the class.
 */
#include "MailboxServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace ovtest {

// Both statics are set up on the first call only, and the directory lives until the program ends,
// so every test shares the same files. If the lambda throws, the language makes a later call try
// the setup again.
const TestCertificate& TestCertificate::Get() {
    static TempDir dir;
    static const TestCertificate cert = [] {
        TestCertificate c{(dir / "cert.pem").string(), (dir / "key.pem").string(),
                          (dir / "other.pem").string()};
        const std::string req =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "
            "/CN=127.0.0.1 "
            "-addext subjectAltName=IP:127.0.0.1,DNS:localhost ";
        // The same request runs twice: once for the server's certificate and key, and once for a
        // second authority whose key goes to other.key and is not used here. Any nonzero exit
        // fails the whole setup.
        if (std::system((req + "-keyout " + c.Key + " -out " + c.Cert + " 2>/dev/null").c_str()) != 0 ||
            std::system(
                (req + "-keyout " + (dir / "other.key").string() + " -out " + c.OtherCa + " 2>/dev/null")
                    .c_str()) != 0)
            throw std::runtime_error("openssl could not make a test certificate");
        return c;
    }();
    return cert;
}

// With name "a", a why text and game 1, this gives "The turn mailbox named the file "a" for game
// 1; that is <why>, so it was not used. ..."; tests compare it with the viewer's text exactly.
std::string RefusedName(const std::string& name, const char* why, int game) {
    return "The turn mailbox named the file \"" + name + "\" for game " + std::to_string(game) +
           "; that is " + why + ", so it was not used. Please tell the game moderator.";
}

// The name is appended as text, not joined as a path, so turnsFolder must end with its own
// separator for the file to land inside it.
std::filesystem::path Bait(const std::string& turnsFolder, const std::string& name) {
    std::filesystem::path p = turnsFolder + name;
    WriteFile(p, "not yours: " + name);
    return p;
}

MailboxServer::MailboxServer(const std::filesystem::path& folder, const std::vector<std::string>& extra) {
    const auto& cert = TestCertificate::Get();
    log_ = logDir_ / "console.txt";
    // Port 0 lets the server pick a free port; the port it actually chose is read back from its
    // console below.
    std::vector<std::string> args = {MAILBOXD_PATH, "--folder", folder.string(), "--port", "0",
                                     "--cert",      cert.Cert,  "--key",         cert.Key};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Descriptor 1 is opened on the log first and then copied to 2, so stdout and stderr share one
    // file; in the other order stderr would stay on the parent's descriptor.
    posix_spawn_file_actions_addopen(&fa, 1, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    // posix_spawn returns an error number instead of setting errno, and fills pid_ only on
    // success.
    const int rc = posix_spawn(&pid_, MAILBOXD_PATH, &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) throw std::runtime_error("cannot start mailboxd");
    const std::regex listening("listening on https://127\\.0\\.0\\.1:(\\d+)");
    // Polls for up to 500 × 10 ms, about five seconds, before giving up with whatever the server
    // printed.
    for (int i = 0; i < 500; ++i) {
        std::smatch m;
        const std::string text = Console();
        if (std::regex_search(text, m, listening)) {
            port_ = std::stoi(m[1]);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("mailboxd did not start: " + Console());
}

// The guard skips kill when no child was started, and waitpid reaps the child so it does not
// linger after the object goes.
MailboxServer::~MailboxServer() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

int MailboxServer::Count(const std::string& methodAndPath) const {
    const std::string text = Console();
    const std::string needle = "mailboxd: " + methodAndPath + " -> ";
    int n = 0;
    // The trailing " -> " in the needle keeps "GET /a" from also counting lines for "GET /ab". The
    // search restarts one character past each hit, so every line is counted once.
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

std::string MailboxServer::CodeFor(const std::string& email) const {
    // Polls for up to 200 × 10 ms, about two seconds, returns the first six-digit code printed for
    // email, and returns an empty string if none appears.
    const std::regex code("sign-in code for " + email + ": (\\d{6})");
    for (int i = 0; i < 200; ++i) {
        std::smatch m;
        const std::string text = Console();
        if (std::regex_search(text, m, code)) return m[1];
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

}  // namespace ovtest
