#include <QTest>

#include <map>

#include <orvik/core/key_filter.h>

using orvik::CodePage1251Code;

namespace {

// What may enter a box, written out from the keyboard's point of view: typed character
// (Unicode) -> inserted character. Everything else is discarded.
const std::map<char32_t, char32_t>& AcceptedCharacters() {
  static const std::map<char32_t, char32_t> accepted = [] {
    std::map<char32_t, char32_t> map;
    for (char32_t c = U'0'; c <= U'9'; ++c) map[c] = c;
    for (char32_t c = U'A'; c <= U'F'; ++c) map[c] = c;
    for (char32_t c = U'a'; c <= U'f'; ++c) map[c] = c - U'a' + U'A';
    const std::pair<const char32_t*, char32_t> layout[] = {
        {U"фФ", U'A'}, {U"иИ", U'B'}, {U"сС", U'C'}, {U"вВ", U'D'}, {U"уУ", U'E'}, {U"аА", U'F'}};
    for (const auto& [cyrillic, latin] : layout) {
      map[cyrillic[0]] = latin;
      map[cyrillic[1]] = latin;
    }
    map[U'\b'] = U'\b';
    return map;
  }();
  return accepted;
}

}  // namespace

class TestKeyFilter : public QObject {
  Q_OBJECT

 private slots:
  void filterBoxKey_data();
  void filterBoxKey();
  void filterBoxKeyAcceptsExactlyTheHexKeys();
  void mapLayoutLetterChangesOnlyTheTwelveLetters();
  void filterTypedCharOverTheWholeBasicPlane();
  void filterTypedCharBeyondTheBasicPlane();
};

void TestKeyFilter::filterBoxKey_data() {
  QTest::addColumn<int>("in");
  QTest::addColumn<int>("out");
  QTest::newRow("digit 0") << 48 << 48;
  QTest::newRow("digit 9") << 57 << 57;
  QTest::newRow("capital A") << 65 << 65;
  QTest::newRow("capital F") << 70 << 70;
  QTest::newRow("small a becomes A") << 97 << 65;
  QTest::newRow("small f becomes F") << 102 << 70;
  QTest::newRow("Cyrillic small ef (key A) becomes A") << 244 << 65;
  QTest::newRow("Cyrillic capital EF (key A) becomes A") << 212 << 65;
  QTest::newRow("Cyrillic small i (key B) becomes B") << 232 << 66;
  QTest::newRow("Cyrillic small a (key F) becomes F") << 224 << 70;
  QTest::newRow("Cyrillic capital A (key F) becomes F") << 192 << 70;
  QTest::newRow("Backspace") << 8 << 8;
  QTest::newRow("colon, between 9 and A") << 58 << 0;
  QTest::newRow("question mark, between 9 and A") << 63 << 0;
  QTest::newRow("at sign, between 9 and A") << 64 << 0;
  QTest::newRow("G") << 71 << 0;
  QTest::newRow("Z") << 90 << 0;
  QTest::newRow("small g, G after the case step") << 103 << 0;
  QTest::newRow("Cyrillic yery (key S)") << 251 << 0;
  QTest::newRow("Enter") << 13 << 0;
  QTest::newRow("Escape") << 27 << 0;
  QTest::newRow("Space") << 32 << 0;
  QTest::newRow("Ctrl+C") << 3 << 0;
  QTest::newRow("Ctrl+V") << 22 << 0;
  QTest::newRow("Ctrl+X") << 24 << 0;
  QTest::newRow("Ctrl+Z") << 26 << 0;
  QTest::newRow("no character") << 0 << 0;
}

void TestKeyFilter::filterBoxKey() {
  QFETCH(int, in);
  QFETCH(int, out);
  QCOMPARE(orvik::FilterBoxKey(static_cast<CodePage1251Code>(in)), out);
}

void TestKeyFilter::filterBoxKeyAcceptsExactlyTheHexKeys() {
  for (unsigned code = 0; code < 256; ++code) {
    const char32_t typed = orvik::FromCodePage1251(static_cast<CodePage1251Code>(code));
    const auto accepted = AcceptedCharacters().find(typed);
    const unsigned expected = accepted == AcceptedCharacters().end() ? 0 : accepted->second;
    QVERIFY2(orvik::FilterBoxKey(static_cast<CodePage1251Code>(code)) == expected,
             qPrintable(QString("code %1").arg(code)));
  }
}

void TestKeyFilter::mapLayoutLetterChangesOnlyTheTwelveLetters() {
  int changed = 0;
  for (unsigned code = 0; code < 256; ++code) {
    const auto in = static_cast<CodePage1251Code>(code);
    const CodePage1251Code out = orvik::MapLayoutLetter(in);
    if (out == in) continue;
    ++changed;
    const auto accepted = AcceptedCharacters().find(orvik::FromCodePage1251(in));
    QVERIFY2(accepted != AcceptedCharacters().end() && accepted->second == out,
             qPrintable(QString("code %1 became %2").arg(code).arg(out)));
  }
  QCOMPARE(changed, 12);
}

// Also catches narrowing: U+0141 ends in 0x41 ("A"), U+00E0 is 224, Cyrillic a in 1251.
void TestKeyFilter::filterTypedCharOverTheWholeBasicPlane() {
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    const auto accepted = AcceptedCharacters().find(c);
    const char32_t expected = accepted == AcceptedCharacters().end() ? 0 : accepted->second;
    if (orvik::FilterTypedChar(c) != expected) {
      QFAIL(qPrintable(QString("U+%1 gave U+%2, expected U+%3")
                           .arg(unsigned(c), 4, 16, QChar('0'))
                           .arg(unsigned(orvik::FilterTypedChar(c)), 4, 16, QChar('0'))
                           .arg(unsigned(expected), 4, 16, QChar('0'))));
    }
  }
}

void TestKeyFilter::filterTypedCharBeyondTheBasicPlane() {
  for (char32_t c : {0x10000u, 0x10041u, 0x1D7D8u, 0x1F600u, 0x10FFFFu, 0x110030u}) {
    QCOMPARE(orvik::FilterTypedChar(c), char32_t{0});
  }
}

QTEST_GUILESS_MAIN(TestKeyFilter)
#include "tst_key_filter.moc"
