#pragma once
// The persisted settings as the core sees them: text values under keys. A key is a path of
// groups and a name separated by "/"; a key without "/" lies directly under the program's root
// ("DeviceToken"), a game's values under its game key ("Game0012/Player007/LastRotation").
// The GUI stores them with QSettings; tests use MemorySettingsStore.

#include <map>
#include <optional>
#include <string>

namespace ov {

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    /// The value of key, or nothing when it was never written.
    virtual std::optional<std::string> Value(const std::string& key) const = 0;
    virtual void SetValue(const std::string& key, const std::string& value) = 0;
    /// Between Hold and Release (nested calls count) a store may keep the values it is given
    /// and write them out together at the last Release.
    virtual void Hold() {}
    virtual void Release() {}
};

/// Holds a store for a scope: many values written at once go out together.
class SettingsBatch {
  public:
    explicit SettingsBatch(SettingsStore& s) : s_(s) { s_.Hold(); }
    ~SettingsBatch() { s_.Release(); }
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;

  private:
    SettingsStore& s_;
};

/// A text value directly under the root; def when missing.
inline std::string RegRootRead(const SettingsStore& s, const std::string& name, const std::string& def = {}) {
    return s.Value(name).value_or(def);
}
inline void RegRootWrite(SettingsStore& s, const std::string& name, const std::string& value) {
    s.SetValue(name, value);
}

/// Settings kept in memory only.
class MemorySettingsStore : public SettingsStore {
  public:
    std::optional<std::string> Value(const std::string& key) const override {
        const auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    void SetValue(const std::string& key, const std::string& value) override { values_[key] = value; }
    const std::map<std::string, std::string>& Values() const { return values_; }

  private:
    std::map<std::string, std::string> values_;
};

}  // namespace ov
