#include <QApplication>

#include <orvik/window/form1.h>
#include <orvik/window/translations.h>
#include "command_line.h"

int main(int argc, char* argv[]) {
  if (const auto answered = orvik::AnswerCommandLine(argc, argv)) return *answered;
  QApplication app(argc, argv);
  // The window class is taken from the name, and the desktop entry must match it.
  QApplication::setApplicationName(QStringLiteral("Orvik"));
  QApplication::setApplicationVersion(QStringLiteral(ORVIK_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("org.orvik.Orvik"));
  const orvik::Translations translations;
  orvik::Form1 window;
  window.show();
  return app.exec();
}
