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
