/*
 * Encrypts text with libsodium's secretbox under a per-user key file and converts the result to
 * hex and back. ProtectToHex and UnprotectFromHex both get the key through Key, which loads it
 * with ReadExactly and, only when protecting, creates the file if it is absent. Each caller holds
 * the key in a stack buffer that it zeroes after use.
 */
#include "mailbox/Protect.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace ov {
namespace {

// True only when the file holds exactly n bytes. A shorter or longer file fails, so a damaged key
// file is never used in part.
bool ReadExactly(const std::string& path, unsigned char* out, size_t n) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, out + got, n - got);
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    unsigned char extra;
    // Reading one more byte is what tells a file of exactly n bytes from a longer one.
    const bool tooLong = got == n && ::read(fd, &extra, 1) > 0;
    ::close(fd);
    return got == n && !tooLong;
}

// Returns -1 for any character that is not a hex digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string DefaultSecretKeyPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // An empty XDG_CONFIG_HOME counts as unset; without HOME the path is relative,
    // "./.config/...".
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : ".") + "/.config";
    }
    return base + "/orvanta-viewer/secret.key";
}

TProtector::TProtector(std::string keyFile) : keyFile_(std::move(keyFile)) {}

bool TProtector::Key(unsigned char* key, bool create) const {
    if (sodium_init() < 0) return false;
    if (ReadExactly(keyFile_, key, crypto_secretbox_KEYBYTES)) return true;
    // A key file of the wrong size makes this fail rather than be overwritten.
    if (!create || std::filesystem::exists(keyFile_)) return false;  // never replace a key
    std::error_code ec;
    const std::filesystem::path p(keyFile_);
    if (p.has_parent_path()) {
        std::filesystem::create_directories(p.parent_path(), ec);
        ::chmod(p.parent_path().c_str(), 0700);
    }
    // Written under a temporary name made 0600 from the start, then linked into place so that
    // two viewers starting together agree on one key.
    std::string tmp = keyFile_ + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    ::fchmod(fd, 0600);
    crypto_secretbox_keygen(key);
    const bool written =
        ::write(fd, key, crypto_secretbox_KEYBYTES) == crypto_secretbox_KEYBYTES && ::fsync(fd) == 0;
    ::close(fd);
    // link fails when another viewer has already put its key in place, which leaves the winner's
    // file untouched.
    const bool linked = written && ::link(tmp.c_str(), keyFile_.c_str()) == 0;
    ::unlink(tmp.c_str());
    // The key generated here is dropped either way: the caller gets what the file holds, which
    // makes two racing viewers use the same key.
    sodium_memzero(key, crypto_secretbox_KEYBYTES);
    if (!linked && !written) return false;
    return ReadExactly(keyFile_, key, crypto_secretbox_KEYBYTES);
}

std::string TProtector::ProtectToHex(const std::string& text) const {
    if (text.empty()) return {};
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!Key(key, true)) return {};
    // Layout: nonce, then MAC plus ciphertext, so the hex is 2 × (NONCEBYTES + MACBYTES +
    // text.size()) characters.
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + text.size());
    randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(text.data()), text.size(), box.data(), key);
    sodium_memzero(key, sizeof key);
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(box.size() * 2);
    for (const unsigned char b : box) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

std::string TProtector::UnprotectFromHex(const std::string& hex) const {
    // A trailing odd character is ignored.
    const size_t n = hex.size() / 2;
    if (n < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return {};
    std::vector<unsigned char> box(n);
    for (size_t i = 0; i < n; ++i) {
        const int hi = HexValue(hex[2 * i]), lo = HexValue(hex[2 * i + 1]);
        box[i] = (hi < 0 || lo < 0) ? 0 : static_cast<unsigned char>(hi * 16 + lo);
    }
    unsigned char key[crypto_secretbox_KEYBYTES];
    // Never creates a key: without the file nothing can be opened.
    if (!Key(key, false)) return {};
    std::string text(n - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    const int rc = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(text.data()),
                                              box.data() + crypto_secretbox_NONCEBYTES,
                                              n - crypto_secretbox_NONCEBYTES, box.data(), key);
    sodium_memzero(key, sizeof key);
    if (rc != 0) return {};
    return text;
}

}  // namespace ov
