/*
 * Sets the name, version and desktop file name through QApplication's static setters, so no
 * application object is needed.
 */
#include "app_identity.h"

#include <QApplication>

namespace orvik {

void SetApplicationIdentity() {
  QApplication::setApplicationName(QStringLiteral("Orvik"));
  QApplication::setApplicationVersion(QStringLiteral(ORVIK_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("org.orvik.Orvik"));
}

}  // namespace orvik
