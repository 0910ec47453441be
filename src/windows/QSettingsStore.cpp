#include "windows/QSettingsStore.h"

namespace ov {

QSettingsStore::QSettingsStore() : settings_(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kelvaro")) {}

QSettingsStore::QSettingsStore(const QString& iniFile) : settings_(iniFile, QSettings::IniFormat) {}

std::optional<std::string> QSettingsStore::Value(const std::string& key) const {
    const QVariant v = settings_.value(QString::fromStdString(key));
    if (!v.isValid()) return std::nullopt;
    return v.toString().toStdString();
}

void QSettingsStore::SetValue(const std::string& key, const std::string& value) {
    settings_.setValue(QString::fromStdString(key), QString::fromStdString(value));
    settings_.sync();
}

}  // namespace ov
