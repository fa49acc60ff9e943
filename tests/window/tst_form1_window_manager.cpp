// Form1 under the X11 window managers people run it with, each started for the test on a
// virtual display of its own (scripts/with-xvfb.sh, scripts/with-window-manager.sh) and
// named in ORVIK_TEST_WINDOW_MANAGER (openbox or icewm). What the window manager offers is
// read where it publishes it (_NET_WM_ALLOWED_ACTIONS), and requests to maximise the window
// or make it full screen, from another program (wmctrl) and from the program itself,
// leave it as it was: its state, its frame, its place and size, its text.

#include <xcb/xcb.h>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <optional>

#include "form_driver.h"
#include "window_requests.h"

namespace {

struct WindowManager {
  const char* name;
  // IceWM offers full screen to every window but its own task bar.
  bool offers_full_screen;
};

const WindowManager kWindowManagers[] = {
    {"openbox", false},
    {"icewm", true},
};

// What a window whose frame only moves and closes must not offer.
const QStringList kRefusedActions = {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                                     "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_RESIZE",
                                     "_NET_WM_ACTION_FULLSCREEN"};
const QStringList kHiddenStates = {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"};
const QStringList kFillingStates = {"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT",
                                    "_NET_WM_STATE_MAXIMIZED_HORZ"};
constexpr int kWindowManagerTimeoutMs = 10000;

template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t* Connection() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t Atom(const QString& name) {
  const QByteArray latin1 = name.toLatin1();
  const XcbReply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(Connection(),
                            xcb_intern_atom(Connection(), 0, latin1.size(), latin1.constData()),
                            nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QString AtomName(xcb_atom_t atom) {
  const XcbReply<xcb_get_atom_name_reply_t> reply(
      xcb_get_atom_name_reply(Connection(), xcb_get_atom_name(Connection(), atom), nullptr),
      &std::free);
  return reply ? QString::fromLatin1(xcb_get_atom_name_name(reply.get()),
                                     xcb_get_atom_name_name_length(reply.get()))
               : QString();
}

// A property of 32-bit values (atoms, windows, cardinals); nothing where it is not set.
std::optional<QList<std::uint32_t>> Property(xcb_window_t window, const char* name) {
  const XcbReply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(
          Connection(),
          xcb_get_property(Connection(), 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
          nullptr),
      &std::free);
  if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 32) return std::nullopt;
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return QList<std::uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

QStringList AtomNames(xcb_window_t window, const char* name) {
  QStringList names;
  for (const std::uint32_t atom : Property(window, name).value_or(QList<std::uint32_t>())) {
    names << AtomName(atom);
  }
  return names;
}

xcb_window_t Root() {
  return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
}

// The frame the window manager puts round the window, and where the window stands.
struct Placement {
  QList<std::uint32_t> frame_extents;
  QPoint position;
  QSize size;
  bool operator==(const Placement&) const = default;
};

QString Describe(const Placement& placement) {
  QStringList extents;
  for (const std::uint32_t extent : placement.frame_extents) extents << QString::number(extent);
  return QStringLiteral("frame %1, at %2,%3, %4x%5")
      .arg(extents.join(','))
      .arg(placement.position.x())
      .arg(placement.position.y())
      .arg(placement.size.width())
      .arg(placement.size.height());
}

Placement PlacementOf(xcb_window_t window) {
  Placement placement;
  placement.frame_extents = Property(window, "_NET_FRAME_EXTENTS").value_or(QList<std::uint32_t>());
  const XcbReply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(Connection(), xcb_get_geometry(Connection(), window), nullptr),
      &std::free);
  const XcbReply<xcb_translate_coordinates_reply_t> at(
      xcb_translate_coordinates_reply(
          Connection(), xcb_translate_coordinates(Connection(), window, Root(), 0, 0), nullptr),
      &std::free);
  if (geometry && at) {
    placement.position = QPoint(at->dst_x, at->dst_y);
    placement.size = QSize(geometry->width, geometry->height);
  }
  return placement;
}

QString Hex(xcb_window_t window) {
  return QStringLiteral("0x%1").arg(window, 0, 16);
}

// Runs wmctrl on the window; true when it ran and succeeded.
bool Wmctrl(xcb_window_t window, const QStringList& arguments) {
  return QProcess::execute(QStringLiteral("wmctrl"),
                           QStringList{"-i", "-r", Hex(window)} + arguments) == 0;
}

}  // namespace

class TestForm1WindowManager : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void frameOffersMoveAndCloseOnly();
  void windowStaysInTheTaskBarAndWindowList();
  void requestsOfOtherProgramsChangeNothing_data();
  void requestsOfOtherProgramsChangeNothing();
  void programsOwnRequestsChangeNothing_data();
  void programsOwnRequestsChangeNothing();

 private:
  xcb_window_t Window() { return xcb_window_t(driver_.Form().winId()); }
  bool ManagerHasDone(const QStringList& arguments);
  void CheckUnchanged(const Placement& before, const QStringList& boxes);

  const WindowManager* manager_ = nullptr;
  FormDriver driver_;
};

void TestForm1WindowManager::initTestCase() {
  QCOMPARE(QGuiApplication::platformName(), "xcb");
  const QString wanted = qEnvironmentVariable("ORVIK_TEST_WINDOW_MANAGER");
  for (const WindowManager& manager : kWindowManagers) {
    if (wanted == QLatin1String(manager.name)) manager_ = &manager;
  }
  QVERIFY2(manager_, qPrintable("no window manager named " + wanted));
  // Running: it names itself on the root window.
  QVERIFY(Property(Root(), "_NET_SUPPORTING_WM_CHECK").has_value());
}

void TestForm1WindowManager::init() {
  QVERIFY(driver_.Start());
  // Framed and placed: the window manager has written the frame's extents.
  QTRY_VERIFY_WITH_TIMEOUT(Property(Window(), "_NET_FRAME_EXTENTS").has_value(),
                           kWindowManagerTimeoutMs);
  QTRY_VERIFY(!AtomNames(Window(), "_NET_WM_ALLOWED_ACTIONS").isEmpty());
  driver_.Type("281d3c6b050000");
}

void TestForm1WindowManager::cleanup() {
  driver_.Stop();
}

// Window managers handle the requests they are sent in order: once a change asked for
// after ARGUMENTS shows, and the window's own answer to them with it, they are done with.
bool TestForm1WindowManager::ManagerHasDone(const QStringList& arguments) {
  if (!Wmctrl(Window(), arguments)) return false;
  QCoreApplication::processEvents();
  for (const char* change : {"add,above", "remove,above"}) {
    if (!Wmctrl(Window(), {"-b", change})) return false;
    const bool above = QByteArray(change).startsWith("add");
    if (!QTest::qWaitFor(
            [&] {
              return AtomNames(Window(), "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE") == above;
            },
            kWindowManagerTimeoutMs)) {
      return false;
    }
  }
  return true;
}

// Waits, where the manager did fill the screen, for the window's taking it back: Qt sees
// the new state only when its event thread hands it over, which may come after the
// manager's later answers have shown on the window, so the taking back may follow them.
void TestForm1WindowManager::CheckUnchanged(const Placement& before, const QStringList& boxes) {
  const auto filling = [this] {
    const QStringList states = AtomNames(Window(), "_NET_WM_STATE");
    QStringList shown;
    for (const QString& state : kFillingStates)
      if (states.contains(state)) shown << state;
    return shown;
  };
  QTRY_COMPARE_WITH_TIMEOUT(filling(), QStringList(), kWindowManagerTimeoutMs);
  QTRY_VERIFY_WITH_TIMEOUT(InNormalState(driver_.Form()), kWindowManagerTimeoutMs);
  const bool placed =
      QTest::qWaitFor([&] { return PlacementOf(Window()) == before; }, kWindowManagerTimeoutMs);
  QVERIFY2(placed, qPrintable(Describe(before) + " became " + Describe(PlacementOf(Window()))));
  QCOMPARE(driver_.Form().size(), QSize(392, 174));
  QCOMPARE(driver_.InputTexts(), boxes);
}

void TestForm1WindowManager::frameOffersMoveAndCloseOnly() {
  const QStringList offered = AtomNames(Window(), "_NET_WM_ALLOWED_ACTIONS");
  QVERIFY2(offered.contains("_NET_WM_ACTION_MOVE") && offered.contains("_NET_WM_ACTION_CLOSE"),
           qPrintable(offered.join(' ')));
  for (const QString& action : kRefusedActions) {
    const bool expected = action == "_NET_WM_ACTION_FULLSCREEN" && manager_->offers_full_screen;
    QVERIFY2(offered.contains(action) == expected,
             qPrintable(QStringLiteral("%1 in %2").arg(action, offered.join(' '))));
  }
}

void TestForm1WindowManager::windowStaysInTheTaskBarAndWindowList() {
  const QList<std::uint32_t> listed =
      Property(Root(), "_NET_CLIENT_LIST").value_or(QList<std::uint32_t>());
  QVERIFY(listed.contains(Window()));
  const QStringList states = AtomNames(Window(), "_NET_WM_STATE");
  for (const QString& state : kHiddenStates) QVERIFY2(!states.contains(state), qPrintable(state));
}

void TestForm1WindowManager::requestsOfOtherProgramsChangeNothing_data() {
  QTest::addColumn<QStringList>("wmctrl");
  QTest::newRow("wmctrl -b add,fullscreen") << QStringList{"-b", "add,fullscreen"};
  QTest::newRow("wmctrl -b add,maximized_vert,maximized_horz")
      << QStringList{"-b", "add,maximized_vert,maximized_horz"};
  QTest::newRow("wmctrl -b toggle,fullscreen") << QStringList{"-b", "toggle,fullscreen"};
}

void TestForm1WindowManager::requestsOfOtherProgramsChangeNothing() {
  QFETCH(QStringList, wmctrl);
  const Placement before = PlacementOf(Window());
  const QStringList boxes = driver_.InputTexts();
  const QSignalSpy states(driver_.Form().windowHandle(), &QWindow::windowStateChanged);
  QVERIFY(ManagerHasDone(wmctrl));
  CheckUnchanged(before, boxes);
  // A window manager that does make it full screen has the window take that back.
  if (wmctrl.last().endsWith(",fullscreen") && manager_->offers_full_screen) {
    QVERIFY(!states.isEmpty());
  }
}

void TestForm1WindowManager::programsOwnRequestsChangeNothing_data() {
  QTest::addColumn<StateRequest>("request");
  for (const auto& [request, name] : kStateRequests) QTest::newRow(name) << request;
}

void TestForm1WindowManager::programsOwnRequestsChangeNothing() {
  QFETCH(StateRequest, request);
  const Placement before = PlacementOf(Window());
  const QStringList boxes = driver_.InputTexts();
  AskFor(request, driver_.Form());
  QVERIFY(ManagerHasDone({"-b", "remove,demands_attention"}));
  CheckUnchanged(before, boxes);
}

QTEST_MAIN(TestForm1WindowManager)
#include "tst_form1_window_manager.moc"
