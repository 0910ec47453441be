#pragma once
// Protection of a stored secret (the mailbox's bearer token) for the current user: libsodium's
// secretbox with a random key kept in a file of the user's config folder that only the user
// may read (mode 0600). The stored form is upper-case hex of nonce and box. Another user, or
// another computer, lacks the key and cannot turn the value back.

#include <string>

namespace ov {

/// The default key file: $XDG_CONFIG_HOME/orvanta-viewer/secret.key, or
/// ~/.config/orvanta-viewer/secret.key.
std::string DefaultSecretKeyPath();

class TProtector {
  public:
    /// Uses (and on first protection creates) the key in keyFile.
    explicit TProtector(std::string keyFile = DefaultSecretKeyPath());

    /// Empty for an empty text or when the key cannot be made or read; else the protected
    /// bytes as upper-case hex.
    std::string ProtectToHex(const std::string& text) const;
    /// The text back; empty for an empty input, a damaged value, or another key. A pair of
    /// characters that is not hex reads as 0.
    std::string UnprotectFromHex(const std::string& hex) const;

  private:
    /// Reads the key, creating it when create is set and the file is missing. False when
    /// there is no usable key.
    bool Key(unsigned char* key, bool create) const;
    std::string keyFile_;
};

}  // namespace ov
