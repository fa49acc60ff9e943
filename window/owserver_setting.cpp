/*
 * Keeps the owserver list as one string in the user's settings, and splits such a string into
 * names, each parsed as an address. Blank lists are not stored: saving one removes the key, and a
 * blank value found on reading counts as none saved.
 */
#include "owserver_setting.h"

#include <QRegularExpression>
#include <QSettings>

namespace orvik {
namespace {

// ~/.config/Orvik/Orvik.conf on Linux.
const QString kSettingsOrganisation = QStringLiteral("Orvik");
const QString kSettingsApplication = QStringLiteral("Orvik");
const QString kOwserversKey = QStringLiteral("owserver/addresses");

QSettings Settings() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, kSettingsOrganisation,
                   kSettingsApplication);
}

}  // namespace

std::optional<QString> SavedOwservers() {
  const QVariant saved = Settings().value(kOwserversKey);
  if (!saved.isValid() || saved.toString().trimmed().isEmpty()) return std::nullopt;
  return saved.toString();
}

void SaveOwservers(const QString& names) {
  QSettings settings = Settings();
  if (names.trimmed().isEmpty()) {
    settings.remove(kOwserversKey);
  } else {
    settings.setValue(kOwserversKey, names.trimmed());
  }
}

std::vector<OwserverName> ReadOwserverNames(const QString& names) {
  static const QRegularExpression kSeparators(QStringLiteral("[\\s,]+"));
  std::vector<OwserverName> read;
  // A run of blanks and commas is one separator, and empty parts are skipped: "a, b," gives a and
  // b.
  for (const QString& name : names.split(kSeparators, Qt::SkipEmptyParts)) {
    read.push_back({name, bus::ParseServerAddress(name.toStdString())});
  }
  return read;
}

}  // namespace orvik
