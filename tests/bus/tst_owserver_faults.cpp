#include <QMap>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <variant>

#include <orvik/bus/owserver_client.h>
#include <orvik/core/rom_crc.h>
#include "bounded_read.h"
#include "faulty_server.h"

namespace bus = orvik::bus;
using namespace std::chrono_literals;
using Handler = FaultyServer::Handler;

Q_DECLARE_METATYPE(Handler)

namespace {

constexpr qint32 kDirall = 7;
constexpr qint32 kPersistent = 0x04;
constexpr qint32 kNoSuchPath = -1;
constexpr qint32 kNoEntry = -2;  // -ENOENT
constexpr qint32 kLargestAnswer = 1 << 20;
const QString kLargestAnswerText = "1 MiB allowed (room for 40000 devices)";
// What a reader may take beyond its own limit before the row fails, on a loaded machine.
constexpr std::chrono::milliseconds kDeadlineMargin{2000};
constexpr int kKeepAliveEveryMs = 50;

// Two devices as the real owserver's fake adapters give them.
const QByteArray kListing = "/uncached/28.67C6697351FF,/uncached/3A.00003AC50000,/uncached/bus.0";
const QByteArray kRead18b20 = "/uncached/28.67C6697351FF/address";
const QByteArray kRead2413 = "/uncached/3A.00003AC50000/address";
const QByteArray kAddress18b20 = "2867C6697351FF68";
const QByteArray kAddress2413 = "3A00003AC50000AA";
const QString kDevice18b20 = "2867C6697351FF68 right /28.67C6697351FF";
const QString kDevice2413 = "3A00003AC50000AA right /3A.00003AC50000";

QByteArray Read(const QByteArray& address, qint32 flags = kPersistent) {
  return OwAnswer(static_cast<qint32>(address.size()), address, flags);
}

// The answer owserver gives: the listing for the directory, a read for each property (a
// path it does not know is error -1).
QByteArray OwserverAnswer(const OwRequest& request, const QByteArray& listing,
                          const QMap<QByteArray, QByteArray>& reads, qint32 flags) {
  if (request.type == kDirall) return OwAnswer(0, listing + '\0', flags);
  return reads.value(request.path, OwAnswer(kNoSuchPath, {}, flags));
}

// Answers as owserver does, with BEFORE ahead of every answer.
Handler Owserver(const QByteArray& listing, const QMap<QByteArray, QByteArray>& reads,
                 const QByteArray& before = {}, qint32 flags = kPersistent) {
  return [=](FaultyPeer& peer) {
    while (const auto request = peer.ReadRequest()) {
      peer.Send(before + OwserverAnswer(*request, listing, reads, flags));
      if ((flags & kPersistent) == 0) return;
    }
  };
}

const QMap<QByteArray, QByteArray> kBothReads = {{kRead18b20, Read(kAddress18b20)},
                                                 {kRead2413, Read(kAddress2413)}};

// Says it keeps each connection, yet closes it after one answer; a connection after the
// first ANSWERING ones it closes without an answer.
Handler ClosesKeptConnections(int answering) {
  auto connections = std::make_shared<std::atomic<int>>(0);
  return [=](FaultyPeer& peer) {
    const auto request = peer.ReadRequest();
    if (!request || ++*connections > answering) return;
    peer.Send(OwserverAnswer(*request, kListing, kBothReads, kPersistent));
  };
}

// A bus of COUNT DS18B20s, 28.000000000001 on, and the device lines they give.
struct LargeBus {
  QByteArray listing;
  QMap<QByteArray, QByteArray> reads;
  QStringList devices;
};
LargeBus MakeLargeBus(int count) {
  LargeBus bus;
  for (int i = 1; i <= count; ++i) {
    const QByteArray name = "28." + QByteArray::number(i, 16).toUpper().rightJustified(12, '0');
    std::array<std::uint8_t, orvik::kRomCodeDataBytes> data{};
    const QByteArray bytes = QByteArray::fromHex(name.mid(0, 2) + name.mid(3));
    std::copy(bytes.begin(), bytes.end(), data.begin());
    const QByteArray address =
        bytes.toHex().toUpper() +
        QByteArray(1, static_cast<char>(orvik::ComputeRomCrc(data))).toHex().toUpper();
    bus.listing += (i > 1 ? ",/uncached/" : "/uncached/") + name;
    bus.reads.insert("/uncached/" + name + "/address", Read(address));
    bus.devices << QString("%1 right /%2").arg(address, name);
  }
  return bus;
}

// Reads the request, then sends BYTES and keeps the connection open, or closes it.
Handler AnswerOnce(const QByteArray& bytes, bool hold) {
  return [=](FaultyPeer& peer) {
    if (!peer.ReadRequest()) return;
    peer.Send(bytes);
    if (hold) peer.Hold();
  };
}

// A listing of exactly LENGTH bytes, its NUL included, whose first entry is the 18B20.
QByteArray PaddedListing(qint32 length) {
  QByteArray listing = "/uncached/28.67C6697351FF,/uncached/";
  listing += QByteArray(length - listing.size() - 1, 'x');
  return listing;
}

QString Show(const bus::Device& device) {
  QByteArray code(reinterpret_cast<const char*>(device.code.bytes.data()),
                  device.code.bytes.size());
  code.append(static_cast<char>(device.code.check_byte.value_or(0)));
  const char* verdict[] = {"absent", "right", "wrong"};
  return QString("%1 %2 %3")
      .arg(QString::fromLatin1(code.toHex().toUpper()),
           verdict[static_cast<int>(device.code.Verdict())],
           QString::fromStdString(device.origin.name));
}

}  // namespace

class TestOwserverFaults : public QObject {
  Q_OBJECT

 private slots:
  void endsInAnswerOrError_data();
  void endsInAnswerOrError();
  void triesEachAddressOfTheHost();
  void talksIPv6();
  void namesAnUnknownHost_data();
  void namesAnUnknownHost();
};

void TestOwserverFaults::endsInAnswerOrError_data() {
  QTest::addColumn<Handler>("handler");  // none: a port that refuses
  QTest::addColumn<int>("stepMs");
  QTest::addColumn<int>("totalMs");
  QTest::addColumn<QStringList>("devices");
  // SERVER stands for 127.0.0.1:PORT.
  QTest::addColumn<QStringList>("errors");
  constexpr int kStep = 2000;
  constexpr int kShortStep = 200;
  constexpr int kTotal = 10000;

  QTest::newRow("well-formed answers") << Owserver(kListing, kBothReads) << kStep << kTotal
                                       << QStringList{kDevice18b20, kDevice2413} << QStringList{};
  QTest::newRow("keep-alives before every answer")
      << Owserver(kListing, kBothReads, OwKeepAlive() + OwKeepAlive() + OwKeepAlive()) << kStep
      << kTotal << QStringList{kDevice18b20, kDevice2413} << QStringList{};
  QTest::newRow("no persistent connection: a new one for every request")
      << Owserver(kListing,
                  {{kRead18b20, Read(kAddress18b20, 0)}, {kRead2413, Read(kAddress2413, 0)}}, {}, 0)
      << kStep << kTotal << QStringList{kDevice18b20, kDevice2413} << QStringList{};
  QTest::newRow("a wrong check byte in an address is a device, not an error")
      << Owserver(kListing,
                  {{kRead18b20, Read("2867C6697351FF69")}, {kRead2413, Read(kAddress2413)}})
      << kStep << kTotal << QStringList{"2867C6697351FF69 wrong /28.67C6697351FF", kDevice2413}
      << QStringList{};
  QTest::newRow("an address that cannot be read; the other device still is")
      << Owserver(kListing, {{kRead2413, Read(kAddress2413)}}) << kStep << kTotal
      << QStringList{kDevice2413}
      << QStringList{"owserver SERVER /28.67C6697351FF: reading address: error -1 (no such path)"};
  QTest::newRow("an address that is no hex digits")
      << Owserver(kListing,
                  {{kRead18b20, Read("2867C6697351FG68")}, {kRead2413, Read(kAddress2413)}})
      << kStep << kTotal << QStringList{kDevice2413}
      << QStringList{
             "owserver SERVER /28.67C6697351FF: address \"2867C6697351FG68\" is no 16 hex "
             "digits"};
  QTest::newRow("an address of another code than the name")
      << Owserver(kListing, {{kRead18b20, Read(kAddress2413)}, {kRead2413, Read(kAddress2413)}})
      << kStep << kTotal << QStringList{kDevice2413}
      << QStringList{
             "owserver SERVER /28.67C6697351FF: address 3A00003AC50000AA is another code "
             "than the name's 28 67 C6 69 73 51 FF"};
  QTest::newRow("an empty listing: no devices, and no error")
      << Owserver({}, {}) << kStep << kTotal << QStringList{} << QStringList{};
  QTest::newRow("a listing of the largest answer allowed")
      << Owserver(PaddedListing(kLargestAnswer), kBothReads) << kStep << kTotal
      << QStringList{kDevice18b20} << QStringList{};
  const LargeBus large = MakeLargeBus(10'000);
  QTest::newRow("a bus of ten thousand devices")
      << Owserver(large.listing, large.reads) << kStep << kTotal << large.devices << QStringList{};
  QTest::newRow("a kept connection that the server closed: asked again on a new one")
      << ClosesKeptConnections(100) << kStep << kTotal << QStringList{kDevice18b20, kDevice2413}
      << QStringList{};

  QTest::newRow("refuses the connection")
      << Handler() << kStep << kTotal << QStringList{}
      << QStringList{"owserver SERVER: connection refused (absent)"};
  QTest::newRow("accepts and never answers")
      << Handler([](FaultyPeer& peer) { peer.Hold(); }) << kShortStep << kTotal << QStringList{}
      << QStringList{"owserver SERVER: no answer within 200 ms"};
  QTest::newRow("lists, then never answers a read")
      << Handler([](FaultyPeer& peer) {
           if (peer.ReadRequest()) peer.Send(OwAnswer(0, kListing + '\0', kPersistent));
           peer.Hold();
         })
      << kShortStep << kTotal << QStringList{}
      << QStringList{"owserver SERVER: no answer within 200 ms"};
  QTest::newRow("keep-alives without end run into the deadline") << Handler([](FaultyPeer& peer) {
    if (!peer.ReadRequest()) return;
    do peer.Send(OwKeepAlive());
    while (peer.Sleep(kKeepAliveEveryMs));
  }) << 300 << 1000 << QStringList{} << QStringList{"owserver SERVER: not done within 1 s"};
  QTest::newRow("closes before answering")
      << AnswerOnce({}, false) << kStep << kTotal << QStringList{}
      << QStringList{"owserver SERVER: closed the connection without an answer"};
  QTest::newRow("closes a kept connection, and the new one too, before answering")
      << ClosesKeptConnections(1) << kStep << kTotal << QStringList{}
      << QStringList{"owserver SERVER: closed the connection without an answer"};
  QTest::newRow("closes in the middle of the header")
      << AnswerOnce(OwAnswer(0, kListing, kPersistent).left(10), false) << kStep << kTotal
      << QStringList{}
      << QStringList{"owserver SERVER: closed the connection in the middle of an answer"};
  QTest::newRow("closes in the middle of the payload")
      << AnswerOnce(OwAnswer(0, kListing, kPersistent).left(30), false) << kStep << kTotal
      << QStringList{}
      << QStringList{"owserver SERVER: closed the connection in the middle of an answer"};
  QTest::newRow("one byte more than the largest answer allowed")
      << AnswerOnce(OwAnswer(0, {}, kPersistent, kLargestAnswer + 1), true) << kStep << kTotal
      << QStringList{}
      << QStringList{"owserver SERVER: announced an answer of 1048577 bytes, more than the " +
                     kLargestAnswerText + ": no owserver protocol"};
  QTest::newRow("a length of 2 GiB, never allocated")
      << AnswerOnce(OwAnswer(0, {}, kPersistent, 0x7FFFFFFF), true) << kStep << kTotal
      << QStringList{}
      << QStringList{"owserver SERVER: announced an answer of 2147483647 bytes, more than the " +
                     kLargestAnswerText + ": no owserver protocol"};
  QTest::newRow("an SSH server's greeting")
      << Handler([](FaultyPeer& peer) {
           peer.Send("SSH-2.0-OpenSSH_9.2p1 Debian-2+deb12u3\r\n");
           peer.Hold();
         })
      << kStep << kTotal << QStringList{}
      << QStringList{"owserver SERVER: announced an answer of 841887789 bytes, more than the " +
                     kLargestAnswerText + ": no owserver protocol"};
  QTest::newRow("a negative length that is no keep-alive")
      << AnswerOnce(OwAnswer(0, {}, kPersistent, -2), true) << kStep << kTotal << QStringList{}
      << QStringList{"owserver SERVER: answered a payload length of -2: no owserver protocol"};
  QTest::newRow("a listing that is no text")
      << AnswerOnce(OwAnswer(0, QByteArray("/uncached/\x01\x80", 12), kPersistent), true) << kStep
      << kTotal << QStringList{}
      << QStringList{"owserver SERVER: answered the listing with bytes that are no text"};
  QTest::newRow("an error for the listing")
      << AnswerOnce(OwAnswer(kNoEntry, {}, kPersistent), true) << kStep << kTotal << QStringList{}
      << QStringList{"owserver SERVER: listing /uncached: error -2 (no such file or directory)"};
}

void TestOwserverFaults::endsInAnswerOrError() {
  QFETCH(Handler, handler);
  QFETCH(int, stepMs);
  QFETCH(int, totalMs);
  QFETCH(QStringList, devices);
  QFETCH(QStringList, errors);

  std::unique_ptr<FaultyServer> server;
  std::unique_ptr<RefusingPort> refusing;
  std::uint16_t port = 0;
  if (handler) {
    server = std::make_unique<FaultyServer>(handler);
    port = server->port();
  } else {
    refusing = std::make_unique<RefusingPort>();
    port = refusing->port();
  }
  const bus::ReadLimits limits{std::chrono::milliseconds(stepMs),
                               std::chrono::milliseconds(totalMs)};
  const auto read = ReadWithin(limits.total + kDeadlineMargin, [port, limits] {
    return bus::ReadOwserver({"127.0.0.1", port}, limits);
  });
  QVERIFY2(read, "still reading at the test's deadline");
  const bus::Listing& listing = *read;

  QStringList read_devices, read_errors;
  for (const auto& device : listing.devices) read_devices << Show(device);
  for (const auto& error : listing.errors) {
    read_errors << QString::fromStdString(error.where + ": " + error.message +
                                          (error.absent ? " (absent)" : ""))
                       .replace(QString("127.0.0.1:%1").arg(port), "SERVER");
  }
  QCOMPARE(read_devices, devices);
  QCOMPARE(read_errors, errors);
}

// localhost may stand for ::1 as well as 127.0.0.1, where the server listens: an address
// that refuses leads on to the next.
void TestOwserverFaults::triesEachAddressOfTheHost() {
  const FaultyServer server(Owserver(kListing, kBothReads));
  const bus::Listing listing = bus::ReadOwserver({"localhost", server.port()});
  QVERIFY(listing.errors.empty());
  QCOMPARE(listing.devices.size(), 2u);
  QCOMPARE(listing.devices[0].origin.source, "localhost:" + std::to_string(server.port()));
}

void TestOwserverFaults::talksIPv6() {
  const FaultyServer server(Owserver(kListing, kBothReads), Loopback::kIPv6);
  if (server.port() == 0) QSKIP("this machine has no IPv6 loopback");
  const auto address = bus::ParseServerAddress("[::1]:" + std::to_string(server.port()));
  const bus::Listing listing = bus::ReadOwserver(std::get<bus::ServerAddress>(address));
  QVERIFY(listing.errors.empty());
  QCOMPARE(listing.devices.size(), 2u);
  QCOMPARE(bus::Describe(listing.devices[0].origin),
           "owserver [::1]:" + std::to_string(server.port()) + " /28.67C6697351FF");
}

// Names under .invalid never resolve (RFC 6761), so the client answers them without the
// machine's resolver, which could hang or, behind a search domain, find an address: the
// test holds wherever it runs. Short limits make a lookup that slips back in end soon.
void TestOwserverFaults::namesAnUnknownHost_data() {
  QTest::addColumn<QString>("host");
  QTest::newRow("a name under .invalid") << "no-such-host.invalid";
  QTest::newRow("in capitals, with the root's dot") << "PI.INVALID.";
  QTest::newRow(".invalid itself") << "invalid";
}

void TestOwserverFaults::namesAnUnknownHost() {
  QFETCH(QString, host);
  const bus::Listing listing =
      bus::ReadOwserver({host.toStdString(), bus::kDefaultOwserverPort}, {500ms, 2000ms});
  QVERIFY(listing.devices.empty());
  QCOMPARE(listing.errors.size(), 1u);
  const QString error =
      QString::fromStdString(listing.errors[0].where + ": " + listing.errors[0].message);
  QCOMPARE(error,
           QStringLiteral("owserver %1:4304: cannot find %1: name or service not known").arg(host));
  QVERIFY(!listing.errors[0].absent);
}

QTEST_GUILESS_MAIN(TestOwserverFaults)
#include "tst_owserver_faults.moc"
