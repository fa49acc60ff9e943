/*
 * Compares the two fast paths for plainly written ROM codes, one for codes and one for typos, with
 * the full reader, which serves as the reference. Each result is turned into a line of text with
 * everything that matters in it, and the lines have to be equal. A text that both fast paths leave
 * alone counts as agreement, so the table also states for each row whether one of them must take
 * it. A seeded run then does the same for thousands of codes and damaged copies of them.
 */
#include <QTest>

#include <algorithm>
#include <cctype>
#include <optional>
#include <random>
#include <string>

#include <orvik/core/plain_rom_code.h>
#include <orvik/core/rom_code_finder.h>
#include <orvik/core/rom_crc.h>

namespace {

// Widens unit by unit, which is right for ASCII alone; the texts of this test hold nothing else.
std::u16string Widen(std::string_view ascii) {
  return {ascii.begin(), ascii.end()};
}

QString Describe(const orvik::RomCode& code) {
  QString text =
      QByteArray(reinterpret_cast<const char*>(code.bytes.data()), code.bytes.size()).toHex(' ');
  // Two places, filled with a blank: a check byte of 5 gives a blank and 5. The form does not
  // matter as long as both readers' results pass through here.
  if (code.check_byte) text += QString(" check %1").arg(*code.check_byte, 2, 16);
  return text +
         QString(" notation %1%2").arg(int(code.notation)).arg(code.reversed ? " reversed" : "");
}

// Everything of a reading that romcrc shows: the code and how it was read, or the error.
QString Describe(const orvik::OneRomCodeResult& read) {
  if (const auto* not_one = std::get_if<orvik::NotOneRomCode>(&read)) {
    const orvik::TextError& error = not_one->error;
    // The message goes in last, so a percent sign in it cannot be taken for a place still to be
    // filled.
    return QString("fault %1 at %2%3: %4")
        .arg(int(error.fault))
        .arg(error.position)
        .arg(error.character ? QString(" U+%1").arg(uint(*error.character), 4, 16) : QString())
        .arg(QString::fromLatin1(error.message.view().data(),
                                 qsizetype(error.message.view().size())));
  }
  const auto& found = std::get<orvik::FoundRomCode>(read);
  QString text =
      Describe(found.code) +
      QString(" verdict %1 at %2+%3").arg(int(found.verdict)).arg(found.position).arg(found.length);
  if (found.uncertain) text += " uncertain";
  if (found.other_reading) text += ", also " + Describe(*found.other_reading);
  return text;
}

// What the fast paths make of a text: a code, a typo's error, or nothing when they leave it
// to the full reader.
std::optional<orvik::OneRomCodeResult> ReadPlain(std::string_view text) {
  const auto code = orvik::ReadPlainRomCode(text);
  const auto typo = orvik::ReadPlainRomCodeTypos(text);
  // At most one path may answer for a text. Were both to do so, the result would depend on which
  // is asked first, so the whole run ends here.
  if (code && typo) qFatal("both fast paths read the same text");
  if (code) return *code;
  if (typo) return orvik::NotOneRomCode{*typo, {}};
  return std::nullopt;
}

// The text, what the fast paths read and what the full reader reads of it; empty when the
// fast paths leave the text alone or they agree on all of it.
QString Disagreement(std::string_view text) {
  const auto plain = ReadPlain(text);
  // Empty here means not taken, not that the readers agree; a caller who needs to tell the two
  // apart has to ask ReadPlain itself.
  if (!plain) return {};
  const QString plain_read = Describe(*plain);
  const QString full_read = Describe(orvik::ReadOneRomCode(Widen(text)));
  if (plain_read == full_read) return {};
  return '"' + QString::fromLatin1(text.data(), qsizetype(text.size())) + "\": plain " +
         plain_read + ", full " + full_read;
}

constexpr char kSeparators[] = " :.,-";

}  // namespace

// Qt Test pairs a slot with the one of the same name ending in _data, and runs it once for each
// row added there.
class TestPlainRomCode : public QObject {
  Q_OBJECT

 private slots:
  void readsAsTheFullReader_data();
  void readsAsTheFullReader();
  void manyCodesAndTheirTyposReadAsTheFullReader();
};

void TestPlainRomCode::readsAsTheFullReader_data() {
  QTest::addColumn<QByteArray>("text");
  // True for an error from the typo path as well as for a code, so rows with a letter O for a zero
  // expect true.
  QTest::addColumn<bool>("plain");  // a fast path takes it; else they leave it alone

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

  // 186 blanks and 14 digits make 200 characters, the most a fast path takes; the next row has
  // 201.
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
  QTest::newRow("a letter O for a zero") << QByteArray("28 1D 3C 6B O5 00 00 9B") << true;
  QTest::newRow("typos in a row of digits") << QByteArray(" 281D3C6BO5OO009B") << true;
  QTest::newRow("a typo of two letters, a word") << QByteArray("28 1D 3C 6B OO 00 00") << true;
  QTest::newRow("a typo beside a hex letter") << QByteArray("28:1D:3C:6B:05:AG:00:9B") << true;
  QTest::newRow("typos at both ends") << QByteArray("Z8 1D 3C 6B 05 00 00 9Z") << true;

  // The letters in 3C, FD and E6 show that the numbers are hex, so 200 is a typo. In the row
  // further down with digits alone, the same 200 may be a decimal byte, and the text is left to
  // the full reader.
  QTest::newRow("a byte of three digits") << QByteArray("28 44 200 82 3C FD E6 D0") << true;
  QTest::newRow("bytes of one and three digits") << QByteArray("28-5-0-123-3C-FD") << true;
  QTest::newRow("three digits, then seven bytes")
      << QByteArray("280 44 20 82 3C FD E6 D0") << false;
  QTest::newRow("three digits in a list of decimals")
      << QByteArray("28 44 200 82 35 11 66 10") << false;
  QTest::newRow("nine bytes, one of three digits")
      << QByteArray("28 1D 3C 6B 05 00 00 9B 000") << false;
  QTest::newRow("one number of three digits") << QByteArray("200") << false;

  // The first seven bytes are a code by themselves, so the typo is not the only possible reading
  // and the fast paths have to stand back.
  QTest::newRow("seven right bytes before a typo")
      << QByteArray("28 1D 3C 6B 05 00 00 9G") << false;
  QTest::newRow("seven right bytes after a typo") << QByteArray("2O 1D 3C 6B 05 00 00 9B") << false;
  QTest::newRow("x, which makes 0x") << QByteArray("28 1D 3C 6B 0x 00 00 9B") << false;
  QTest::newRow("a typo that is no letter") << QByteArray("28 1D 3C 6B 0# 00 00 9B") << false;
  QTest::newRow("a separator at the end") << QByteArray("28 1D 3C 6B 05 00 00 9B:") << false;
  QTest::newRow("a word after it") << QByteArray("28 1D 3C 6B 05 00 00 9B DS18B20") << false;
  QTest::newRow("a CR at the end") << QByteArray("281D3C6B0500009B\r") << false;
  QTest::newRow("nothing") << QByteArray("") << false;
  QTest::newRow("blanks") << QByteArray("  \t ") << false;
}

void TestPlainRomCode::readsAsTheFullReader() {
  QFETCH(QByteArray, text);
  QFETCH(bool, plain);
  // The view owns nothing; it is good only while the fetched text lives, which is to the end of
  // this function.
  const std::string_view view(text.constData(), static_cast<std::size_t>(text.size()));
  QCOMPARE(ReadPlain(view).has_value(), plain);
  QCOMPARE(Disagreement(view), QString());
}

// Seeded: codes in every plain notation with right, wrong and backwards check bytes, then
// each with one character replaced by any ASCII character, some with a second one replaced
// by a letter, and some with a digit more. Whatever the fast paths take, the full reader reads
// the same way.
void TestPlainRomCode::manyCodesAndTheirTyposReadAsTheFullReader() {
  // The fixed seed repeats the same cases from run to run with one standard library; another may
  // draw other numbers from the same distributions.
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> ascii(0, 127);
  constexpr int kCodes = 4000;
  int plain = 0;
  int errors = 0;
  for (int n = 0; n < kCodes; ++n) {
    std::array<std::uint8_t, orvik::kRomCodeBytes> bytes{};
    for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
    const int kind = n % 4;  // 7 bytes, right, wrong, backwards
    // The check byte is worked out over the first seven bytes while they are still in order; only
    // then is the array reversed, which puts it in front. For kind 2 the eighth byte stays random,
    // so now and then it is right by chance.
    if (kind == 1 || kind == 3) bytes[7] = orvik::ComputeRomCrc(std::span(bytes).first(7));
    if (kind == 3) std::reverse(bytes.begin(), bytes.end());
    const std::size_t count = kind == 0 ? 7 : 8;
    // Every seventh code is written without separators. The remainder by 5 picks one of the five
    // marks and never the zero that ends the array.
    const char separator = n % 7 == 6 ? '\0' : kSeparators[n % 5];
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0 && separator) text += separator;
      text += QByteArray(1, char(bytes[i])).toHex().toStdString();
      // Raises only the second digit of a byte, so ab becomes aB and odd rounds mix small and
      // capital letters.
      if (n % 2) text.back() = char(std::toupper(text.back()));
    }
    // An undamaged text has to be taken as a code; otherwise the comparison after it would pass
    // without comparing anything.
    QVERIFY2(orvik::ReadPlainRomCode(text).has_value(), text.c_str());
    QCOMPARE(Disagreement(text), QString());
    std::string typo = text;
    // The character drawn may equal the one it replaces or be another hex digit, so the result can
    // still be a code.
    typo[static_cast<std::size_t>(byte(random)) % typo.size()] = char(ascii(random));
    // The letters run from g to z, none of them a hex digit. This may hit the same place as the
    // first change.
    if (n % 3 == 0) typo[static_cast<std::size_t>(byte(random)) % typo.size()] = char('g' + n % 20);
    // The place is always before an existing character, never at the end. As n is a multiple of 5
    // here, the digit is 0 or 5.
    if (n % 5 == 0)
      typo.insert(static_cast<std::size_t>(byte(random)) % typo.size(), 1, '0' + n % 10);
    const auto read = ReadPlain(typo);
    // Counts the damaged texts a fast path took, and the next line those read as typos. The check
    // after the loop needs both kinds, or the comparisons could have passed with nothing to
    // compare.
    plain += read.has_value();
    errors += read && std::holds_alternative<orvik::NotOneRomCode>(*read);
    QCOMPARE(Disagreement(typo), QString());
  }
  // Some typos are codes still, and many are read as typos, which both read alike.
  QVERIFY(plain > errors && errors > 0);
}

QTEST_GUILESS_MAIN(TestPlainRomCode)
#include "tst_plain_rom_code.moc"
