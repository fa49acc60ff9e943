#include <QTest>

#include <cstdint>
#include <cstring>
#include <random>
#include <span>
#include <vector>

#include <orvik/core/rom_crc.h>

using Bytes = std::vector<std::uint8_t>;
Q_DECLARE_METATYPE(Bytes)

namespace {

Bytes RandomBytes(std::mt19937& random, std::size_t count) {
  std::uniform_int_distribution<int> byte(0, 255);
  Bytes bytes(count);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
  return bytes;
}

Bytes Ascii(const char* text) {
  return Bytes(text, text + std::strlen(text));
}

}  // namespace

class TestRomCrc : public QObject {
  Q_OBJECT

 private slots:
  void knownValues_data();
  void knownValues();
  void appendingTheCrcLeavesZero();
  void everySingleBitFlipChangesTheCrc();
  void fastFormMatchesBitwiseForm();
  void reverseBits_data();
  void reverseBits();
  void reverseBitsMirrorsEveryBit();
};

void TestRomCrc::knownValues_data() {
  QTest::addColumn<Bytes>("bytes");
  QTest::addColumn<int>("crc");
  QTest::newRow("check value of \"123456789\"") << Ascii("123456789") << 0xA1;
  QTest::newRow("\"abc\"") << Ascii("abc") << 0x42;
  QTest::newRow("ROM 02 1C B8 01 00 00 00") << Bytes{0x02, 0x1C, 0xB8, 0x01, 0, 0, 0} << 0xA2;
  QTest::newRow("ROM 28 1D 3C 6B 05 00 00") << Bytes{0x28, 0x1D, 0x3C, 0x6B, 0x05, 0, 0} << 0x9B;
  QTest::newRow("ROM 01 00 00 00 00 00 00") << Bytes{0x01, 0, 0, 0, 0, 0, 0} << 0x3D;
  QTest::newRow("seven FF") << Bytes(7, 0xFF) << 0x14;
  QTest::newRow("result below 16: 0A") << Bytes{0x01, 0x01, 0, 0, 0, 0, 0} << 0x0A;
  QTest::newRow("result below 16: 02") << Bytes{0x01, 0x4D, 0, 0, 0, 0, 0} << 0x02;
  QTest::newRow("result zero from nonzero bytes") << Bytes{0x01, 0x5E, 0, 0, 0, 0, 0} << 0x00;
  QTest::newRow("seven zero bytes") << Bytes(7, 0) << 0x00;
  QTest::newRow("no bytes") << Bytes{} << 0x00;
  QTest::newRow("check value twice, over a slice of eight") << Ascii("123456789123456789") << 0xC5;
}

void TestRomCrc::knownValues() {
  QFETCH(Bytes, bytes);
  QFETCH(int, crc);
  QCOMPARE(orvik::ComputeRomCrc(bytes), crc);
  QCOMPARE(orvik::ComputeRomCrcBitwise(bytes), crc);
}

void TestRomCrc::appendingTheCrcLeavesZero() {
  std::mt19937 random(1);
  for (std::size_t length = 0; length <= 40; ++length) {
    Bytes bytes = RandomBytes(random, length);
    bytes.push_back(orvik::ComputeRomCrc(bytes));
    QVERIFY2(orvik::ComputeRomCrc(bytes) == 0, qPrintable(QString("length %1").arg(length)));
  }
}

void TestRomCrc::everySingleBitFlipChangesTheCrc() {
  std::mt19937 random(2);
  for (std::size_t length : {1, 7, 8, 9, 31}) {
    Bytes bytes = RandomBytes(random, length);
    const std::uint8_t crc = orvik::ComputeRomCrc(bytes);
    for (std::size_t bit = 0; bit < length * 8; ++bit) {
      bytes[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
      QVERIFY2(orvik::ComputeRomCrc(bytes) != crc,
               qPrintable(QString("length %1, bit %2").arg(length).arg(bit)));
      bytes[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
    }
  }
}

// Every length up to a few slices and a few long buffers, from every offset within
// eight bytes, so that unaligned starts and every tail length are covered.
void TestRomCrc::fastFormMatchesBitwiseForm() {
  std::mt19937 random(3);
  const Bytes buffer = RandomBytes(random, 5000);
  const std::span<const std::uint8_t> all(buffer);
  for (std::size_t offset = 0; offset < 8; ++offset) {
    for (std::size_t length : {0,  1,  2,  3,  4,  5,  6,  7,   8,   9,   10,   15,   16,
                               17, 23, 24, 25, 63, 64, 65, 255, 256, 257, 1000, 4096, 4999 - 7}) {
      const auto bytes = all.subspan(offset, length);
      QVERIFY2(orvik::ComputeRomCrc(bytes) == orvik::ComputeRomCrcBitwise(bytes),
               qPrintable(QString("offset %1, length %2").arg(offset).arg(length)));
    }
  }
}

void TestRomCrc::reverseBits_data() {
  QTest::addColumn<int>("in");
  QTest::addColumn<int>("out");
  QTest::newRow("01") << 0x01 << 0x80;
  QTest::newRow("80") << 0x80 << 0x01;
  QTest::newRow("polynomial 31") << 0x31 << 0x8C;
  QTest::newRow("0F") << 0x0F << 0xF0;
  QTest::newRow("55") << 0x55 << 0xAA;
  QTest::newRow("00") << 0x00 << 0x00;
  QTest::newRow("FF") << 0xFF << 0xFF;
}

void TestRomCrc::reverseBits() {
  QFETCH(int, in);
  QFETCH(int, out);
  QCOMPARE(orvik::ReverseBits(static_cast<std::uint8_t>(in)), out);
}

void TestRomCrc::reverseBitsMirrorsEveryBit() {
  for (unsigned value = 0; value < 256; ++value) {
    const unsigned reversed = orvik::ReverseBits(static_cast<std::uint8_t>(value));
    for (unsigned bit = 0; bit < 8; ++bit) {
      QCOMPARE((reversed >> (7 - bit)) & 1u, (value >> bit) & 1u);
    }
  }
}

QTEST_GUILESS_MAIN(TestRomCrc)
#include "tst_rom_crc.moc"
