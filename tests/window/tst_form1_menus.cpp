// Whole ROM codes in and out of Form1 through its menus, driven as a user drives them: the
// context menus' Copy ROM code and Read from the 1-Wire bus, the menu of several pasted
// codes, and what the family box and the result box then say.

#include <QAccessible>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include <orvik/core/rom_crc.h>
#include <orvik/window/translations.h>

#include "faulty_server.h"
#include "form_driver.h"
#include "hanging_mount.h"
#include "owserver_process.h"

namespace {

const QString kWorkedCode = QStringLiteral("28 1D 3C 6B 05 00 00 9B");
const QStringList kWorkedBoxes = {"28", "1D", "3C", "6B", "05", "00", "00"};
const QStringList kOtherBoxes = {"10", "7E", "C1", "C8", "02", "08", "00"};
const QStringList kEmptyBoxes(orvik::layout::kInputBoxes);
const QString kOutOfDate = QStringLiteral(
    u"Out of date: the code has changed. Press Подсчет to calculate its check byte.");

// Two devices as the kernel logs them when it finds them.
const QString kTwoAttachLines = QStringLiteral(
    "[    3.101] w1_master_driver w1_bus_master1: Attaching one wire slave 28.0000056b3c1d "
    "crc 9b\n"
    "[    3.102] w1_master_driver w1_bus_master1: Attaching one wire slave 10.000802c8c17e "
    "crc 83\n");

// The ways text is pasted or dropped.
using Path = InsertPath;
const std::pair<Path, const char*> kPastePaths[] = {
    {Path::CtrlV, "Ctrl+V"},
    {Path::ContextMenu, "context menu Paste"},
    {Path::MiddleClick, "middle click"},
    {Path::Drop, "drop"},
};

// What the user does with a menu once it is open.
enum class Choice { First, Second, Escape };

QString Accessible(QWidget* widget, QAccessible::Text text) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible ? accessible->text(text) : QString();
}

QAction* FindAction(const QMenu* menu, const QString& text) {
  if (!menu) return nullptr;
  for (QAction* action : menu->actions()) {
    if (action->text() == text) return action;
  }
  return nullptr;
}

// The bus menu's last entry, which names the owservers.
const QString kOwserverEntry = QStringLiteral("OwserverAddress");

// The entries that can be chosen, as the menu shows them, without the bus menu's last.
QStringList EntryTexts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator() || action->objectName() == kOwserverEntry) continue;
    texts << (action->isEnabled() ? "" : "(note) ") + action->text();
  }
  return texts;
}

// --- The buses, named to the window by its environment ---

constexpr char kW1Devices[] = "ORVIK_W1_DEVICES";
constexpr char kOwserver[] = "ORVIK_OWSERVER";
// Where the window keeps the owservers named in it.
const QString kOwserversKey = QStringLiteral("owserver/addresses");
QSettings OrvikSettings() {
  return QSettings(QStringLiteral("Orvik"), QStringLiteral("Orvik"));
}
const QString kReading = QStringLiteral("(note) Reading the bus\u2026");
// Between a code and its family's name.
const QString kFamilySeparator = QStringLiteral(u" — ");
// How long a silent server is waited for: the bus's step timeout; the tests wait longer.
constexpr int kSilentServerMs = 3000;
constexpr int kListingTimeoutMs = 3 * kSilentServerMs;
// The limit of a whole listing, which a server's keep-alives cannot stretch.
constexpr int kWholeListingMs = 10'000;
// A server at work says so this often, as owserver does, with a keep-alive.
constexpr int kKeepAliveEveryMs = 100;

// A Linux w1 devices directory as the kernel lays it out: a directory for each device
// with its id file (the eight bytes in wire order), and the bus master.
struct SysfsDevice {
  const char* name;
  QByteArray id;  // empty: no id file
};
const SysfsDevice kSysfsDevices[] = {
    {"28-0000056b3c1d", QByteArray::fromHex("281D3C6B0500009B")},
    {"10-000802c8c17e", QByteArray::fromHex("107EC1C802080084")},  // a bad read: 83 is right
    {"01-0000000a1b2c", {}},
};
const QStringList kSysfsEntries = {
    "01 2C 1B 0A 00 00 00 — DS1990A/DS2401",
    "10 7E C1 C8 02 08 00 84 (wrong check byte) — DS18S20",
    "28 1D 3C 6B 05 00 00 9B — DS18B20",
};

bool LayOutSysfs(const QString& root) {
  QDir dir(root);
  if (!dir.mkdir("w1_bus_master1")) return false;
  for (const SysfsDevice& device : kSysfsDevices) {
    if (!dir.mkdir(device.name)) return false;
    if (device.id.isEmpty()) continue;
    QFile id(dir.filePath(QString(device.name) + "/id"));
    if (!id.open(QIODevice::WriteOnly) || id.write(device.id) != device.id.size()) return false;
  }
  return true;
}

// The codes ow-shell reads from the same server, as the menu writes them: "28 67 C6 ... 68".
QStringList OwShellEntries(const QString& server) {
  static const QRegularExpression device("^/uncached/[0-9A-F]{2}\\.[0-9A-F]{12}$");
  static const QRegularExpression pairs("(..)(?!$)");
  const auto run = [&](const char* program, const QString& path) {
    return QString::fromStdString(RunOwShell(program, server.toStdString(), path.toStdString()));
  };
  QStringList entries;
  for (const QString& line : run("owdir", "/uncached").split('\n')) {
    if (!device.match(line.trimmed()).hasMatch()) continue;
    const QString address = run("owread", line.trimmed() + "/address").trimmed();
    entries << QString(address).replace(pairs, "\\1 ");
  }
  return entries;
}

// Up from nothing goes to the last entry, Read from the 1-Wire bus; Right opens it.
QMenu* OpenBusMenu(QWidget* widget, QPoint at) {
  QMenu* menu = FormDriver::RightClick(widget, at);
  if (!menu) return nullptr;
  QTest::keyClick(menu, Qt::Key_Up);
  if (!menu->activeAction() || menu->activeAction()->objectName() != "ReadFromBus") return nullptr;
  QTest::keyClick(menu, Qt::Key_Right);
  QMenu* bus = OpenMenu();
  return bus != menu ? bus : nullptr;
}

// --- The window closed while the bus is read, in a process of its own ---

// Servers that accept and never answer: SILENT ones say nothing, so that each read ends
// at its step's timeout, 3 s; KEEPING_ALIVE ones send keep-alives without end, so that it
// ends only at the whole's, 10 s.
enum class Unanswering { kSilent, kKeepingAlive };

struct UnansweringServers {
  std::vector<std::unique_ptr<FaultyServer>> servers;
  QStringList addresses;  // 127.0.0.1:PORT
};

UnansweringServers StartUnanswering(Unanswering kind, int count) {
  constexpr int kKeepAliveEveryMs = 500;
  const FaultyServer::Handler handler = [kind](FaultyPeer& peer) {
    if (kind == Unanswering::kSilent || !peer.ReadRequest()) return peer.Hold();
    do peer.Send(OwKeepAlive());
    while (peer.Sleep(kKeepAliveEveryMs));
  };
  UnansweringServers started;
  for (int i = 0; i < count; ++i) {
    started.servers.push_back(std::make_unique<FaultyServer>(handler));
    started.addresses << QStringLiteral("127.0.0.1:%1").arg(started.servers.back()->port());
  }
  return started;
}

// Set, this program runs as the application instead, and closes its window while reading.
constexpr char kCloseWhileReading[] = "ORVIK_TEST_CLOSE_WHILE_READING";
constexpr char kClosing[] = "closing\n";
// How long the process may go on once its window is closed, whatever the reads are doing.
constexpr int kLetGoMs = 1000;
// Starting the window, and opening its menu, on a loaded machine.
constexpr int kWindowStartMs = 30'000;
constexpr int kNoBusMenu = 3;

// As app/main.cpp runs the window: once it is up, the bus menu is opened on the buses of
// the environment and closed again, as a user does before closing the window, and the
// window is closed with the reads still under way. "closing" goes out just before, so
// that the parent can time the rest.
int RunWindowClosedWhileReading() {
  int argc = 1;
  char name[] = "orvik";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  const orvik::Translations translations;
  orvik::Form1 window;
  window.show();
  window.activateWindow();  // as a window manager would; Xvfb has none
  int status = 0;
  QTimer::singleShot(0, &window, [&window, &status] {
    auto* box = window.findChild<QLineEdit*>(QStringLiteral("Text1"));
    if (!QTest::qWaitForWindowActive(&window) || !OpenBusMenu(box, box->rect().center())) {
      status = kNoBusMenu;
    }
    CloseMenus();
    std::fputs(kClosing, stdout);
    std::fflush(stdout);
    window.close();
  });
  const int exec_status = QApplication::exec();
  return status != 0 ? status : exec_status;
}

}  // namespace

Q_DECLARE_METATYPE(Choice)
Q_DECLARE_METATYPE(Unanswering)

class TestForm1Menus : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void copyRomCode_data();
  void copyRomCode();
  void contextMenuOfABoxKeepsItsStandardEntries();
  void shiftF10OpensTheContextMenu_data();
  void shiftF10OpensTheContextMenu();

  void pasteReadWhole_data();
  void pasteReadWhole();
  void wordsChangeNothing_data();
  void wordsChangeNothing();
  void pasteThatFillsNothingSaysWhy_data();
  void pasteThatFillsNothingSaysWhy();
  void wrongCheckByteIsSaidAtOnce();
  void severalCodesOfferAChoice_data();
  void severalCodesOfferAChoice();
  void declinedChoiceGivesTheClickedBoxBack_data();
  void declinedChoiceGivesTheClickedBoxBack();
  void choiceOfManyCodesIsBounded();
  void codeThatReadsTwoWaysOffersBoth();

  void pastedCheckByteIsNamedAfterCalculation_data();
  void pastedCheckByteIsNamedAfterCalculation();
  void familyBoxNamesTheFamily_data();
  void familyBoxNamesTheFamily();

  void menusAddNoControlsToTheWindow();

  void busListsItsDevices_data();
  void busListsItsDevices();
  void busDeviceFillsTheBoxes();
  void busMenuStaysOnTheScreen_data();
  void busMenuStaysOnTheScreen();
  void busSaysWhatItCouldNotRead_data();
  void busSaysWhatItCouldNotRead();
  void windowAnswersWhileAServerKeepsItWaiting();
  void closingTheWindowEndsTheProcess_data();
  void closingTheWindowEndsTheProcess();
  void owserversNamedInTheWindow_data();
  void owserversNamedInTheWindow();
  void owserverDialogTakesOnlyAddresses_data();
  void owserverDialogTakesOnlyAddresses();

 public:
  // Before the application is made: the process of closingTheWindowEndsTheProcess.
  static void initMain() {
    if (qEnvironmentVariableIsSet(kCloseWhileReading)) std::exit(RunWindowClosedWhileReading());
  }

 private:
  QDialog* OpenOwserverDialog();
  QTemporaryDir settings_;
  FormDriver driver_;
};

void TestForm1Menus::initTestCase() {
  // The settings of this test, never those of whoever runs it.
  QVERIFY(settings_.isValid());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
}

void TestForm1Menus::init() {
  QVERIFY(driver_.Start());
}

void TestForm1Menus::cleanup() {
  CloseMenus();
  driver_.Stop();
  QGuiApplication::clipboard()->clear();
  qunsetenv(kW1Devices);
  qunsetenv(kOwserver);
  OrvikSettings().remove(kOwserversKey);
}

// --- Copy ROM code ---

void TestForm1Menus::copyRomCode_data() {
  QTest::addColumn<QString>("target");
  QTest::addColumn<QPoint>("at");  // in the target; a null point is its centre
  QTest::addColumn<bool>("editedAfter");
  const std::pair<const char*, std::pair<QString, QPoint>> targets[] = {
      {"family code box", {"Text1", {}}},
      {"ID byte box", {"Text5", {}}},
      {"result box", {"Text8", {}}},
      {"the picture", {"Form1", {320, 150}}},
      {"a caption, which leaves it to the window", {"Label3", {}}},
      {"the button, which leaves it to the window", {"Command1", {}}},
  };
  for (const auto& [name, target] : targets) {
    QTest::addRow("%s, fresh result", name) << target.first << target.second << false;
    QTest::addRow("%s, stale result", name) << target.first << target.second << true;
  }
}

void TestForm1Menus::copyRomCode() {
  QFETCH(QString, target);
  QFETCH(QPoint, at);
  QFETCH(bool, editedAfter);
  driver_.Type("281d3c6b050000");
  driver_.ClickButton();
  if (editedAfter) driver_.ClickBox(3);
  QGuiApplication::clipboard()->setText("before");
  QWidget* widget =
      target == "Form1" ? &driver_.Form() : driver_.Form().findChild<QWidget*>(target);
  QVERIFY(widget);

  QMenu* menu = FormDriver::RightClick(widget, at.isNull() ? widget->rect().center() : at);
  QVERIFY(menu);
  QAction* copy = FindAction(menu, "Copy ROM code");
  QVERIFY(copy);
  QCOMPARE(copy->isEnabled(), !editedAfter);
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
  QCOMPARE(QGuiApplication::clipboard()->text(), editedAfter ? "before" : kWorkedCode);
  QCOMPARE(OpenMenu() == nullptr, !editedAfter);  // a disabled entry keeps the menu open
}

void TestForm1Menus::contextMenuOfABoxKeepsItsStandardEntries() {
  QMenu* menu = FormDriver::RightClick(driver_.Box(2), driver_.Box(2)->rect().center());
  QVERIFY(menu);
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    texts << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
  }
  QVERIFY2(texts.contains("Paste") && texts.contains("Select All"), qPrintable(texts.join(", ")));
  QCOMPARE(texts.mid(texts.size() - 2), (QStringList{"Copy ROM code", "Read from the 1-Wire bus"}));
  QVERIFY(menu->actions().at(texts.size() - 3)->isSeparator());
}

// Where the keyboard has no Menu key: the same menu, for the control with the focus, at its
// text cursor. On X11 the real keys, through the X server, open the same menus.
void TestForm1Menus::shiftF10OpensTheContextMenu_data() {
  QTest::addColumn<QString>("target");
  QTest::addColumn<bool>("standardEntries");  // a box's own Copy ... Select All first
  QTest::newRow("family code box") << "Text1" << true;
  QTest::newRow("ID byte box") << "Text5" << true;
  QTest::newRow("result box") << "Text8" << true;
  QTest::newRow("the button, which leaves it to the window") << "Command1" << false;
}

void TestForm1Menus::shiftF10OpensTheContextMenu() {
  QFETCH(QString, target);
  QFETCH(bool, standardEntries);
  driver_.Type("281d3c6b05");
  QWidget* widget = driver_.Form().findChild<QWidget*>(target);
  widget->setFocus(Qt::TabFocusReason);
  const auto cursor = [widget] {
    return widget->mapToGlobal(widget->inputMethodQuery(Qt::ImCursorRectangle).toRect().center());
  };
  const auto entries = [](const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) {
      if (!action->isSeparator()) texts << action->text().section(u'\t', 0, 0);
    }
    return texts;
  };

  const QPoint at = cursor();
  driver_.Press(KeyStroke{Qt::Key_F10, Qt::ShiftModifier, {}});
  QMenu* menu = OpenMenu();
  QVERIFY(menu);
  const QStringList shown = entries(menu);
  QCOMPARE(shown.mid(shown.size() - 2), (QStringList{"Copy ROM code", "Read from the 1-Wire bus"}));
  QCOMPARE(shown.contains("Select All"), standardEntries);
  QCOMPARE(menu->pos(), at);
  CloseMenus();
  QCOMPARE(driver_.FocusName(), target);
  QCOMPARE(driver_.InputTexts().join(""), "281D3C6B05");

  // The same through the X server: the Menu key, then Shift+F10, one menu at one place.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  std::optional<QPoint> menu_key_at;
  for (const char* key : {"Menu", "shift+F10"}) {
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {"key", key}), 0);
    QTRY_VERIFY(OpenMenu());
    QCOMPARE(entries(OpenMenu()), shown);
    QCOMPARE(OpenMenu()->pos(), menu_key_at.value_or(OpenMenu()->pos()));
    menu_key_at = OpenMenu()->pos();
    CloseMenus();
  }
}

// --- Pastes read whole ---

// A paste with one code fills the seven boxes whatever words are around it.
void TestForm1Menus::pasteReadWhole_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("boxes");
  QTest::newRow("a whole code") << kWorkedCode << kWorkedBoxes;
  QTest::newRow("a kernel attach line")
      << "w1_master_driver w1_bus_master1: Attaching one wire slave 28.0000056b3c1d crc 9b"
      << kWorkedBoxes;
  QTest::newRow("a sysfs path") << "/sys/bus/w1/devices/28-0000056b3c1d/w1_slave" << kWorkedBoxes;
  QTest::newRow("an OWFS name, ID in wire order") << "28.1D3C6B050000" << kWorkedBoxes;
  QTest::newRow("a DigiTemp line") << "ROM #0 : 281D3C6B0500009B" << kWorkedBoxes;
  QTest::newRow("the same device attached twice is one code")
      << "Attaching one wire slave 28.0000056b3c1d crc 9b\n"
         "Attaching one wire slave 28.0000056b3c1d crc 9b\n"
      << kWorkedBoxes;
  QTest::newRow("one byte goes into the one box")
      << "0x1f" << QStringList{"1F", "", "", "", "", "", ""};
}

void TestForm1Menus::pasteReadWhole() {
  QFETCH(QString, text);
  QFETCH(QStringList, boxes);
  driver_.Box(1)->setFocus();
  QVERIFY(driver_.Insert(Path::CtrlV, 1, text));
  QVERIFY(!OpenMenu());
  QCOMPARE(driver_.InputTexts(), boxes);
}

// Words or a log line without a code leave every box, the focus and the result as they were;
// before, their hex letters went into the box.
void TestForm1Menus::wordsChangeNothing_data() {
  QTest::addColumn<Path>("path");
  QTest::addColumn<QString>("text");
  const QString texts[] = {
      "Searching the 1-Wire LAN",
      "w1_master_driver w1_bus_master1: w1_search: max_slave_count 64 reached",
      "Data: 7B",
      QStringLiteral(u"Поиск устройств на шине"),
      QString(1000, QLatin1Char('1')),
  };
  for (const auto& [path, pathName] : kPastePaths) {
    for (const QString& text : texts) {
      QTest::addRow("%s: %s", pathName, qPrintable(text.left(30))) << path << text;
    }
  }
}

void TestForm1Menus::wordsChangeNothing() {
  QFETCH(Path, path);
  QFETCH(QString, text);
  if (!PlatformHas(path)) QSKIP("no selection to paste with the middle button here");
  driver_.Type("281d3c6b050000");
  driver_.ClickButton();
  driver_.Box(4)->setFocus();
  QVERIFY(driver_.Insert(path, 4, text));
  QVERIFY(!OpenMenu());
  QCOMPARE(driver_.InputTexts(), kWorkedBoxes);
  QCOMPARE(driver_.Box(8)->text(), "9B");
  QCOMPARE(driver_.ShownResultBackground(), driver_.FreshColour());
  QCOMPARE(driver_.FocusName(), "Text4");
}

// A paste of more than one byte's text that is no code changes no box (before, its first digits
// went in beside the old bytes, and Подсчет gave the CRC of a code the user never had), and a
// balloon at the box says why in the reader's words.
void TestForm1Menus::pasteThatFillsNothingSaysWhy_data() {
  QTest::addColumn<Path>("path");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("balloon");
  const std::pair<QString, QString> rows[] = {
      {"Searching the 1-Wire LAN", "No ROM code in the text"},
      {"10 FF 19 20 01", "No ROM code: 5 bytes; a ROM code has 7, or 8 with its check byte"},
      {"3A FF 19 2O 01 16 03",
       "No ROM code: character 11 'O': not a hexadecimal digit or separator"},
      {"$1f", "No ROM code: character 1 '$': not a hexadecimal digit or separator"},
      // A typo is said where it is, never read as a shifted code or seven bytes and a word.
      {"2O 1D 3C 6B 05 00 00 9B",
       "No ROM code: character 2 'O': not a hexadecimal digit or separator"},
      {"28 1D 3C 6B 05 00 00 9G",
       "No ROM code: character 23 'G': not a hexadecimal digit or separator"},
      {"ROM #0 : 281D3C6BO5OOOO9B",
       "No ROM code: character 18 'O': not a hexadecimal digit or separator"},
      {"72 01 4b 46 7f ff 0e 10 57 : crc=57 YES", "No ROM code in the text"},  // w1_slave
      {"00000000: 2801 4b46 7fff 0e10  (.KF....", "No ROM code in the text"},  // xxd
  };
  for (const auto& [path, pathName] : kPastePaths) {
    for (const auto& [text, balloon] : rows) {
      QTest::addRow("%s: %s", pathName, qPrintable(text.left(24))) << path << text << balloon;
    }
  }
}

void TestForm1Menus::pasteThatFillsNothingSaysWhy() {
  QFETCH(Path, path);
  QFETCH(QString, text);
  QFETCH(QString, balloon);
  if (!PlatformHas(path)) QSKIP("no selection to paste with the middle button here");
  driver_.Type("281d3c6b050000");
  driver_.ClickButton();
  driver_.Box(4)->setFocus();
  QVERIFY(driver_.Insert(path, 4, text));
  QTRY_COMPARE(ShownBalloon(), balloon);
  QCOMPARE(driver_.InputTexts(), kWorkedBoxes);
  QCOMPARE(driver_.ShownResultBackground(), driver_.FreshColour());
}

// Said at once, not only after Подсчет: the code may be about to go onto a key.
void TestForm1Menus::wrongCheckByteIsSaidAtOnce() {
  driver_.Box(1)->setFocus();
  QVERIFY(driver_.Insert(Path::CtrlV, 1, "28 1D 3C 6B 05 00 00 9C"));
  QTRY_COMPARE(ShownBalloon(), "The pasted check byte 9C is wrong; the right one is 9B.");
  QCOMPARE(driver_.InputTexts(), kWorkedBoxes);
}

void TestForm1Menus::severalCodesOfferAChoice_data() {
  QTest::addColumn<Path>("path");
  QTest::addColumn<Choice>("choice");
  QTest::addColumn<QStringList>("boxes");
  for (const auto& [path, pathName] : kPastePaths) {
    QTest::addRow("%s: the first", pathName) << path << Choice::First << kWorkedBoxes;
    QTest::addRow("%s: the second", pathName) << path << Choice::Second << kOtherBoxes;
    QTest::addRow("%s: Escape pastes nothing", pathName) << path << Choice::Escape << kEmptyBoxes;
  }
}

void TestForm1Menus::severalCodesOfferAChoice() {
  QFETCH(Path, path);
  QFETCH(Choice, choice);
  QFETCH(QStringList, boxes);
  if (!PlatformHas(path)) QSKIP("no selection to paste with the middle button here");
  driver_.Box(3)->setFocus();
  QVERIFY(driver_.Insert(path, 3, kTwoAttachLines));
  QMenu* menu = OpenMenu();
  QVERIFY(menu);
  QCOMPARE(menu->objectName(), "PastedCodes");
  QCOMPARE(EntryTexts(menu),
           (QStringList{"(note) Codes in the pasted text:", "28 1D 3C 6B 05 00 00 9B — DS18B20",
                        "10 7E C1 C8 02 08 00 83 — DS18S20"}));
  // At the box it was pasted into.
  const QRect box(driver_.Box(3)->mapToGlobal(QPoint(0, 0)), driver_.Box(3)->size());
  QVERIFY(qAbs(menu->geometry().left() - box.left()) <= 1);
  QVERIFY(menu->geometry().top() >= box.bottom());
  QCOMPARE(driver_.InputTexts(), kEmptyBoxes);  // nothing yet

  switch (choice) {
    case Choice::First:
      QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Qt::Key_Return);
      break;
    case Choice::Second:
      QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Qt::Key_Return);
      break;
    case Choice::Escape:
      QTest::keyClick(menu, Qt::Key_Escape);
      break;
  }
  QVERIFY(!OpenMenu());
  QCOMPARE(driver_.InputTexts(), boxes);
  QCOMPARE(driver_.FocusName(), choice == Choice::Escape ? "Text3" : "Text7");
}

// A click into a box empties it, ready for the paste: when the paste then fills nothing, the
// box has its text back; a code chosen fills the boxes as ever.
void TestForm1Menus::declinedChoiceGivesTheClickedBoxBack_data() {
  QTest::addColumn<Path>("path");
  QTest::addColumn<Choice>("choice");  // First: a click beside the menu
  QTest::addColumn<QStringList>("boxes");
  for (const auto& [path, pathName] : kPastePaths) {
    QTest::addRow("%s: Escape", pathName) << path << Choice::Escape << kWorkedBoxes;
    QTest::addRow("%s: a click beside the menu", pathName) << path << Choice::First << kWorkedBoxes;
    QTest::addRow("%s: the second code", pathName) << path << Choice::Second << kOtherBoxes;
  }
}

void TestForm1Menus::declinedChoiceGivesTheClickedBoxBack() {
  QFETCH(Path, path);
  QFETCH(Choice, choice);
  QFETCH(QStringList, boxes);
  if (!PlatformHas(path)) QSKIP("no selection to paste with the middle button here");
  driver_.Type("281d3c6b050000");
  driver_.ClickBox(3);
  QCOMPARE(driver_.Box(3)->text(), QString());
  QVERIFY(driver_.Insert(path, 3, kTwoAttachLines));
  QMenu* menu = OpenMenu();
  QVERIFY(menu);
  switch (choice) {
    case Choice::Escape:
      QTest::keyClick(menu, Qt::Key_Escape);
      break;
    case Choice::First:
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->rect().bottomRight() + QPoint(20, 20));
      break;
    case Choice::Second:
      QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Qt::Key_Return);
      break;
  }
  QVERIFY(!OpenMenu());
  QCOMPARE(driver_.FocusName(), choice == Choice::Second ? "Text7" : "Text3");
  // Once the menu has made sure that nothing was chosen.
  QTRY_COMPARE(driver_.InputTexts(), boxes);
  QTest::qWait(0);
  QCOMPARE(driver_.InputTexts(), boxes);
}

// A whole log of codes is offered as far as a menu can list them, and says so.
void TestForm1Menus::choiceOfManyCodesIsBounded() {
  constexpr int kCodes = 100;
  QString log;
  for (int serial = 1; serial <= kCodes; ++serial) {
    const std::array<std::uint8_t, 7> bytes = {0x28, std::uint8_t(serial), 0, 0, 0, 0, 0};
    log += QStringLiteral("Attaching one wire slave 28.%1 crc %2\n")
               .arg(serial, 12, 16, QLatin1Char('0'))
               .arg(orvik::ComputeRomCrc(bytes), 2, 16, QLatin1Char('0'));
  }
  driver_.Box(1)->setFocus();
  QVERIFY(driver_.Insert(Path::CtrlV, 1, log));
  QMenu* menu = OpenMenu();
  QVERIFY(menu);
  const QStringList texts = EntryTexts(menu);
  QVERIFY(texts.size() > 2 && texts.size() < kCodes);
  QVERIFY(texts.at(1).startsWith("28 01 00 00 00 00 00 "));
  QCOMPARE(texts.last(), "(note) More codes in the text are not listed.");
}

// A dotted name of digits only, its check byte right in neither reading: OWFS's ID in wire
// order and the kernel's number are both offered, the more likely first.
void TestForm1Menus::codeThatReadsTwoWaysOffersBoth() {
  driver_.Box(1)->setFocus();
  // Digits only, no zeros at either end and a check byte wrong both ways: nothing says whether
  // the kernel or OWFS wrote it.
  QVERIFY(driver_.Insert(Path::CtrlV, 1, "28.123456789012.00"));
  QMenu* menu = OpenMenu();
  QVERIFY(menu);
  QCOMPARE(EntryTexts(menu),
           (QStringList{"(note) The pasted text reads as either code:",
                        "28 12 90 78 56 34 12 00 (Linux kernel, wrong check byte) — DS18B20",
                        "28 12 34 56 78 90 12 00 (OWFS, wrong check byte) — DS18B20"}));
  QTest::keyClick(menu, Qt::Key_Up);
  QTest::keyClick(menu, Qt::Key_Return);
  QCOMPARE(driver_.InputTexts(), (QStringList{"28", "12", "34", "56", "78", "90", "12"}));
}

// --- What the boxes say ---

void TestForm1Menus::pastedCheckByteIsNamedAfterCalculation_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<KeyStrokes>("keysAfter");
  QTest::addColumn<QString>("note");
  QTest::newRow("right") << kWorkedCode << KeyStrokes{} << "The pasted check byte 9B is right.";
  QTest::newRow("wrong") << "28 1D 3C 6B 05 00 00 9C" << KeyStrokes{}
                         << "The pasted check byte 9C is wrong; the right one is 9B.";
  QTest::newRow("right, read reversed")
      << "9B 00 00 05 6B 3C 1D 28" << KeyStrokes{} << "The pasted check byte 9B is right.";
  QTest::newRow("in a kernel line")
      << "Attaching one wire slave 28.0000056b3c1d crc 9c" << KeyStrokes{}
      << "The pasted check byte 9C is wrong; the right one is 9B.";
  QTest::newRow("no check byte pasted") << "281d3c6b050000" << KeyStrokes{} << "";
  QTest::newRow("another code typed over it")
      << "28 1D 3C 6B 05 00 00 9C" << KeyStrokes{keys::kBackspace, keys::Char('1')} << "";
  QTest::newRow("the same byte typed again")
      << "28 1D 3C 6B 05 00 00 9C" << KeyStrokes{keys::kBackspace, keys::Char('0')}
      << "The pasted check byte 9C is wrong; the right one is 9B.";
}

void TestForm1Menus::pastedCheckByteIsNamedAfterCalculation() {
  QFETCH(QString, text);
  QFETCH(KeyStrokes, keysAfter);
  QFETCH(QString, note);
  QLineEdit* result = driver_.Box(8);
  driver_.Type("01");
  driver_.ClickButton();
  QCOMPARE(result->toolTip(), QString());

  driver_.Box(2)->setFocus();
  QVERIFY(driver_.Insert(Path::CtrlV, 2, text));
  driver_.Press(keysAfter);
  // Stale until the button is pressed, as after any edit, saying so and nothing of the paste.
  QCOMPARE(driver_.ShownResultBackground(), driver_.StaleColour());
  QCOMPARE(result->toolTip(), kOutOfDate);

  driver_.ClickButton();
  QCOMPARE(result->toolTip(), note);
  QCOMPARE(Accessible(result, QAccessible::Description), note);
}

void TestForm1Menus::familyBoxNamesTheFamily_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("dropped");  // a whole code dropped, or digits typed
  QTest::addColumn<QString>("note");
  QTest::newRow("typed 28") << "28" << false << "Family 28: DS18B20";
  QTest::newRow("typed 01") << "01" << false << "Family 01: DS1990A/DS2401";
  QTest::newRow("typed 3a, lower case") << "3a" << false << "Family 3A: DS2413";
  QTest::newRow("a family not in the table") << "7F" << false << "";
  QTest::newRow("one digit is no family yet") << "2" << false << "";
  QTest::newRow("a whole code dropped") << "10.000802c8c17e.83" << true << "Family 10: DS18S20";
}

void TestForm1Menus::familyBoxNamesTheFamily() {
  QFETCH(QString, text);
  QFETCH(bool, dropped);
  QFETCH(QString, note);
  if (dropped) {
    driver_.Box(5)->setFocus();
    QVERIFY(driver_.Insert(Path::Drop, 5, text));
  } else {
    driver_.Type(text);
  }
  QLineEdit* family = driver_.Box(1);
  QCOMPARE(family->toolTip(), note);
  QCOMPARE(Accessible(family, QAccessible::Description), note);
  driver_.ClickBox(1);  // empties it
  QCOMPARE(family->toolTip(), QString());
  QCOMPARE(Accessible(family, QAccessible::Description), QString());
}

// --- The layout ---

// The menus are windows of their own: the form shows the controls it always had.
void TestForm1Menus::menusAddNoControlsToTheWindow() {
  const auto shownControls = [this] {
    QStringList names;
    for (const QWidget* child : driver_.Form().findChildren<QWidget*>()) {
      if (!child->isWindow() && child->isVisibleTo(&driver_.Form())) names << child->objectName();
    }
    names.sort();
    return names;
  };
  const QStringList before = shownControls();
  QCOMPARE(before, (QStringList{"Command1", "Label1", "Label2", "Label3", "Text1", "Text2", "Text3",
                                "Text4", "Text5", "Text6", "Text7", "Text8"}));
  QVERIFY(FormDriver::RightClick(&driver_.Form(), {320, 150}));
  QCOMPARE(shownControls(), before);
  CloseMenus();
  QVERIFY(FormDriver::RightClick(driver_.Box(1), driver_.Box(1)->rect().center()));
  CloseMenus();
  driver_.Box(1)->setFocus();
  QVERIFY(driver_.Insert(Path::CtrlV, 1, kTwoAttachLines));
  QVERIFY(OpenMenu());
  QCOMPARE(shownControls(), before);
}

// --- Read from the 1-Wire bus ---

// Both buses in one menu, as the window's two context menus show it.
void TestForm1Menus::busListsItsDevices_data() {
  QTest::addColumn<QString>("target");
  QTest::newRow("from an ID byte box") << "Text4";
  QTest::newRow("from the picture") << "Form1";
}

void TestForm1Menus::busListsItsDevices() {
  QFETCH(QString, target);
  QTemporaryDir sysfs;
  QVERIFY(LayOutSysfs(sysfs.path()));
  OwserverProcess owserver;
  QVERIFY2(owserver.Start({"--fake=28,10", "--tester=3A"}), owserver.error().c_str());
  const QString address = QString::fromStdString(owserver.address());
  qputenv(kW1Devices, QFile::encodeName(sysfs.path()));
  qputenv(kOwserver, address.toUtf8());

  QWidget* widget =
      target == "Form1" ? &driver_.Form() : driver_.Form().findChild<QWidget*>(target);
  QMenu* bus = OpenBusMenu(widget, target == "Form1" ? QPoint(320, 150) : widget->rect().center());
  QVERIFY(bus);
  QCOMPARE(bus->title(), "Read from the 1-Wire bus");
  QTRY_VERIFY_WITH_TIMEOUT(!EntryTexts(bus).contains(kReading), kListingTimeoutMs);

  const QStringList entries = EntryTexts(bus);
  QCOMPARE(entries.mid(0, kSysfsEntries.size()), kSysfsEntries);  // in the order of the names
  QStringList served = entries.mid(kSysfsEntries.size());
  QStringList expected;
  for (const QString& code : OwShellEntries(address)) {
    const QString family = code.left(2) == "28"   ? "DS18B20"
                           : code.left(2) == "10" ? "DS18S20"
                                                  : "DS2413";
    expected << code + kFamilySeparator + family;
  }
  served.sort();
  expected.sort();
  QCOMPARE(served, expected);
  QCOMPARE(expected.size(), 3);
  // Each says where it was seen.
  QCOMPARE(bus->actions().at(2)->toolTip(), QDir(sysfs.path()).filePath("28-0000056b3c1d"));
  const QList<QAction*> actions = bus->actions();
  const auto last_device = std::find_if(actions.rbegin(), actions.rend(), [](QAction* action) {
    return !action->toolTip().isEmpty() && action->objectName() != kOwserverEntry;
  });
  QVERIFY(last_device != actions.rend());
  QVERIFY((*last_device)->toolTip().startsWith("owserver " + address + " /"));
}

// Chosen by keys: the boxes hold it as after a paste, and the button then says the bus
// gave a wrong check byte.
void TestForm1Menus::busDeviceFillsTheBoxes() {
  QTemporaryDir sysfs;
  QVERIFY(LayOutSysfs(sysfs.path()));
  qputenv(kW1Devices, QFile::encodeName(sysfs.path()));
  qputenv(kOwserver, "");
  driver_.Type("99");
  driver_.ClickButton();
  QCOMPARE(driver_.ShownResultBackground(), driver_.FreshColour());
  QMenu* bus = OpenBusMenu(driver_.Box(2), driver_.Box(2)->rect().center());
  QVERIFY(bus);
  QTRY_COMPARE_WITH_TIMEOUT(EntryTexts(bus), kSysfsEntries, kListingTimeoutMs);
  QTest::keyClick(bus, Qt::Key_Down);
  QTest::keyClick(bus, Qt::Key_Down);
  QTest::keyClick(bus, Qt::Key_Return);
  QVERIFY(!OpenMenu());
  QCOMPARE(driver_.InputTexts(), kOtherBoxes);
  QCOMPARE(driver_.FocusName(), "Text7");
  // A bad read is said at once, before Подсчет.
  QTRY_COMPARE(ShownBalloon(),
               "The check byte read from the bus, 84, is wrong: a bad read. The right one is 83.");
  QCOMPARE(driver_.Box(1)->toolTip(), "Family 10: DS18S20");
  // Stale, as after any edit.
  QCOMPARE(driver_.ShownResultBackground(), driver_.StaleColour());
  QCOMPARE(Accessible(driver_.Box(8), QAccessible::Description), kOutOfDate);
  driver_.ClickButton();
  QCOMPARE(driver_.Box(8)->text(), "83");
  QCOMPARE(driver_.Box(8)->toolTip(),
           "The check byte read from the bus, 84, is wrong: a bad read. The right one is 83.");
}

// Opened at the right edge of the screen with what the bus has not yet answered, and then
// filled as each bus answers: the menu is kept on the screen beside the menu it came from,
// not where its first, narrow listing fitted.
void TestForm1Menus::busMenuStaysOnTheScreen_data() {
  QTest::addColumn<QString>("edge");
  QTest::newRow("right edge") << "right";
  QTest::newRow("bottom right corner") << "corner";
}

void TestForm1Menus::busMenuStaysOnTheScreen() {
  QFETCH(QString, edge);
  QTemporaryDir sysfs;
  QVERIFY(LayOutSysfs(sysfs.path()));
  // An owserver that answers late, so the menu first shows the Linux bus's devices alone.
  const FaultyServer silent([](FaultyPeer& peer) { peer.Hold(); });
  qputenv(kW1Devices, QFile::encodeName(sysfs.path()));
  qputenv(kOwserver, QStringLiteral("127.0.0.1:%1").arg(silent.port()).toUtf8());
  orvik::Form1& form = driver_.Form();
  const QRect screen = form.screen()->availableGeometry();
  const QRect frame = form.frameGeometry();
  form.move(screen.right() - frame.width() - (form.x() - frame.x()),
            edge == "corner" ? screen.bottom() - frame.height() : form.y());
  QTRY_VERIFY(form.frameGeometry().right() >= screen.right() - 2);

  QLineEdit* result = driver_.Box(8);
  QMenu* menu = FormDriver::RightClick(result, result->rect().center());
  QVERIFY(menu);
  QTest::keyClick(menu, Qt::Key_Up);
  QTest::keyClick(menu, Qt::Key_Right);
  QMenu* bus = OpenMenu();
  QVERIFY(bus && bus != menu);
  QTRY_COMPARE(EntryTexts(bus), kSysfsEntries + QStringList{kReading});
  const QRect shown = bus->geometry();
  QVERIFY2(screen.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4 beyond %5x%6")
                                                  .arg(shown.x())
                                                  .arg(shown.y())
                                                  .arg(shown.width())
                                                  .arg(shown.height())
                                                  .arg(screen.width())
                                                  .arg(screen.height())));
  // Beside the menu it came from, where the screen has room for it on either side.
  const QRect from = menu->geometry();
  if (std::max(from.left() - screen.left(), screen.right() - from.right()) >= shown.width()) {
    QVERIFY(!shown.intersects(from));
  }
}

void TestForm1Menus::busSaysWhatItCouldNotRead_data() {
  // "TREE": a tree laid out, "FIFO": a device whose id file is a FIFO, "EMPTY": an empty one,
  // "HANGING": a tree on a mount that never gives its first id file
  QTest::addColumn<QString>("sysfs");
  QTest::addColumn<QString>("owserver");  // "REFUSING": a port that refuses
  // So many servers of the kind after those, each shown as UNANSWERING.
  QTest::addColumn<Unanswering>("kind");
  QTest::addColumn<int>("count");
  QTest::addColumn<QStringList>("entries");  // the tree shown as TREE
  QTest::addColumn<int>("withinMs");         // until the listing is whole
  const auto none = Unanswering::kSilent;
  QTest::newRow("no devices") << "EMPTY"
                              << "" << none << 0 << QStringList{"(note) No devices found"}
                              << kListingTimeoutMs;
  QTest::newRow("neither bus named")
      << ""
      << "" << none << 0 << QStringList{"(note) No devices found"} << kListingTimeoutMs;
  QTest::newRow("a missing directory")
      << "/nonexistent/w1/devices"
      << "" << none << 0
      << QStringList{
             "(note) /nonexistent/w1/devices: cannot list the devices: no such file or directory"}
      << kListingTimeoutMs;
  QTest::newRow("a device whose id file is a FIFO, which nothing writes to")
      << "FIFO"
      << "" << none << 0 << QStringList{"(note) TREE/28-0000056b3c1d: id is a FIFO, not a file"}
      << kListingTimeoutMs;
  QTest::newRow("a tree on a mount that stops answering, named at the step's timeout")
      << "HANGING"
      << "" << none << 0
      << QStringList{"(note) TREE/28-0000056b3c1d: not read within 3 s; 1 more not read"}
      << 2 * kSilentServerMs;
  QTest::newRow("a server that refuses, after the devices")
      << "TREE"
      << "REFUSING" << none << 0
      << kSysfsEntries + QStringList{"(note) owserver 127.0.0.1:PORT: connection refused"}
      << kListingTimeoutMs;
  QTest::newRow("a server named twice is read once")
      << "EMPTY"
      << "REFUSING, REFUSING" << none << 0
      << QStringList{"(note) owserver 127.0.0.1:PORT: connection refused"} << kListingTimeoutMs;
  QTest::newRow("no server address")
      << "EMPTY"
      << "pi:99999" << none << 0 << QStringList{"(note) ORVIK_OWSERVER pi:99999: ERROR"}
      << kListingTimeoutMs;
  // All at once: the whole takes as long as one, however many there are.
  constexpr int kMany = 45;
  QTest::newRow("45 silent servers, each named at its step's timeout")
      << "EMPTY"
      << "" << Unanswering::kSilent << kMany
      << QStringList(kMany, "(note) owserver UNANSWERING: no answer within 3 s")
      << 2 * kSilentServerMs;
  QTest::newRow("45 servers that keep their reads alive, each named at the whole's timeout")
      << "EMPTY"
      << "" << Unanswering::kKeepingAlive << kMany
      << QStringList(kMany, "(note) owserver UNANSWERING: not done within 10 s")
      << kWholeListingMs + kSilentServerMs;
}

void TestForm1Menus::busSaysWhatItCouldNotRead() {
  QFETCH(QString, sysfs);
  QFETCH(QString, owserver);
  QFETCH(Unanswering, kind);
  QFETCH(int, count);
  QFETCH(QStringList, entries);
  QFETCH(int, withinMs);
  QTemporaryDir tree;
  if (sysfs == "TREE") QVERIFY(LayOutSysfs(tree.path()));
  if (sysfs == "FIFO") {
    QVERIFY(QDir(tree.path()).mkdir("28-0000056b3c1d"));
    QVERIFY(::mkfifo(QFile::encodeName(tree.path() + "/28-0000056b3c1d/id").constData(), 0644) ==
            0);
  }
  if (sysfs == "TREE" || sysfs == "FIFO" || sysfs == "EMPTY") sysfs = tree.path();
  std::optional<HangingMount> mount;
  if (sysfs == "HANGING") {
    mount.emplace(HangingMount::Hang::kIdFile);
    if (!mount->mounted()) QSKIP(mount->error().c_str());
    sysfs = QString::fromStdString(mount->path());
  }
  const RefusingPort refusing;
  owserver.replace("REFUSING", QStringLiteral("127.0.0.1:%1").arg(refusing.port()));
  const auto [servers, addresses] = StartUnanswering(kind, count);
  qputenv(kW1Devices, QFile::encodeName(sysfs));
  qputenv(kOwserver, (QStringList{owserver} + addresses).join(' ').toUtf8());
  entries.replaceInStrings("PORT", QString::number(refusing.port()));

  QMenu* bus = OpenBusMenu(driver_.Box(1), driver_.Box(1)->rect().center());
  QVERIFY(bus);
  QTRY_VERIFY_WITH_TIMEOUT(!EntryTexts(bus).contains(kReading), withinMs);
  QStringList shown = EntryTexts(bus).replaceInStrings(tree.path(), "TREE");
  if (mount) shown.replaceInStrings(QString::fromStdString(mount->path()), "TREE");
  for (const QString& address : addresses) shown.replaceInStrings(address, "UNANSWERING");
  // The address parser words its own errors.
  if (entries.last().endsWith(": ERROR")) {
    QVERIFY2(shown.size() == 1 && shown.last().startsWith(entries.last().chopped(5)),
             qPrintable(shown.join(" | ")));
    return;
  }
  QCOMPARE(shown, entries);
}

// The listing runs away from the window: while a server keeps the read waiting, the menu
// lists what the Linux bus gave and says it is still reading, and the window takes a whole
// code typed and computed. The server keeps it waiting (with keep-alives) until the window
// has done so, which on a loaded machine may take longer than a step (the listing's whole
// limit, 10 s, still holds), then falls silent: its error comes when the step's timeout
// ends, never sooner.
void TestForm1Menus::windowAnswersWhileAServerKeepsItWaiting() {
  std::atomic<bool> window_answered = false;
  const FaultyServer server([&window_answered](FaultyPeer& peer) {
    if (!peer.ReadRequest()) return;
    do peer.Send(OwKeepAlive());
    while (!window_answered && peer.Sleep(kKeepAliveEveryMs));
    peer.Hold();
  });
  QTemporaryDir sysfs;
  QVERIFY(LayOutSysfs(sysfs.path()));
  qputenv(kW1Devices, QFile::encodeName(sysfs.path()));
  qputenv(kOwserver, QStringLiteral("127.0.0.1:%1").arg(server.port()).toUtf8());

  QMenu* bus = OpenBusMenu(driver_.Box(1), driver_.Box(1)->rect().center());
  QVERIFY(bus);
  QTRY_COMPARE(EntryTexts(bus), kSysfsEntries + QStringList{kReading});
  CloseMenus();
  driver_.ClickBox(1);
  driver_.Type("281d3c6b050000");
  driver_.ClickButton();
  QCOMPARE(driver_.Box(8)->text(), "9B");
  bus = OpenBusMenu(driver_.Box(8), driver_.Box(8)->rect().center());
  QVERIFY(bus);
  QCOMPARE(EntryTexts(bus), kSysfsEntries + QStringList{kReading});  // the same read, waiting

  // The last keep-alive went out at most one interval before the silence began. A lower
  // bound, which no slowness of the machine can break.
  QElapsedTimer silence;
  silence.start();
  window_answered = true;
  const QString timedOut =
      QStringLiteral("(note) owserver 127.0.0.1:%1: no answer within 3 s").arg(server.port());
  QTRY_COMPARE_WITH_TIMEOUT(EntryTexts(bus), kSysfsEntries + QStringList{timedOut},
                            kListingTimeoutMs);
  QVERIFY2(silence.elapsed() >= kSilentServerMs - kKeepAliveEveryMs,
           qPrintable(QString::number(silence.elapsed())));
}

// Whatever holds the reads up, however many servers or a mount that stops answering, the
// process ends within a second of its window: nothing waits for the reads, each of which
// would end only at its timeout. The window runs in a process of its own, this program
// run once more (initMain).
void TestForm1Menus::closingTheWindowEndsTheProcess_data() {
  QTest::addColumn<bool>("hangingTree");  // the w1 tree on a mount that never answers
  QTest::addColumn<Unanswering>("kind");
  QTest::addColumn<int>("count");
  QTest::newRow("a silent server") << false << Unanswering::kSilent << 1;
  QTest::newRow("45 silent servers, more than Qt's global thread pool has threads here")
      << false << Unanswering::kSilent << 45;
  QTest::newRow("45 servers that keep their reads alive to the end")
      << false << Unanswering::kKeepingAlive << 45;
  QTest::newRow("a w1 tree on a mount that never gives an id file")
      << true << Unanswering::kSilent << 0;
}

void TestForm1Menus::closingTheWindowEndsTheProcess() {
  QFETCH(bool, hangingTree);
  QFETCH(Unanswering, kind);
  QFETCH(int, count);
  std::optional<HangingMount> mount;
  if (hangingTree) {
    mount.emplace(HangingMount::Hang::kIdFile);
    if (!mount->mounted()) QSKIP(mount->error().c_str());
  }
  const auto [servers, addresses] = StartUnanswering(kind, count);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(kCloseWhileReading, "1");
  environment.insert(kW1Devices, mount ? QString::fromStdString(mount->path()) : QString());
  // A sanitized build's leak check at exit first stops every thread, which one waiting on
  // the mount never does; so the window goes without it there.
  if (mount) {
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
  }
  environment.insert(kOwserver, addresses.join(' '));
  QProcess window;
  window.setProcessEnvironment(environment);
  window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  window.start(QCoreApplication::applicationFilePath(), {});
  QVERIFY(window.waitForStarted(kWindowStartMs));
  QByteArray out;
  const QDeadlineTimer started(kWindowStartMs);
  while (!out.contains(kClosing) && window.waitForReadyRead(started.remainingTime())) {
    out += window.readAllStandardOutput();
  }
  QVERIFY2(out.contains(kClosing), out.constData());

  QElapsedTimer clock;
  clock.start();
  const bool ended = window.waitForFinished(kLetGoMs);
  QVERIFY2(ended,
           qPrintable(
               QStringLiteral("still running %1 ms after the window closed").arg(clock.elapsed())));
  QCOMPARE(window.exitStatus(), QProcess::NormalExit);
  QCOMPARE(window.exitCode(), 0);
}

// From the bus menu's last entry, chosen by keys.
QDialog* TestForm1Menus::OpenOwserverDialog() {
  QMenu* bus = OpenBusMenu(driver_.Box(2), driver_.Box(2)->rect().center());
  // A read under way goes on with the servers it began with.
  if (!bus || !QTest::qWaitFor([&] { return !EntryTexts(bus).contains(kReading); })) {
    return nullptr;
  }
  QTest::keyClick(bus, Qt::Key_Up);
  if (!bus->activeAction() || bus->activeAction()->objectName() != kOwserverEntry) return nullptr;
  QTest::keyClick(bus, Qt::Key_Return);
  QDialog* dialog = nullptr;
  const bool shown = QTest::qWaitFor([&] {
    dialog = driver_.Form().findChild<QDialog*>(QStringLiteral("OwserverDialog"));
    return dialog && dialog->isVisible();
  });
  return shown ? dialog : nullptr;
}

// Named in the window, the owservers are read, and kept for the next runs; the environment,
// when it names any, wins.
void TestForm1Menus::owserversNamedInTheWindow_data() {
  QTest::addColumn<QString>("typed");         // SERVER: the owserver, REFUSING: a port that refuses
  QTest::addColumn<QVariant>("environment");  // a string for ORVIK_OWSERVER, or nothing
  QTest::addColumn<QString>("read");          // SERVER: the owserver's devices, else the notes
  QTest::newRow("one owserver") << "SERVER" << QVariant() << "SERVER";
  QTest::newRow("two, by a comma")
      << "127.0.0.1:REFUSING, SERVER" << QVariant()
      << "SERVER;(note) owserver 127.0.0.1:REFUSING: connection refused";
  QTest::newRow("two, by blanks")
      << "SERVER  127.0.0.1:REFUSING" << QVariant()
      << "SERVER;(note) owserver 127.0.0.1:REFUSING: connection refused";
  QTest::newRow("ORVIK_OWSERVER wins") << "SERVER" << QVariant("127.0.0.1:REFUSING")
                                       << "(note) owserver 127.0.0.1:REFUSING: connection refused";
  QTest::newRow("ORVIK_OWSERVER set and empty: none")
      << "SERVER" << QVariant("") << "(note) No devices found";
}

void TestForm1Menus::owserversNamedInTheWindow() {
  QFETCH(QString, typed);
  QFETCH(QVariant, environment);
  QFETCH(QString, read);
  OwserverProcess owserver;
  QVERIFY2(owserver.Start({"--fake=28,10"}), owserver.error().c_str());
  const QString address = QString::fromStdString(owserver.address());
  const RefusingPort refusing;
  const auto named = [&](QString text) {
    return text.replace("SERVER", address).replace("REFUSING", QString::number(refusing.port()));
  };
  qputenv(kW1Devices, "");
  if (environment.isValid()) qputenv(kOwserver, named(environment.toString()).toUtf8());

  QDialog* dialog = OpenOwserverDialog();
  QVERIFY(dialog);
  auto* names = dialog->findChild<QLineEdit*>(QStringLiteral("OwserverNames"));
  QVERIFY(names);
  QCOMPARE(names->text(), QString());
  QCOMPARE(names->placeholderText(), "localhost:4304");
  QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("OwserverOverridden")) != nullptr,
           environment.isValid());
  QTest::keyClicks(names, named(typed));
  auto* buttons = dialog->findChild<QDialogButtonBox*>();
  QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  QTRY_VERIFY(!dialog->isVisible());
  QCOMPARE(OrvikSettings().value(kOwserversKey).toString(), named(typed));

  QStringList expected;
  for (const QString& part : named(read).split(';')) {
    if (part == address) {
      for (const QString& code : OwShellEntries(address)) {
        expected << code + kFamilySeparator + (code.startsWith("28") ? "DS18B20" : "DS18S20");
      }
    } else {
      expected << part;
    }
  }
  QMenu* bus = OpenBusMenu(driver_.Box(3), driver_.Box(3)->rect().center());
  QVERIFY(bus);
  QTRY_VERIFY_WITH_TIMEOUT(!EntryTexts(bus).contains(kReading), kListingTimeoutMs);
  QStringList shown = EntryTexts(bus);
  std::sort(shown.begin(), shown.end());
  std::sort(expected.begin(), expected.end());
  QCOMPARE(shown, expected);

  // The next window, as in the next run, shows what was named.
  CloseMenus();
  driver_.Stop();
  QVERIFY(driver_.Start());
  dialog = OpenOwserverDialog();
  QVERIFY(dialog);
  QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("OwserverNames"))->text(), named(typed));
}

void TestForm1Menus::owserverDialogTakesOnlyAddresses_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("problem");  // empty: OK takes it
  QTest::newRow("a host") << "pi"
                          << "";
  QTest::newRow("a host and a port") << "pi:4305"
                                     << "";
  QTest::newRow("an IPv6 address with a port") << "[::1]:4304"
                                               << "";
  QTest::newRow("several") << "pi, 192.168.1.5:4305 [::1]"
                           << "";
  QTest::newRow("empty: the default") << ""
                                      << "";
  QTest::newRow("a port too high")
      << "pi:99999"
      << "\"pi:99999\" is no owserver address: port \"99999\" is no number";
  QTest::newRow("the second of two") << "pi, pi:"
                                     << "\"pi:\" is no owserver address: no port after ':'";
  QTest::newRow("an unclosed bracket")
      << "[::1"
      << "\"[::1\" is no owserver address: no ']' after the IPv6 address";
}

void TestForm1Menus::owserverDialogTakesOnlyAddresses() {
  QFETCH(QString, typed);
  QFETCH(QString, problem);
  OrvikSettings().setValue(kOwserversKey, "before");
  QDialog* dialog = OpenOwserverDialog();
  QVERIFY(dialog);
  auto* names = dialog->findChild<QLineEdit*>(QStringLiteral("OwserverNames"));
  auto* shown = dialog->findChild<QLabel*>(QStringLiteral("OwserverProblem"));
  QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  QCOMPARE(names->text(), "before");
  names->clear();
  QTest::keyClicks(names, typed);
  QCOMPARE(ok->isEnabled(), problem.isEmpty());
  QCOMPARE(shown->isVisible(), !problem.isEmpty());
  QCOMPARE(shown->text().isEmpty(), problem.isEmpty());
  if (!problem.isEmpty()) QVERIFY2(shown->text().startsWith(problem), qPrintable(shown->text()));
  QCOMPARE(names->accessibleDescription(), shown->text());
  QTest::keyClick(names, Qt::Key_Return);  // the dialog's default button
  if (problem.isEmpty()) {
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(OrvikSettings().value(kOwserversKey), typed.isEmpty() ? QVariant() : QVariant(typed));
  } else {
    QVERIFY(dialog->isVisible());
    QCOMPARE(OrvikSettings().value(kOwserversKey).toString(), "before");
    dialog->reject();
  }
}

QTEST_MAIN(TestForm1Menus)
#include "tst_form1_menus.moc"
