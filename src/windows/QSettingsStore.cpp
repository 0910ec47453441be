/*
 * Keeps settings in QSettings with a hold counter. SetValue writes to disk at once unless a Hold
 * is outstanding, and the last matching Release then syncs the whole batch in one write.
 */
#include "windows/QSettingsStore.h"

namespace ov {

QSettingsStore::QSettingsStore()
    : settings_(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kelvaro")) {}

QSettingsStore::QSettingsStore(const QString& iniFile) : settings_(iniFile, QSettings::IniFormat) {}

std::optional<std::string> QSettingsStore::Value(const std::string& key) const {
    const QVariant v = settings_.value(QString::fromStdString(key));
    if (!v.isValid()) return std::nullopt;
    return v.toString().toStdString();
}

void QSettingsStore::SetValue(const std::string& key, const std::string& value) {
    const QString k = QString::fromStdString(key), v = QString::fromStdString(value);
    const QVariant old = settings_.value(k);
    if (old.isValid() && old.toString() == v) return;
    settings_.setValue(k, v);
    unwritten_ = true;
    if (held_ == 0) Release();
}

void QSettingsStore::Release() {
    // Called from SetValue while held_ is 0, the count stays at 0 instead of going below it. After
    // two Holds, one Release still holds.
    if (held_ > 0) --held_;
    if (held_ > 0 || !unwritten_) return;
    settings_.sync();
    unwritten_ = false;
}

}  // namespace ov
