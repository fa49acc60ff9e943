#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include <orvik/bus/sysfs_bus.h>
#include "bounded_read.h"
#include "hanging_mount.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// One thing in a tree: a directory, a file with its bytes, a link to another path, or a
// FIFO (mkfifo).
struct Entry {
  enum Kind { kDirectory, kFile, kLink, kFifo };
  Kind kind = kDirectory;
  QString path;  // from the directory that is read
  QByteArray bytes;
  QString target;
};

Entry Dir(const QString& path) {
  return {Entry::kDirectory, path, {}, {}};
}
Entry File(const QString& path, const QByteArray& bytes) {
  return {Entry::kFile, path, bytes, {}};
}
// A device directory with the id file the kernel gives it.
Entry Id(const QString& name, const char* hex) {
  return File(name + "/id", QByteArray::fromHex(hex));
}
Entry Link(const QString& path, const QString& target) {
  return {Entry::kLink, path, {}, target};
}
Entry Fifo(const QString& path) {
  return {Entry::kFifo, path, {}, {}};
}

// What is read: a directory of the test's own, none, a file, or a tree on a mount that
// never answers listing its directory or reading an id file, or answers each slowly.
enum class Root { kDirectory, kMissing, kFile, kHangingListing, kHangingIdFile, kSlowIdFiles };

// Short limits for the mounts that hang, so that their rows take a moment.
constexpr orvik::bus::ReadLimits kShortLimits{std::chrono::milliseconds(200),
                                              std::chrono::milliseconds(1000)};
// A whole shorter than two slow reads, each well within its step: the first device is
// read, the second is under way when the time is over.
constexpr orvik::bus::ReadLimits kShortWhole{
    std::chrono::milliseconds(3 * HangingMount::kSlowReadMs),
    std::chrono::milliseconds(3 * HangingMount::kSlowReadMs / 2)};

}  // namespace

Q_DECLARE_METATYPE(QList<Entry>)
Q_DECLARE_METATYPE(Root)

namespace {

void Make(const fs::path& root, const Entry& entry) {
  const fs::path path = root / entry.path.toStdString();
  fs::create_directories(entry.kind == Entry::kDirectory ? path : path.parent_path());
  if (entry.kind == Entry::kFile) {
    std::ofstream(path, std::ios::binary).write(entry.bytes.constData(), entry.bytes.size());
  } else if (entry.kind == Entry::kLink) {
    fs::create_symlink(entry.target.toStdString(), path);
  } else if (entry.kind == Entry::kFifo) {
    QVERIFY(::mkfifo(path.c_str(), 0644) == 0);
  }
}

// "281D3C6B050000 9B right ROOT/28-0000056b3c1d": the bytes, the check byte as read (--
// for none), the verdict and where it was seen.
QString Show(const orvik::bus::Device& device, const QString& root) {
  const QByteArray bytes(reinterpret_cast<const char*>(device.code.bytes.data()),
                         device.code.bytes.size());
  const QString check = device.code.check_byte
                            ? QString::number(*device.code.check_byte, 16).rightJustified(2, '0')
                            : "--";
  const char* verdict[] = {"absent", "right", "wrong"};
  return QString("%1 %2 %3 %4")
      .arg(QString::fromLatin1(bytes.toHex()).toUpper(), check.toUpper(),
           verdict[static_cast<int>(device.code.Verdict())],
           QString::fromStdString(orvik::bus::Describe(device.origin)).replace(root, "ROOT"));
}

}  // namespace

class TestSysfsBus : public QObject {
  Q_OBJECT

 private slots:
  void readsTree_data();
  void readsTree();
};

void TestSysfsBus::readsTree_data() {
  QTest::addColumn<Root>("root");
  QTest::addColumn<QList<Entry>>("tree");
  QTest::addColumn<QStringList>("devices");
  QTest::addColumn<QStringList>("errors");

  const QString master = "w1_bus_master1";
  const QString ds18b20 = "28-0000056b3c1d";  // 28 1D 3C 6B 05 00 00 9B
  const QString ds1991 = "02-00000001b81c";   // 02 1C B8 01 00 00 00 A2
  const QString right18b20 = "281D3C6B050000 9B right ROOT/28-0000056b3c1d";
  const QString right1991 = "021CB801000000 A2 right ROOT/02-00000001b81c";

  QTest::newRow("id files, in the order of the names; the bus master is no device")
      << Root::kDirectory
      << QList<Entry>{Id(ds18b20, "281D3C6B0500009B"), File(master + "/w1_master_slaves", ""),
                      Id(ds1991, "021CB801000000A2")}
      << QStringList{right1991, right18b20} << QStringList{};
  // As in /sys/bus/w1/devices, whose entries lead to /sys/devices.
  const QString devices = "../../../devices/";
  QTest::newRow("the kernel's layout: links to the devices under their bus master")
      << Root::kDirectory
      << QList<Entry>{Id(devices + master + "/" + ds18b20, "281D3C6B0500009B"),
                      Link(ds18b20, devices + master + "/" + ds18b20),
                      Link(master, devices + master)}
      << QStringList{right18b20} << QStringList{};
  QTest::newRow("a wrong check byte in the id file")
      << Root::kDirectory << QList<Entry>{Id(ds18b20, "281D3C6B0500009C")}
      << QStringList{"281D3C6B050000 9C wrong ROOT/28-0000056b3c1d"} << QStringList{};
  QTest::newRow("no id file: the name's seven bytes, backwards against the wire")
      << Root::kDirectory << QList<Entry>{Dir(ds18b20), Id(ds1991, "021CB801000000A2")}
      << QStringList{right1991, "281D3C6B050000 -- absent ROOT/28-0000056b3c1d"} << QStringList{};
  QTest::newRow("a file where a device directory should be; the others are still read")
      << Root::kDirectory
      << QList<Entry>{File(ds18b20, "281D3C6B0500009B"), Id(ds1991, "021CB801000000A2")}
      << QStringList{right1991} << QStringList{"ROOT/28-0000056b3c1d: not a directory"};
  QTest::newRow("a link to a device that has gone")
      << Root::kDirectory << QList<Entry>{Link(ds18b20, devices + ds18b20)} << QStringList{}
      << QStringList{"ROOT/28-0000056b3c1d: no such file or directory"};
  QTest::newRow("id files of the wrong length")
      << Root::kDirectory
      << QList<Entry>{Id(ds18b20, "281D3C6B050000"), Id(ds1991, "021CB801000000A200")}
      << QStringList{}
      << QStringList{"ROOT/02-00000001b81c: id holds more than 8 bytes; a ROM code has 8",
                     "ROOT/28-0000056b3c1d: id holds 7 bytes; a ROM code has 8"};
  // Nothing writes to it, so that a read would wait for ever; it is refused at once.
  QTest::newRow("an id file that is a FIFO; the others are still read")
      << Root::kDirectory << QList<Entry>{Fifo(ds18b20 + "/id"), Id(ds1991, "021CB801000000A2")}
      << QStringList{right1991} << QStringList{"ROOT/28-0000056b3c1d: id is a FIFO, not a file"};
  QTest::newRow("an id file that leads to a device without end")
      << Root::kDirectory << QList<Entry>{Dir(ds18b20), Link(ds18b20 + "/id", "/dev/zero")}
      << QStringList{} << QStringList{"ROOT/28-0000056b3c1d: id is a character device, not a file"};
  QTest::newRow("a FIFO where a device directory should be")
      << Root::kDirectory << QList<Entry>{Fifo(ds18b20)} << QStringList{}
      << QStringList{"ROOT/28-0000056b3c1d: not a directory"};
  QTest::newRow("an id file of another code than the name")
      << Root::kDirectory << QList<Entry>{Id(ds18b20, "021CB801000000A2")} << QStringList{}
      << QStringList{
             "ROOT/28-0000056b3c1d: id holds 02 1C B8 01 00 00 00 A2, another code than the "
             "name's 28 1D 3C 6B 05 00 00"};
  QTest::newRow("names that are no device names are no devices")
      << Root::kDirectory
      << QList<Entry>{Dir("power"),           File("uevent", ""),     Dir("28-0000056b3c1"),
                      Dir("28_0000056b3c1d"), Dir("2g-0000056b3c1d"), Dir("28-0000056b3c1d0"),
                      Dir("w1_bus_master12")}
      << QStringList{} << QStringList{};
  QTest::newRow("an empty directory: no devices, and no error")
      << Root::kDirectory << QList<Entry>{} << QStringList{} << QStringList{};
  QTest::newRow("a missing directory is an error, not an empty bus")
      << Root::kMissing << QList<Entry>{} << QStringList{}
      << QStringList{"ROOT: cannot list the devices: no such file or directory (absent)"};
  QTest::newRow("a file where the directory should be")
      << Root::kFile << QList<Entry>{} << QStringList{}
      << QStringList{"ROOT: cannot list the devices: not a directory"};
  // A network or FUSE mount whose server has gone: the reader gives up at its step.
  QTest::newRow("a mount that never lists the directory")
      << Root::kHangingListing << QList<Entry>{} << QStringList{}
      << QStringList{"ROOT: devices not listed within 200 ms"};
  QTest::newRow("a mount that never gives the first id file: where it stopped, and what is left")
      << Root::kHangingIdFile << QList<Entry>{} << QStringList{}
      << QStringList{"ROOT/28-0000056b3c1d: not read within 200 ms; 1 more not read"};
  QTest::newRow("a mount that answers slowly: what was read by the whole's limit")
      << Root::kSlowIdFiles << QList<Entry>{} << QStringList{right18b20}
      << QStringList{"ROOT: not done within 600 ms; 1 device not read"};
}

void TestSysfsBus::readsTree() {
  QFETCH(Root, root);
  QFETCH(QList<Entry>, tree);
  QFETCH(QStringList, devices);
  QFETCH(QStringList, errors);

  const QTemporaryDir temporary;
  QVERIFY(temporary.isValid());
  fs::path dir = fs::path(temporary.path().toStdString()) / "bus" / "w1" / "devices";
  std::optional<HangingMount> mount;
  orvik::bus::ReadLimits limits;
  if (root == Root::kHangingListing || root == Root::kHangingIdFile || root == Root::kSlowIdFiles) {
    mount.emplace(root == Root::kHangingListing  ? HangingMount::Hang::kListing
                  : root == Root::kHangingIdFile ? HangingMount::Hang::kIdFile
                                                 : HangingMount::Hang::kSlowIdFiles);
    if (!mount->mounted()) QSKIP(qPrintable(mount->error()));
    dir = mount->path().toStdString();
    limits = root == Root::kSlowIdFiles ? kShortWhole : kShortLimits;
  }
  if (root == Root::kDirectory) fs::create_directories(dir);
  if (root == Root::kFile) {
    fs::create_directories(dir.parent_path());
    std::ofstream(dir) << "devices\n";
  }
  for (const Entry& entry : tree) Make(dir, entry);

  // Within the reader's own limit, with time to spare for a loaded machine.
  const auto read = ReadWithin(limits.total + 2s,
                               [dir, limits] { return orvik::bus::ReadSysfsBus(dir, limits); });
  QVERIFY2(read, "still reading at the test's deadline");
  const orvik::bus::Listing& listing = *read;
  const QString shown_root = QString::fromStdString(dir.string());
  QStringList read_devices, read_errors;
  for (const auto& device : listing.devices) read_devices << Show(device, shown_root);
  for (const auto& error : listing.errors) {
    read_errors << QString::fromStdString(error.where + ": " + error.message +
                                          (error.absent ? " (absent)" : ""))
                       .replace(shown_root, "ROOT");
  }
  QCOMPARE(read_devices, devices);
  QCOMPARE(read_errors, errors);
}

QTEST_GUILESS_MAIN(TestSysfsBus)
#include "tst_sysfs_bus.moc"
