#pragma once
// The settings store on QSettings: organisation "Kelvaro", the user's native settings (on
// Linux ~/.config/Kelvaro.conf). Keys keep their "/" groups, so a game's values lie under
// Game0012/Player007 and the mailbox's sign-in values at the top.

#include <QSettings>
#include <QString>

#include "config/SettingsStore.h"

namespace ov {

class QSettingsStore : public SettingsStore {
  public:
    /// The user's settings of organisation "Kelvaro".
    QSettingsStore();
    /// Settings kept in an ini file of that path (tests, portable set-ups).
    explicit QSettingsStore(const QString& iniFile);

    std::optional<std::string> Value(const std::string& key) const override;
    /// Stores the value and writes the settings out at once (at the end of a batch), so a
    /// value the mailbox keeps (its sign-in) survives a crash of the viewer. A value equal to
    /// the stored one writes nothing.
    void SetValue(const std::string& key, const std::string& value) override;
    void Hold() override { ++held_; }
    void Release() override;

    QSettings& Settings() { return settings_; }

  private:
    QSettings settings_;
    int held_ = 0;
    bool unwritten_ = false;
};

}  // namespace ov
