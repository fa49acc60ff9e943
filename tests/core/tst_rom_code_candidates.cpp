#include <QTest>

#include <random>
#include <string>
#include <vector>

#include <orvik/core/rom_code_candidates.h>
#include <orvik/core/rom_code_finder.h>

namespace {

std::u16string Widen(std::string_view ascii) {
  return {ascii.begin(), ascii.end()};
}

QString Describe(const orvik::FoundRomCode& found) {
  return QString("%1 check %2 verdict %3 at %4+%5%6")
      .arg(QByteArray(reinterpret_cast<const char*>(found.code.bytes.data()),
                      found.code.bytes.size())
               .toHex(' '))
      .arg(found.code.check_byte.value_or(0), 2, 16, QChar('0'))
      .arg(int(found.verdict))
      .arg(found.position)
      .arg(found.length)
      .arg(found.uncertain ? " uncertain" : "");
}

// The finder over the whole line against the finder over the line from the search start,
// its places moved back: empty when they find the same codes at the same places.
QString Disagreement(std::string_view line, const orvik::FindOptions& options = {}) {
  const std::size_t start = orvik::RomCodeSearchStart(line);
  if (start > line.size()) return "a start past the end";
  const auto whole = orvik::FindRomCodes(Widen(line), options);
  auto part = orvik::FindRomCodes(Widen(line.substr(start)), options);
  QStringList a;
  QStringList b;
  for (const auto& found : whole) a << Describe(found);
  for (auto& found : part) {
    found.position += start;
    b << Describe(found);
  }
  if (a == b) return {};
  return QString("\"%1\" from %2: whole line [%3], from the start [%4]")
      .arg(QString::fromLatin1(line.data(), qsizetype(line.size())))
      .arg(start)
      .arg(a.join("; "), b.join("; "));
}

constexpr int kWholeLength = -1;  // the start past the end: no code in the line

// Lines copied from the tools people use with 1-Wire devices, and lines without codes.
const std::vector<std::string> kLines = {
    "[    4.118123] w1_master_driver w1_bus_master1: Attaching one wire slave 28.02161f7444ee "
    "crc 9b",
    "[  123.456000] w1_master_driver w1_bus_master1: Attaching one wire slave 28.2e2bb8569d80 "
    "crc 39",
    "w1_master_driver w1_bus_master1: Family 43 for 43.000000478756.e0 is not registered.",
    "/sys/bus/w1/devices/28-00000478d75e/w1_slave",
    "28.E33966040000",
    "10.67C6697351FF.8D",
    "/uncached/bus.0/28.E33966040000/temperature",
    R"({"sensor": "28.E33966040000", "temp": 21.5})",
    "deviceId=28.FF6A8D741604",
    "ROM #0 : 28ECEDC7050000F6",
    "28ECEDC7050000F6 : DS18B20 Temperature Sensor",
    "ROM = 28 9 8A B4 6 0 0 B0",
    "Rom Data: 14 75 3A 07 09 00 00 4D",
    "  address: 0x1C0000031EDD2A28",
    "DeviceAddress t = { 0x28, 0x9D, 0xB6, 0xAB, 0x05, 0x00, 0x00, 0x3E };",
    "bytearray(b'(\\x82\\x9b\\x94\\x05\\x00\\x00\\x87')",
    "['0x28', '0xaa', '0x6c', '0xb9', '0x1a', '0x19', '0x1', '0xb1']",
    "[40, 250, 108, 185, 26, 25, 1, 177]",
    R"({"DS18B20":{"Id":"011543E249BA","Temperature":21.5}})",
    "add of 28 1D 3C 6B 05 00 00 9B be DS18B20 crc Data",
    "one 28 1D 3C, then 6B 05 00 00 9B",
    "[   12.000001] usb 1-1: new high-speed USB device number 2 using xhci_hcd",
    "Searching the 1-Wire LAN",
    "00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff",
    "de:ad:be:ef:00:11",
    "",
};

}  // namespace

class TestRomCodeCandidates : public QObject {
  Q_OBJECT

 private slots:
  void realLinesFindTheSameFromTheStart();
  void lineWithoutCandidatesIsPassedOver_data();
  void lineWithoutCandidatesIsPassedOver();
  void randomLinesFindTheSameFromTheStart();
};

void TestRomCodeCandidates::realLinesFindTheSameFromTheStart() {
  orvik::FindOptions family;
  family.family = 0x28;
  for (const std::string& line : kLines) {
    QCOMPARE(Disagreement(line), QString());
    QCOMPARE(Disagreement(line, family), QString());
  }
}

void TestRomCodeCandidates::lineWithoutCandidatesIsPassedOver_data() {
  QTest::addColumn<QByteArray>("line");
  QTest::addColumn<int>("start");
  const QByteArray kernel =
      "[  123.456000] w1_master_driver w1_bus_master1: Attaching one wire slave 28.2e2bb8569d80 "
      "crc 39";
  QTest::newRow("kernel attach line: from a few words before the code")
      << kernel << int(kernel.indexOf("one wire"));
  QTest::newRow("a log line without a code: passed over")
      << QByteArray("[   12.000001] usb 1-1: new high-speed USB device number 2 using xhci_hcd")
      << kWholeLength;
  QTest::newRow("a code at the start") << QByteArray("28 1D 3C 6B 05 00 00 9B is mine") << 0;
  QTest::newRow("a bytes literal: the whole line") << QByteArray("x = 1; y = b'abc'") << 0;
  QTest::newRow("anything but ASCII: the whole line")
      << QByteArray("t\xC3\xA9l\xC3\xA9phone 12") << 0;
}

void TestRomCodeCandidates::lineWithoutCandidatesIsPassedOver() {
  QFETCH(QByteArray, line);
  QFETCH(int, start);
  QCOMPARE(orvik::RomCodeSearchStart({line.constData(), std::size_t(line.size())}),
           std::size_t(start == kWholeLength ? line.size() : start));
}

// Seeded: words of logs, hex-looking English words, numbers and marks around codes in the
// notations of the real lines, cut from them at random places.
void TestRomCodeCandidates::randomLinesFindTheSameFromTheStart() {
  const std::vector<std::string> words = {"the",
                                          "add",
                                          "be",
                                          "of",
                                          "crc",
                                          "Data",
                                          "slave",
                                          "DS18B20",
                                          "12",
                                          "4.118123",
                                          "0x",
                                          "[",
                                          "]",
                                          "(",
                                          ")",
                                          "{",
                                          "}",
                                          "'",
                                          "\"",
                                          ":",
                                          "=",
                                          ",",
                                          ";",
                                          "/",
                                          "-",
                                          ".",
                                          "#",
                                          "28",
                                          "1D",
                                          "ff",
                                          "0x5",
                                          "9",
                                          "250",
                                          "cafe",
                                          "b",
                                          "e0",
                                          "beef",
                                          "  ",
                                          "\t",
                                          "Id",
                                          "w1_bus_master1"};
  std::mt19937 random(20261222);
  const auto pick = [&](std::size_t n) {
    return static_cast<std::size_t>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random));
  };
  constexpr int kLinesToTry = 3000;
  for (int n = 0; n < kLinesToTry; ++n) {
    std::string line;
    const std::size_t count = pick(14);
    for (std::size_t k = 0; k < count; ++k) {
      line += words[pick(words.size())];
      if (pick(2) == 0) line += ' ';
    }
    const std::string& code = kLines[pick(kLines.size())];
    if (pick(2) == 0) {
      line += code;
    } else {
      const std::size_t from = pick(code.size() + 1);
      line += code.substr(from, pick(code.size() - from + 1));
    }
    for (std::size_t k = 0; k < count; ++k) line += ' ' + words[pick(words.size())];
    QCOMPARE(Disagreement(line), QString());
  }
}

QTEST_GUILESS_MAIN(TestRomCodeCandidates)
#include "tst_rom_code_candidates.moc"
