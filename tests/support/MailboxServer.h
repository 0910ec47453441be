#pragma once
// A real mailboxd on a free loopback port, started as a child process with a certificate
// made for the test by openssl, and stopped when the object goes.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "mailbox/MailboxProtocol.h"

namespace ovtest {

/// A self-signed certificate for 127.0.0.1 and its key, made once per test program.
struct TestCertificate {
    std::string Cert, Key;
    /// Another authority's certificate, which the mailbox's certificate does not chain to.
    std::string OtherCa;
    static const TestCertificate& Get();
};

/// Why the viewer refuses a name the mailbox gave a file.
inline constexpr const char* kNotPlain = "not a plain file name";
inline constexpr const char* kNotReport = "not a turn report of this game and player";
inline constexpr const char* kNotOrders = "not an orders file of this game and player";

/// One kind of mailboxd's --hostile-names, with why the viewer refuses the names it lists for
/// the report and for the orders.
struct HostileNames {
    const char* Kind;
    const char* WhyA;
    const char* WhyB;
};
inline constexpr HostileNames kHostileNames[] = {
    {"parent", kNotPlain, kNotPlain},
    {"absolute", kNotPlain, kNotPlain},
    {"other-player", kNotReport, kNotOrders},
    {"other-game", kNotReport, kNotOrders},
    {"swapped", kNotReport, kNotOrders},
    {"other-turn", "a turn report of turn 3101, not of the listed turn 3105",
     "an orders file of turn 3101, not of the listed turn 3105"},
    {"turn-zero", "a turn report of turn 0, not of the listed turn 3105",
     "an orders file of turn 0, not of the listed turn 3105"},
};
/// The viewer's message when it refuses the name the mailbox gave a file of the game.
std::string RefusedName(const std::string& name, const char* why, int game = 1);
/// Writes a file where turnsFolder + name leads, so that a name used by mistake finds something
/// to read; returns its path.
std::filesystem::path Bait(const std::string& turnsFolder, const std::string& name);

class MailboxServer {
  public:
    explicit MailboxServer(const std::filesystem::path& folder, const std::vector<std::string>& extra = {});
    ~MailboxServer();
    MailboxServer(const MailboxServer&) = delete;
    MailboxServer& operator=(const MailboxServer&) = delete;

    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_); }
    /// How the viewer reaches this server: its address, with the test certificate trusted.
    ov::MailboxConnection Connection() const {
        ov::MailboxConnection c;
        c.BaseUrl = Url();
        c.CaFile = TestCertificate::Get().Cert;
        return c;
    }
    /// Everything the server printed so far.
    std::string Console() const { return ReadFile(log_); }
    /// How many requests for exactly this method and path the server answered.
    int Count(const std::string& methodAndPath) const;
    /// The code the server printed for email (waits for it briefly); empty when none came.
    std::string CodeFor(const std::string& email) const;

  private:
    TempDir logDir_;
    std::filesystem::path log_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace ovtest
