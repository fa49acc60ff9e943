// Makes the README's picture from the real window: types a ROM code into it key by key,
// presses the button and saves what the window then shows.
// Usage: orvik_screenshot OUTPUT.png

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTextStream>

#include <orvik/window/form1.h>

namespace {

// The family code and ID of the example the README explains; its CRC is A2.
constexpr char kTypedCode[] = "021cb801000000";

int Fail(const QString& message) {
  QTextStream(stderr) << "orvik_screenshot: " << message << '\n';
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  if (arguments.size() != 2) return Fail(QStringLiteral("usage: orvik_screenshot OUTPUT.png"));

  orvik::Form1 window;
  window.show();
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window))
    return Fail(QStringLiteral("the window never came up"));
  for (const char* key = kTypedCode; *key; ++key)
    QTest::keyClick(QApplication::focusWidget(), *key);
  QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);

  if (!window.grab().save(arguments.at(1), "PNG")) {
    return Fail(QStringLiteral("cannot write %1").arg(arguments.at(1)));
  }
  return 0;
}
