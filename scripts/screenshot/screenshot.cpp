// Makes the README's pictures from the real window: types a ROM code into it key by key,
// presses the button and saves what the window then shows.
// Usage: orvik_screenshot OUTPUT.png            the window itself
//        orvik_screenshot --frame OUTPUT.png    the window in its frame, as the screen
//                                               shows it, and a margin of the desktop
//        orvik_screenshot --screen OUTPUT.png   the whole X screen (the --frame run's
//                                               helper under a nested Wayland compositor)
//
// Under X11 the frame is the window manager's, read off the screen. Under Wayland a client
// cannot read the screen; nested in an X display (scripts/with-weston.sh --nested), the
// program has the X screen read by a run of its own on X11 and finds its window there.

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <optional>

#include <orvik/window/form1.h>

namespace {

// The family code and ID of the example the README explains; its CRC is A2.
constexpr char kTypedCode[] = "021cb801000000";
// Of the desktop round the frame.
constexpr int kMargin = 12;
// How far a pixel the compositor shows may be from the one the window drew.
constexpr int kChannelTolerance = 8;
constexpr int kSampleStep = 7;

int Fail(const QString& message) {
  QTextStream(stderr) << "orvik_screenshot: " << message << '\n';
  return 1;
}

bool Near(QRgb one, QRgb other) {
  return qAbs(qRed(one) - qRed(other)) <= kChannelTolerance &&
         qAbs(qGreen(one) - qGreen(other)) <= kChannelTolerance &&
         qAbs(qBlue(one) - qBlue(other)) <= kChannelTolerance;
}

// Where `window` stands in `screen`, pixel for pixel, checked on a grid of its pixels.
std::optional<QPoint> Find(const QImage& window, const QImage& screen) {
  for (int y = 0; y + window.height() <= screen.height(); ++y) {
    for (int x = 0; x + window.width() <= screen.width(); ++x) {
      bool found = true;
      for (int wy = 0; wy < window.height() && found; wy += kSampleStep) {
        for (int wx = 0; wx < window.width() && found; wx += kSampleStep) {
          found = Near(window.pixel(wx, wy), screen.pixel(x + wx, y + wy));
        }
      }
      if (found) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

QImage ScreenAround(const QRect& area) {
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect shown = area.adjusted(-kMargin, -kMargin, kMargin, kMargin) & screen->geometry();
  return screen->grabWindow(0, shown.x(), shown.y(), shown.width(), shown.height()).toImage();
}

// The X screen as a run of this program on X11 reads it.
std::optional<QImage> XScreen(const QString& program) {
  QTemporaryDir scratch;
  const QString file = scratch.filePath(QStringLiteral("screen.png"));
  QProcess reader;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  reader.setProcessEnvironment(environment);
  reader.start(program, {QStringLiteral("--screen"), file});
  // The compositor draws while the reader runs; this process must answer it meanwhile.
  while (!reader.waitForFinished(10)) QCoreApplication::processEvents();
  QImage image;
  if (reader.exitCode() != 0 || !image.load(file)) return std::nullopt;
  return image;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  const bool frame = arguments.size() == 3 && arguments.at(1) == QLatin1String("--frame");
  if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--screen")) {
    return QGuiApplication::primaryScreen()->grabWindow(0).save(arguments.at(2), "PNG")
               ? 0
               : Fail(QStringLiteral("cannot write %1").arg(arguments.at(2)));
  }
  if (arguments.size() != 2 && !frame) {
    return Fail(QStringLiteral("usage: orvik_screenshot [--frame] OUTPUT.png"));
  }
  const QString output = arguments.last();

  orvik::Form1 window;
  window.show();
  window.activateWindow();
  // A Wayland compositor activates the window in its own time, or never without a seat.
  if (!QTest::qWaitForWindowExposed(&window) ||
      !QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; })) {
    return Fail(QStringLiteral("the window never came up"));
  }
  for (const char* key = kTypedCode; *key; ++key)
    QTest::keyClick(QApplication::focusWidget(), *key);
  QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);

  QImage picture = window.grab().toImage();
  if (frame) {
    // The window manager and the compositor draw the frame after the window has drawn.
    QTest::qWait(500);
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
      picture = ScreenAround(window.frameGeometry());
    } else {
      const std::optional<QImage> screen = XScreen(QCoreApplication::applicationFilePath());
      if (!screen) return Fail(QStringLiteral("cannot read the X screen the compositor runs on"));
      const std::optional<QPoint> at = Find(picture, *screen);
      if (!at) return Fail(QStringLiteral("the window is nowhere on the screen"));
      const QRect area(*at, picture.size());
      picture = screen->copy(area.adjusted(-kMargin, -kMargin, kMargin, kMargin) & screen->rect());
    }
  }
  if (!picture.save(output, "PNG")) {
    return Fail(QStringLiteral("cannot write %1").arg(output));
  }
  return 0;
}
