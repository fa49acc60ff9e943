#include <orvik/window/translations.h>

#include <QCoreApplication>
#include <QLibraryInfo>

namespace orvik {
namespace {

// Where qt_add_translations puts the .qm files among the resources.
const QString kOrvikTranslations = QStringLiteral(":/orvik/translations");

}  // namespace

// A language with no file (English, in which the program is written) loads nothing and
// leaves the strings as they are.
Translations::Translations(const QLocale& locale) {
  const QString qt_translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (qt_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), qt_translations)) {
    QCoreApplication::installTranslator(&qt_);
  }
  if (orvik_.load(locale, QStringLiteral("orvik"), QStringLiteral("_"), kOrvikTranslations)) {
    QCoreApplication::installTranslator(&orvik_);
  }
}

Translations::~Translations() {
  QCoreApplication::removeTranslator(&orvik_);
  QCoreApplication::removeTranslator(&qt_);
}

}  // namespace orvik
