// Form1 as a client of a real Wayland compositor, weston (scripts/with-weston.sh), where Qt
// would draw the frame itself: the window has a title bar of its own with its name and a
// close button only, and no request to maximise it or make it full screen, from the
// program, from a click into the title bar or from the compositor itself, ends the program
// (weston ends a client whose maximised window keeps its own size) or changes the window.
// Run on weston's headless backend, and nested in an X display, where weston has a
// keyboard of its own for its own shortcuts.

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <memory>

#include <orvik/window/form1.h>
#include "window_requests.h"

namespace {

// Qt's own decoration: a 30 px title bar and 3 px borders; its buttons stand 18 px wide and
// 5 px apart from the right edge in, 8 px from it: close, maximise, minimise.
constexpr QMargins kQtDecorationMargins(3, 30, 3, 3);
constexpr int kQtButtonWidth = 18;
constexpr int kQtButtonPitch = kQtButtonWidth + 5;
constexpr int kQtButtonsRightMargin = 8;

constexpr int kTitleBarHeight = 28;
constexpr QSize kWindowSize(392, 174 + kTitleBarHeight);
const QStringList kCode = {"28", "1D", "3C", "6B", "05", "00", "00"};
// Long enough for the compositor to answer a request, or to act on a shortcut.
constexpr int kCompositorAnswerMs = 500;

// How long weston may take to act on a shortcut pressed on the X display.
constexpr int kShortcutTimeoutMs = 5000;

// Whether the window passed through `state`.
bool Saw(const QSignalSpy& states, Qt::WindowState state) {
  return std::any_of(states.begin(), states.end(), [&](const QList<QVariant>& arguments) {
    return arguments.at(0).value<Qt::WindowState>() == state;
  });
}

struct PaintCounter : QObject {
  int count = 0;
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

bool Nested() {
  return qEnvironmentVariable("ORVIK_WESTON_NESTED") == QLatin1String("1");
}

}  // namespace

class TestForm1Wayland : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void titleBarHasTheNameAndCloseOnly();
  void titleBarRepaintsAsTheWindowIsActivated();
  void programsRequestsChangeNothing_data();
  void programsRequestsChangeNothing();
  void clicksIntoTheTitleBarChangeNothing_data();
  void clicksIntoTheTitleBarChangeNothing();
  void compositorsOwnRequestsChangeNothing_data();
  void compositorsOwnRequestsChangeNothing();
  void closeButtonClosesTheWindow();

 private:
  QLineEdit* Box(int number) const {
    return form_->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(number));
  }
  QStringList InputTexts() const;
  QWidget* TitleBar() const { return form_->findChild<QWidget*>(QStringLiteral("TitleBar")); }
  bool Shown() const { return form_->isVisible() && form_->windowHandle()->isExposed(); }
  void CheckUnchanged(const QSignalSpy& states, Qt::WindowState asked_for);

  std::unique_ptr<orvik::Form1> form_;
};

void TestForm1Wayland::initTestCase() {
  QCOMPARE(QGuiApplication::platformName(), "wayland");
}

// A fresh window holding a code. On the headless backend no window is ever active, so the
// keys go to the boxes themselves rather than to the focus.
void TestForm1Wayland::init() {
  form_ = std::make_unique<orvik::Form1>();
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  for (int number = 1; number <= kCode.size(); ++number) {
    QTest::keyClicks(Box(number), kCode.at(number - 1));
  }
  QCOMPARE(InputTexts(), kCode);
}

void TestForm1Wayland::cleanup() {
  form_.reset();
}

QStringList TestForm1Wayland::InputTexts() const {
  QStringList texts;
  for (int number = 1; number <= kCode.size(); ++number) texts << Box(number)->text();
  return texts;
}

// The window is there again in its normal state, at its size, with the code it held; the
// states seen on the way show that the request did reach Qt.
void TestForm1Wayland::CheckUnchanged(const QSignalSpy& states, Qt::WindowState asked_for) {
  QTRY_VERIFY(Shown());
  QTest::qWait(kCompositorAnswerMs);  // whatever the compositor sends late
  QVERIFY(Shown());
  QVERIFY(InNormalState(*form_));
  QCOMPARE(form_->size(), kWindowSize);
  QCOMPARE(InputTexts(), kCode);
  if (asked_for != Qt::WindowNoState) {
    QVERIFY2(Saw(states, asked_for), "the request never reached the window");
  }
}

void TestForm1Wayland::titleBarHasTheNameAndCloseOnly() {
  QVERIFY(form_->windowFlags() & Qt::FramelessWindowHint);
  QCOMPARE(form_->windowHandle()->frameMargins(), QMargins());  // no frame drawn by Qt
  QCOMPARE(form_->size(), kWindowSize);
  QWidget* bar = TitleBar();
  QVERIFY(bar);
  QVERIFY(bar->isVisible());
  QCOMPARE(bar->geometry(), QRect(0, 0, kWindowSize.width(), kTitleBarHeight));
  // The form as it always was, below the bar.
  QCOMPARE(Box(1)->geometry(), QRect(8, 64 + kTitleBarHeight, 41, 29));

  const QList<QAbstractButton*> buttons = bar->findChildren<QAbstractButton*>();
  QCOMPARE(buttons.size(), 1);
  QCOMPARE(buttons.front()->objectName(), "CloseButton");
  QCOMPARE(buttons.front()->accessibleName(), "Close");
  QCOMPARE(buttons.front()->focusPolicy(), Qt::NoFocus);
  QVERIFY(buttons.front()->geometry().right() > kWindowSize.width() - kQtButtonPitch);

  // The name is written in the middle of the bar.
  const QImage shown = bar->grab().toImage();
  const qreal ratio = shown.devicePixelRatio();
  const QColor background = shown.pixelColor(QPoint(2, 2) * ratio);
  bool ink = false;
  for (int x = kWindowSize.width() / 2 - 20; x < kWindowSize.width() / 2 + 20 && !ink; ++x) {
    ink = shown.pixelColor(QPoint(x, kTitleBarHeight / 2) * ratio) != background;
  }
  QVERIFY(ink);
  QCOMPARE(form_->windowTitle(), "Orvik");
}

// Its name is dimmed while the window is not active, as window managers show it.
void TestForm1Wayland::titleBarRepaintsAsTheWindowIsActivated() {
  QWidget* bar = TitleBar();
  QVERIFY(bar);
  PaintCounter paints;
  bar->installEventFilter(&paints);
  for (const QEvent::Type change : {QEvent::WindowDeactivate, QEvent::WindowActivate}) {
    const int before = paints.count;
    QEvent event(change);
    QCoreApplication::sendEvent(form_.get(), &event);
    QTRY_VERIFY(paints.count > before);
  }
}

void TestForm1Wayland::programsRequestsChangeNothing_data() {
  QTest::addColumn<StateRequest>("request");
  QTest::addColumn<Qt::WindowState>("askedFor");
  for (const auto& [request, name] : kStateRequests) {
    const bool full_screen = request == StateRequest::WindowFullScreen ||
                             request == StateRequest::WindowBoth ||
                             request == StateRequest::WidgetFullScreen;
    QTest::newRow(name) << request << (full_screen ? Qt::WindowFullScreen : Qt::WindowMaximized);
  }
}

void TestForm1Wayland::programsRequestsChangeNothing() {
  QFETCH(StateRequest, request);
  QFETCH(Qt::WindowState, askedFor);
  const QSignalSpy states(form_->windowHandle(), &QWindow::windowStateChanged);
  AskFor(request, *form_);
  CheckUnchanged(states, askedFor);
}

// Where a window manager maximises, and where Qt's decoration has its buttons: the window
// passes through no other state.
void TestForm1Wayland::clicksIntoTheTitleBarChangeNothing_data() {
  QTest::addColumn<QPoint>("at");
  QTest::addColumn<bool>("doubleClick");
  const int middle = kTitleBarHeight / 2;
  const int right = kWindowSize.width() - kQtButtonsRightMargin - kQtButtonWidth / 2;
  QTest::newRow("a double click on the name") << QPoint(kWindowSize.width() / 2, middle) << true;
  QTest::newRow("where Qt's maximise button stands")
      << QPoint(right - kQtButtonPitch, kQtDecorationMargins.top() / 2) << false;
  QTest::newRow("a double click where Qt's maximise button stands")
      << QPoint(right - kQtButtonPitch, kQtDecorationMargins.top() / 2) << true;
  QTest::newRow("where Qt's minimise button stands")
      << QPoint(right - 2 * kQtButtonPitch, kQtDecorationMargins.top() / 2) << false;
}

void TestForm1Wayland::clicksIntoTheTitleBarChangeNothing() {
  QFETCH(QPoint, at);
  QFETCH(bool, doubleClick);
  const QSignalSpy states(form_->windowHandle(), &QWindow::windowStateChanged);
  QWidget* bar = TitleBar();
  QVERIFY(bar);
  if (doubleClick) {
    QTest::mouseDClick(bar, Qt::LeftButton, {}, at);
  } else {
    QTest::mouseClick(bar, Qt::LeftButton, {}, at);
  }
  CheckUnchanged(states, Qt::WindowNoState);
  QVERIFY(!Saw(states, Qt::WindowMaximized) && !Saw(states, Qt::WindowFullScreen));
}

// weston's own shortcuts, pressed on the keyboard of the X display weston runs on.
void TestForm1Wayland::compositorsOwnRequestsChangeNothing_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<Qt::WindowState>("askedFor");
  QTest::newRow("Super+Shift+M, maximise") << "m" << Qt::WindowMaximized;
  QTest::newRow("Super+Shift+F, full screen") << "f" << Qt::WindowFullScreen;
}

void TestForm1Wayland::compositorsOwnRequestsChangeNothing() {
  QFETCH(QString, key);
  QFETCH(Qt::WindowState, askedFor);
  if (!Nested()) QSKIP("weston's headless backend has no keyboard");
  // weston gives its keyboard to the window it has activated.
  QTRY_VERIFY(form_->isActiveWindow() && QApplication::focusWidget());
  QWidget* focus = QApplication::focusWidget();
  const QSignalSpy states(form_->windowHandle(), &QWindow::windowStateChanged);
  // The X keyboard to weston's own window first.
  QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                             {"search", "--class", "^Weston Compositor$", "windowfocus", "--sync",
                              "keydown", "Super_L", "keydown", "Shift_L", "key", key, "keyup",
                              "Shift_L", "keyup", "Super_L"}),
           0);
  QTRY_VERIFY_WITH_TIMEOUT(Saw(states, askedFor), kShortcutTimeoutMs);
  CheckUnchanged(states, askedFor);
  // Active again, the focus where the user was typing.
  QTRY_COMPARE(QApplication::focusWidget(), focus);
}

void TestForm1Wayland::closeButtonClosesTheWindow() {
  auto* close = TitleBar()->findChild<QAbstractButton*>(QStringLiteral("CloseButton"));
  QVERIFY(close);
  QTest::mouseClick(close, Qt::LeftButton);
  QTRY_VERIFY(!form_->isVisible());
}

QTEST_MAIN(TestForm1Wayland)
#include "tst_form1_wayland.moc"
