#include <QTest>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>

#include <orvik/core/plain_rom_code.h>
#include <orvik/core/rom_code_finder.h>
#include <orvik/core/rom_crc.h>

namespace {

std::u16string Widen(std::string_view ascii) {
  return {ascii.begin(), ascii.end()};
}

QString Describe(const orvik::FoundRomCode& found) {
  QString text =
      QByteArray(reinterpret_cast<const char*>(found.code.bytes.data()), found.code.bytes.size())
          .toHex(' ');
  if (found.code.check_byte) text += QString(" check %1").arg(*found.code.check_byte, 2, 16);
  return text + QString(" verdict %1 notation %2%3%4")
                    .arg(int(found.verdict))
                    .arg(int(found.code.notation))
                    .arg(found.code.reversed ? " reversed" : "")
                    .arg(found.uncertain ? " uncertain" : "");
}

// The text, what the plain reader read and what the full reader reads of it; empty when the
// plain reader leaves the text alone or they agree on everything that romcrc shows.
QString Disagreement(std::string_view text) {
  const auto plain = orvik::ReadPlainRomCode(text);
  if (!plain) return {};
  const auto full = orvik::ReadOneRomCode(Widen(text));
  const auto* code = std::get_if<orvik::FoundRomCode>(&full);
  const QString quoted = '"' + QString::fromLatin1(text.data(), qsizetype(text.size())) + "\": ";
  if (!code) return quoted + "only the plain reader reads it: " + Describe(*plain);
  const bool same =
      plain->code.bytes == code->code.bytes && plain->code.check_byte == code->code.check_byte &&
      plain->code.reversed == code->code.reversed && plain->code.notation == code->code.notation &&
      plain->verdict == code->verdict && plain->uncertain == code->uncertain &&
      plain->other_reading.has_value() == code->other_reading.has_value();
  return same ? QString() : quoted + "plain " + Describe(*plain) + ", full " + Describe(*code);
}

constexpr char kSeparators[] = " :.,-";

}  // namespace

class TestPlainRomCode : public QObject {
  Q_OBJECT

 private slots:
  void readsAsTheFullReader_data();
  void readsAsTheFullReader();
  void manyCodesAndTheirTyposReadAsTheFullReader();
};

void TestPlainRomCode::readsAsTheFullReader_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<bool>("plain");  // the plain reader takes it; else it leaves it alone

  QTest::newRow("right check byte") << QByteArray("28 1D 3C 6B 05 00 00 9B") << true;
  QTest::newRow("wrong check byte") << QByteArray("28 1D 3C 6B 05 00 00 9C") << true;
  QTest::newRow("backwards") << QByteArray("9B 00 00 05 6B 3C 1D 28") << true;
  QTest::newRow("wrong either way round") << QByteArray("28 44 20 82 3C FD E6 D1") << true;
  QTest::newRow("seven bytes, lower case") << QByteArray("28 1d 3c 6b 05 00 00") << true;
  QTest::newRow("colons") << QByteArray("28:1D:3C:6B:05:00:00:9B") << true;
  QTest::newRow("dots") << QByteArray("28.1D.3C.6B.05.00.00") << true;
  QTest::newRow("hyphens") << QByteArray("28-1D-3C-6B-05-00-00-9B") << true;
  QTest::newRow("commas") << QByteArray("28,1D,3C,6B,05,00,00,9B") << true;
  QTest::newRow("16 digits in a row") << QByteArray("281D3C6B0500009B") << true;
  QTest::newRow("14 digits, blanks around") << QByteArray(" \t281d3c6b050000  ") << true;

  QTest::newRow("blanks up to the length limit") << QByteArray(186, ' ') + "281d3c6b050000" << true;

  QTest::newRow("blanks beyond the length limit")
      << QByteArray(187, ' ') + "281d3c6b050000" << false;
  QTest::newRow("one-digit bytes") << QByteArray("28 1D 3C 6B 5 0 0") << false;
  QTest::newRow("two blanks between bytes") << QByteArray("28  1D 3C 6B 05 00 00") << false;
  QTest::newRow("separators mixed") << QByteArray("28:1D 3C 6B 05 00 00") << false;
  QTest::newRow("blanks around the marks") << QByteArray("28, 1D, 3C, 6B, 05, 00, 00") << false;
  QTest::newRow("a sysfs name") << QByteArray("28-0000056b3c1d") << false;
  QTest::newRow("0x") << QByteArray("0x9b0000056b3c1d28") << false;
  QTest::newRow("a C array") << QByteArray("{0x28,0x1D,0x3C,0x6B,0x5,0x0,0x0}") << false;
  QTest::newRow("six bytes") << QByteArray("28 1D 3C 6B 05 00") << false;
  QTest::newRow("nine bytes") << QByteArray("28 1D 3C 6B 05 00 00 9B 00") << false;
  QTest::newRow("15 digits") << QByteArray("281D3C6B0500009") << false;
  QTest::newRow("a stray letter") << QByteArray("28 1D 3C 6B 05 00 00 9G") << false;
  QTest::newRow("a separator at the end") << QByteArray("28 1D 3C 6B 05 00 00 9B:") << false;
  QTest::newRow("a word after it") << QByteArray("28 1D 3C 6B 05 00 00 9B DS18B20") << false;
  QTest::newRow("a CR at the end") << QByteArray("281D3C6B0500009B\r") << false;
  QTest::newRow("nothing") << QByteArray("") << false;
  QTest::newRow("blanks") << QByteArray("  \t ") << false;
}

void TestPlainRomCode::readsAsTheFullReader() {
  QFETCH(QByteArray, text);
  QFETCH(bool, plain);
  const std::string_view view(text.constData(), static_cast<std::size_t>(text.size()));
  QCOMPARE(orvik::ReadPlainRomCode(view).has_value(), plain);
  QCOMPARE(Disagreement(view), QString());
}

// Seeded: codes in every plain notation with right, wrong and backwards check bytes, then
// each with one character replaced by any ASCII character. Whatever the plain reader takes,
// the full reader reads the same way.
void TestPlainRomCode::manyCodesAndTheirTyposReadAsTheFullReader() {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> ascii(0, 127);
  constexpr int kCodes = 4000;
  int plain = 0;
  for (int n = 0; n < kCodes; ++n) {
    std::array<std::uint8_t, orvik::kRomCodeBytes> bytes{};
    for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
    const int kind = n % 4;  // 7 bytes, right, wrong, backwards
    if (kind == 1 || kind == 3) bytes[7] = orvik::ComputeRomCrc(std::span(bytes).first(7));
    if (kind == 3) std::reverse(bytes.begin(), bytes.end());
    const std::size_t count = kind == 0 ? 7 : 8;
    const char separator = n % 7 == 6 ? '\0' : kSeparators[n % 5];
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0 && separator) text += separator;
      text += QByteArray(1, char(bytes[i])).toHex().toStdString();
      if (n % 2) text.back() = char(std::toupper(text.back()));
    }
    QVERIFY2(orvik::ReadPlainRomCode(text).has_value(), text.c_str());
    QCOMPARE(Disagreement(text), QString());
    std::string typo = text;
    typo[static_cast<std::size_t>(byte(random)) % typo.size()] = char(ascii(random));
    plain += orvik::ReadPlainRomCode(typo).has_value();
    QCOMPARE(Disagreement(typo), QString());
  }
  QVERIFY(plain > 0);  // some typos are codes still, which both read alike
}

QTEST_GUILESS_MAIN(TestPlainRomCode)
#include "tst_plain_rom_code.moc"
