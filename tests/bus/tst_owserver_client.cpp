#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include <orvik/bus/device_listing.h>
#include <orvik/bus/owserver_client.h>
#include "faulty_server.h"
#include "owserver_process.h"

namespace bus = orvik::bus;

namespace {

// What ow-shell says of the devices: "/28.67C6697351FF 2867C6697351FF68", a line each, in
// the order of their names: owserver searches several buses at once, so its order varies.
QStringList OwShellDevices(const QString& server) {
  static const QRegularExpression device("^/uncached(/[0-9A-F]{2}\\.[0-9A-F]{12})$");
  QStringList devices;
  for (const QString& line : RunOwShell("owdir", server, "/uncached").split('\n')) {
    const auto match = device.match(line.trimmed());
    if (!match.hasMatch()) continue;
    const QString address = RunOwShell("owread", server, line.trimmed() + "/address");
    devices << match.captured(1) + " " + address.trimmed();
  }
  devices.sort();
  return devices;
}

// The same form for what the client read, in the same order.
QStringList ClientDevices(const bus::Listing& listing) {
  QStringList devices;
  for (const bus::Device& device : listing.devices) {
    QByteArray code(reinterpret_cast<const char*>(device.code.bytes.data()),
                    device.code.bytes.size());
    if (device.code.check_byte) code.append(static_cast<char>(*device.code.check_byte));
    devices << QString::fromStdString(device.origin.name) + " " + code.toHex().toUpper();
  }
  devices.sort();
  return devices;
}

QStringList Errors(const bus::Listing& listing) {
  QStringList errors;
  for (const auto& error : listing.errors) {
    errors << QString::fromStdString(error.where + ": " + error.message +
                                     (error.absent ? " (absent)" : ""));
  }
  return errors;
}

bus::ServerAddress LocalServer(quint16 port) {
  return {"127.0.0.1", port};
}

}  // namespace

class TestOwserverClient : public QObject {
  Q_OBJECT

 private slots:
  void readsWhatOwShellReads_data();
  void readsWhatOwShellReads();
  void listsSourcesInTheirOrder();
  void listsFromThreadsAtOnce();
};

void TestOwserverClient::readsWhatOwShellReads_data() {
  QTest::addColumn<QStringList>("adapters");
  // The family codes of the devices, in any order.
  QTest::addColumn<QStringList>("families");

  QTest::newRow("fake and tester adapters")
      << QStringList{"--fake=28,10,01", "--tester=3A"} << QStringList{"01", "10", "28", "3A"};
  QTest::newRow("keep-alives before every answer")
      << QStringList{"--fake=28,10,01", "--pingcrazy"} << QStringList{"01", "10", "28"};
  QTest::newRow("no persistent connections: a new one for every request")
      << QStringList{"--fake=28,10,01", "--no_persistence"} << QStringList{"01", "10", "28"};
  QTest::newRow("two buses, listed as one") << QStringList{"--fake=28,26", "--fake=3B,29,2D"}
                                            << QStringList{"26", "28", "29", "2D", "3B"};
}

void TestOwserverClient::readsWhatOwShellReads() {
  QFETCH(QStringList, adapters);
  QFETCH(QStringList, families);

  OwserverProcess owserver;
  QVERIFY2(owserver.Start(adapters), qPrintable(owserver.error()));
  const bus::Listing listing = bus::ReadOwserver(LocalServer(owserver.port()));
  const QStringList expected = OwShellDevices(owserver.address());

  QCOMPARE(Errors(listing), QStringList{});
  QCOMPARE(ClientDevices(listing), expected);
  QStringList read_families;
  for (const bus::Device& device : listing.devices) {
    QCOMPARE(device.code.Verdict(), orvik::CheckByteVerdict::kRight);
    QCOMPARE(device.origin.kind, bus::SourceKind::kOwserver);
    QCOMPARE(QString::fromStdString(device.origin.source), owserver.address());
    read_families
        << QString::number(device.code.bytes.front(), 16).rightJustified(2, '0').toUpper();
  }
  read_families.sort();
  QCOMPARE(read_families, families);
}

// A sysfs tree, the real owserver, a server that refuses and a missing tree, in one call.
void TestOwserverClient::listsSourcesInTheirOrder() {
  OwserverProcess owserver;
  QVERIFY2(owserver.Start({"--tester=3A"}), qPrintable(owserver.error()));
  const RefusingPort refusing;
  const QTemporaryDir temporary;
  const std::filesystem::path tree = temporary.path().toStdString();
  std::filesystem::create_directory(tree / "28-0000056b3c1d");
  const QByteArray id = QByteArray::fromHex("281D3C6B0500009B");
  std::ofstream(tree / "28-0000056b3c1d" / "id", std::ios::binary).write(id.constData(), id.size());
  const std::vector<bus::BusSource> sources = {LocalServer(owserver.port()), tree,
                                               LocalServer(refusing.port()), tree / "missing"};

  const std::vector<bus::Listing> listings = bus::ListDevices(sources);
  QCOMPARE(listings.size(), sources.size());
  QCOMPARE(ClientDevices(listings[0]), QStringList{"/3A.00003AC50000 3A00003AC50000AA"});
  QCOMPARE(ClientDevices(listings[1]), QStringList{"28-0000056b3c1d 281D3C6B0500009B"});
  QCOMPARE(Errors(listings[1]), QStringList{});
  QCOMPARE(Errors(listings[2]),
           QStringList{
               QString("owserver 127.0.0.1:%1: connection refused (absent)").arg(refusing.port())});
  QCOMPARE(listings[3].errors.size(), 1u);

  const bus::Listing all = bus::Merge(listings);
  QCOMPARE(all.devices.size(), 2u);
  QCOMPARE(all.devices[0].origin.kind, bus::SourceKind::kOwserver);
  QCOMPARE(all.devices[1].origin.kind, bus::SourceKind::kSysfs);
  QCOMPARE(all.errors.size(), 2u);
}

// What the window does: the listing on worker threads, two of them at the same time.
void TestOwserverClient::listsFromThreadsAtOnce() {
  OwserverProcess owserver;
  QVERIFY2(owserver.Start({"--fake=28,10,01", "--tester=3A"}), qPrintable(owserver.error()));
  const std::vector<bus::BusSource> sources = {LocalServer(owserver.port())};
  bus::Listing first, second;
  std::thread one([&] { first = bus::Merge(bus::ListDevices(sources)); });
  std::thread other([&] { second = bus::Merge(bus::ListDevices(sources)); });
  one.join();
  other.join();
  QCOMPARE(Errors(first), QStringList{});
  QCOMPARE(ClientDevices(first), OwShellDevices(owserver.address()));
  QCOMPARE(ClientDevices(second), ClientDevices(first));
}

QTEST_GUILESS_MAIN(TestOwserverClient)
#include "tst_owserver_client.moc"
