#include <QTest>

#include <orvik/bus/server_address.h>

class TestServerAddress : public QObject {
  Q_OBJECT

 private slots:
  void parses_data();
  void parses();
};

void TestServerAddress::parses_data() {
  QTest::addColumn<QString>("text");
  // HOST:PORT as Text() writes it, or the error.
  QTest::addColumn<QString>("address");

  QTest::newRow("nothing: owserver's default") << ""
                                               << "localhost:4304";
  QTest::newRow("host alone") << "pi.local"
                              << "pi.local:4304";
  QTest::newRow("host and port") << "192.168.1.5:4305"
                                 << "192.168.1.5:4305";
  QTest::newRow("a port alone, as owserver's clients take it") << "4305"
                                                               << "localhost:4305";
  QTest::newRow("empty host") << ":4305"
                              << "localhost:4305";
  QTest::newRow("IPv6 in brackets with a port") << "[::1]:4305"
                                                << "[::1]:4305";
  QTest::newRow("IPv6 in brackets alone") << "[fe80::1%eth0]"
                                          << "[fe80::1%eth0]:4304";
  QTest::newRow("IPv6 without brackets has no port") << "::1"
                                                     << "[::1]:4304";
  QTest::newRow("the highest port") << "host:65535"
                                    << "host:65535";

  QTest::newRow("port 0") << "host:0"
                          << "error: port \"0\" is no number from 1 to 65535";
  QTest::newRow("port too high") << "host:65536"
                                 << "error: port \"65536\" is no number from 1 to 65535";
  QTest::newRow("port of many digits")
      << "host:99999999999999999999"
      << "error: port \"99999999999999999999\" is no number from 1 to 65535";
  QTest::newRow("port with a sign") << "host:+80"
                                    << "error: port \"+80\" is no number from 1 to 65535";
  QTest::newRow("a colon without port") << "host:"
                                        << "error: no port after ':'";
  QTest::newRow("unclosed bracket") << "[::1:4304"
                                    << "error: no ']' after the IPv6 address";
  QTest::newRow("empty brackets") << "[]:4304"
                                  << "error: no IPv6 address in the brackets";
  QTest::newRow("text after the brackets")
      << "[::1]4304"
      << "error: expected :PORT after the IPv6 address, not \"4304\"";
  QTest::newRow("a colon and nothing after the brackets")
      << "[::1]:"
      << "error: expected :PORT after the IPv6 address, not \":\"";
}

void TestServerAddress::parses() {
  QFETCH(QString, text);
  QFETCH(QString, address);

  const auto parsed = orvik::bus::ParseServerAddress(text.toStdString());
  if (const auto* error = std::get_if<orvik::bus::AddressError>(&parsed)) {
    QCOMPARE("error: " + QString::fromStdString(error->message), address);
  } else {
    QCOMPARE(QString::fromStdString(std::get<orvik::bus::ServerAddress>(parsed).Text()), address);
  }
}

QTEST_GUILESS_MAIN(TestServerAddress)
#include "tst_server_address.moc"
