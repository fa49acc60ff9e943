#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <optional>

#include "faulty_server.h"
#include "hanging_mount.h"
#include "owserver_process.h"
#include "romcrc_process.h"

namespace {

// The tester adapter's devices, the same at every start: owserver --tester=28,01.
const QByteArray kTester =
    "28 00 00 28 D7 00 00 11  check byte right  DS18B20  owserver SERVER /28.000028D70000\n"
    "01 00 00 01 FE 01 00 0F  check byte right  DS1990A/DS2401  owserver SERVER "
    "/01.000001FE0100\n";
// The sysfs tree of the test: one right, one wrong, one known by its name alone.
const QByteArray kTree =
    "02 1C B8 01 00 00 00 A2  no check byte read  DS1991  TREE/02-00000001b81c\n"
    "28 1D 3C 6B 05 00 00 9B  check byte 9C wrong  DS18B20  TREE/28-0000056b3c1d\n"
    "3A 00 00 3A C5 00 00 AA  check byte right  DS2413  TREE/3a-0000c53a0000\n";
const QByteArray kTreeWrong =
    "romcrc: TREE/28-0000056b3c1d: check byte 9C is wrong, the right one is 9B\n";
// romcrc's own limit for a listing, 10 s, and time to spare on a loaded machine.
constexpr int kListingDeadlineMs = 15'000;

}  // namespace

class TestRomcrcBus : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void lists_data();
  void lists();

 private:
  OwserverProcess owserver_;
  RefusingPort refusing_;
  QTemporaryDir tree_;
  QTemporaryDir empty_;
  QTemporaryDir fifo_;  // a device whose id file is a FIFO nothing writes to
  std::optional<HangingMount> hanging_;
};

void TestRomcrcBus::initTestCase() {
  QVERIFY2(owserver_.Start({"--tester=28,01"}), owserver_.error().c_str());
  QVERIFY(tree_.isValid() && empty_.isValid() && fifo_.isValid());
  hanging_.emplace(HangingMount::Hang::kIdFile);
  QVERIFY(QDir(fifo_.path()).mkpath("28-0000056b3c1d"));
  QVERIFY(::mkfifo(QFile::encodeName(fifo_.path() + "/28-0000056b3c1d/id").constData(), 0644) == 0);
  const QDir tree(tree_.path());
  const auto id = [&](const QString& name, const char* hex) {
    QVERIFY(tree.mkpath(name));
    QFile file(tree.filePath(name + "/id"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromHex(hex));
  };
  id("28-0000056b3c1d", "281D3C6B0500009C");
  id("3a-0000c53a0000", "3A00003AC50000AA");
  id("w1_bus_master1", "");
  QVERIFY(tree.mkpath("02-00000001b81c"));
}

void TestRomcrcBus::lists_data() {
  // TREE, EMPTY, SERVER and REFUSED stand for the test's sysfs trees and servers.
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QByteArray>("out");
  QTest::addColumn<QByteArray>("err");
  QTest::addColumn<int>("status");
  const QByteArray none;

  QTest::newRow("a sysfs tree with a wrong check byte")
      << QStringList{"--bus=TREE"} << kTree << kTreeWrong << kWrongCheckByte;
  QTest::newRow("a sysfs tree without devices prints nothing")
      << QStringList{"--bus=EMPTY"} << none << none << kAllRight;
  QTest::newRow("a device whose id file is a FIFO")
      << QStringList{"--bus=FIFODIR"} << none
      << QByteArray("romcrc: FIFODIR/28-0000056b3c1d: id is a FIFO, not a file\n") << kUnreadable;
  QTest::newRow("a tree on a mount that never gives the first id file")
      << QStringList{"--bus=HANGING"} << none
      << QByteArray("romcrc: HANGING/28-0000056b3c1d: not read within 3 s; 1 more not read\n")
      << kUnreadable;
  QTest::newRow("the same tree named twice, spelled two ways: listed once")
      << QStringList{"--bus=TREE", "--bus=TREE/"} << kTree << kTreeWrong << kWrongCheckByte;
  QTest::newRow("a missing sysfs tree")
      << QStringList{"--bus=TREE/missing"} << none
      << QByteArray("romcrc: TREE/missing: cannot list the devices: no such file or directory\n")
      << kUnreadable;
  QTest::newRow("the real owserver")
      << QStringList{"--owserver=SERVER"} << kTester << none << kAllRight;
  QTest::newRow("the real owserver, named twice: listed once, where first named")
      << QStringList{"--owserver=SERVER", "--bus=EMPTY", "--owserver=SERVER"} << kTester << none
      << kAllRight;
  QTest::newRow("a server that refuses")
      << QStringList{"--owserver=REFUSED"} << none
      << QByteArray("romcrc: owserver REFUSED: connection refused\n") << kUnreadable;
  QTest::newRow("all at once, in the order given; unreadable outweighs wrong")
      << QStringList{"--owserver=REFUSED", "--bus=TREE", "--owserver=SERVER"} << kTree + kTester
      << QByteArray("romcrc: owserver REFUSED: connection refused\n") + kTreeWrong << kUnreadable;
  QTest::newRow("a bad port") << QStringList{"--owserver=localhost:0"} << none
                              << QByteArray(
                                     "romcrc: --owserver=localhost:0: port \"0\" is no number "
                                     "from 1 to 65535\n")
                              << kUnreadable;
  QTest::newRow("a directory without '='")
      << QStringList{"--bus", "TREE"} << none
      << QByteArray(
             "romcrc: TREE: --bus and --owserver take no other arguments; --bus=DIR names a "
             "directory\n")
      << kUnreadable;
  QTest::newRow("a code among bus options")
      << QStringList{"--bus=TREE", "281d3c6b050000"} << none
      << QByteArray(
             "romcrc: 281d3c6b050000: --bus and --owserver take no other arguments; "
             "--bus=DIR names a directory\n")
      << kUnreadable;
  QTest::newRow("an option that only starts like one")
      << QStringList{"--business"} << none
      << QByteArray("romcrc: unknown option --business; try romcrc --help\n") << kUnreadable;
}

void TestRomcrcBus::lists() {
  QFETCH(QStringList, arguments);
  QFETCH(QByteArray, out);
  QFETCH(QByteArray, err);
  QFETCH(int, status);
  const bool hanging = arguments.contains("--bus=HANGING");
  if (hanging && !hanging_->mounted()) QSKIP(hanging_->error().c_str());
  // A sanitized build's leak check at exit first stops every thread, which one waiting on
  // the mount never does; so romcrc goes without it there.
  const QByteArray sanitizer = qgetenv("ASAN_OPTIONS");
  if (hanging) qputenv("ASAN_OPTIONS", sanitizer + ":detect_leaks=0");

  const QList<std::pair<QByteArray, QString>> places = {
      {"TREE", tree_.path()},
      {"EMPTY", empty_.path()},
      {"FIFODIR", fifo_.path()},
      {"HANGING", QString::fromStdString(hanging_->path())},
      {"SERVER", QString::fromStdString(owserver_.address())},
      {"REFUSED", QStringLiteral("127.0.0.1:%1").arg(refusing_.port())}};
  for (const auto& [name, place] : places) {
    arguments.replaceInStrings(QString::fromLatin1(name), place);
    out.replace(name, place.toUtf8());
    err.replace(name, place.toUtf8());
  }
  std::vector<std::string> words;
  for (const QString& argument : arguments) words.push_back(argument.toStdString());
  const Outcome outcome = RunRomcrc(words, {}, {}, std::chrono::milliseconds(kListingDeadlineMs));
  qputenv("ASAN_OPTIONS", sanitizer);
  QCOMPARE(QByteArray::fromStdString(outcome.err), err);
  QCOMPARE(QByteArray::fromStdString(outcome.out), out);
  QCOMPARE(outcome.status, status);
}

QTEST_GUILESS_MAIN(TestRomcrcBus)
#include "tst_romcrc_bus.moc"
