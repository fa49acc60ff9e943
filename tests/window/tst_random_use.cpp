// Seeded random use of the window: typing from a wide alphabet, editing keys, clicks,
// Tab, pastes and the button, checking after every step what must always hold.

#include <QTest>
#include <array>
#include <cstdint>
#include <random>

#include <orvik/core/byte_text.h>
#include <orvik/core/rom_crc.h>
#include "form_driver.h"

namespace {

constexpr int kInputBoxes = orvik::layout::kInputBoxes;
// Box numbers count from 1, so the number of boxes in the row is also the number of its last box,
// which the test reads as the result.
constexpr int kResultBox = orvik::layout::kRowBoxes;
constexpr int kStepsPerSeed = 400;
constexpr int kLongestPaste = 6;
// Fixed, so that every run checks the same sequences; ORVIK_RANDOM_SEED adds one more.
constexpr std::array<std::uint32_t, 12> kSeeds = {1,    2,     3,      7,      42,      1234,
                                                  9999, 31337, 271828, 314159, 8675309, 20240501};

// Hex digits in both cases and the Russian-layout letters often, and around them
// what must be kept out: other letters, the characters between 9 and A, blanks,
// controls, look-alikes, other scripts' digits, formatting characters and emoji.
const QString& Alphabet() {
  // Characters are drawn with equal chance per position, so repeating a character here is what
  // makes it more frequent: the digits and capitals stand twice, `G` once.
  static const QString alphabet = QStringLiteral(
      u"0123456789ABCDEFabcdef0123456789ABCDEFфФиИсСвВуУаА"
      u"GHXYZghxyzЖжыЁёЙ:;<=>?@ \t\r\n!#%&*+-./[]_~"
      u"\u0001\u007f\u00a0àéßŁＡ０٣१\u200d\u200e\ufeff\ue000😀𝟘");
  return alphabet;
}

// Upper-case hex digits only; the empty text too.
bool IsHexDigits(const QString& text) {
  // Lower case fails on purpose: "3C" passes, "3c" does not, so the window has to turn the letters
  // it accepts into capitals.
  return std::all_of(text.begin(), text.end(),
                     [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'); });
}

QString FormatByteText(std::uint8_t value) {
  return QString::fromStdU16String(orvik::FormatByteText(value));
}

// Turns a seed into a sequence of user actions on the form. Every choice comes from the one
// generator, so adding, dropping or reordering a `Next` call changes what all seeds do from that
// point on. The driver is only referenced and must outlive the run.
class Run {
 public:
  Run(FormDriver& driver, std::uint32_t seed) : driver_(driver), random_(seed) {}

  QString Step() {
    // The bounds below are cumulative, so each share is the distance to the bound before it:
    // typing 45 in 100, Backspace 7, Delete 5, and what is left from 90 up, 10, goes to pastes.
    const unsigned action = Next(100);
    if (action < 45) return TypeOne();
    if (action < 52) return Press(keys::kBackspace, "Backspace");
    if (action < 57) return Press(keys::kDelete, "Delete");
    if (action < 65) {
      // Return is a mere key here and does not set `pressed_`, so the test fails if it changes the
      // result.
      const std::pair<KeyStroke, const char*> moves[] = {{keys::kLeft, "Left"},
                                                         {keys::kRight, "Right"},
                                                         {keys::kHome, "Home"},
                                                         {keys::kEnd, "End"},
                                                         {keys::kShiftLeft, "Shift+Left"},
                                                         {keys::kShiftRight, "Shift+Right"},
                                                         {keys::Ctrl('a'), "Ctrl+A"},
                                                         {keys::Ctrl('z'), "Ctrl+Z"},
                                                         {keys::Ctrl('x'), "Ctrl+X"},
                                                         {keys::kReturn, "Return"}};
      const auto& [stroke, name] = moves[Next(std::size(moves))];
      return Press(stroke, name);
    }
    if (action < 71) return Next(2) ? Press(keys::kTab, "Tab") : Press(keys::kBacktab, "Shift+Tab");
    if (action < 80) {
      const int box = 1 + int(Next(kInputBoxes));
      driver_.ClickBox(box);
      return QStringLiteral("click Text%1").arg(box);
    }
    if (action < 90) {
      driver_.ClickButton();
      pressed_ = true;
      return QStringLiteral("click Command1");
    }
    // Two pastes in three are loose characters, one is a whole code.
    const QString text = Next(3) ? RandomText() : RandomRomCode();
    driver_.PasteByKeys(text);
    return QStringLiteral("paste \"%1\"").arg(text);
  }

  // Whether a press happened in the last step; clears it.
  bool TakePress() { return std::exchange(pressed_, false); }

 private:
  // `bound` must not be 0. The plain remainder keeps a seed's choices the same with every standard
  // library, which `std::uniform_int_distribution` does not promise.
  unsigned Next(std::size_t bound) { return unsigned(random_() % bound); }

  QString RandomCharacter() {
    // Split by code point, since an emoji takes two `QChar`s and picking by index could yield half
    // of one.
    const QList<uint> characters = Alphabet().toUcs4();
    return CodePointText(characters[Next(characters.size())]);
  }

  QString RandomText() {
    QString text;
    // From 0 to `kLongestPaste` characters, so an empty paste occurs too.
    const unsigned length = Next(kLongestPaste + 1);
    for (unsigned i = 0; i < length; ++i) text += RandomCharacter();
    return text;
  }

  // A whole code as tools print it, with or without a check byte, right or not.
  QString RandomRomCode() {
    const unsigned bytes = kInputBoxes + Next(2);
    const QString separator = QStringList{" ", ":", "", "-"}[Next(4)];
    QStringList parts;
    for (unsigned i = 0; i < bytes; ++i) parts << FormatByteText(std::uint8_t(Next(256)));
    const QString code = parts.join(separator);
    return Next(2) ? code : code.toLower();
  }

  QString TypeOne() {
    const QString c = RandomCharacter();
    driver_.Type(c);
    // Named by code point because many of these characters are invisible in a log: a tab reads
    // U+0009.
    return QStringLiteral("type U+%1").arg(c.toUcs4().front(), 4, 16, QChar(u'0'));
  }

  QString Press(const KeyStroke& stroke, const char* name) {
    driver_.Press(stroke);
    return QString::fromLatin1(name);
  }

  FormDriver& driver_;
  std::mt19937 random_;
  bool pressed_ = false;
};

}  // namespace

class TestRandomUse : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls `init` and `cleanup` around each data row, so every seed gets a start of its
  // own.
  void init() { QVERIFY(driver_.Start()); }
  void cleanup() { driver_.Stop(); }
  void invariantsHold_data();
  void invariantsHold();

 private:
  FormDriver driver_;
};

void TestRandomUse::invariantsHold_data() {
  QTest::addColumn<std::uint32_t>("seed");
  for (const std::uint32_t seed : kSeeds) QTest::addRow("seed %u", seed) << seed;
  bool given = false;
  // `given` stays false when the variable is unset or does not parse as an int, and then no row is
  // added.
  const uint extra = qEnvironmentVariableIntValue("ORVIK_RANDOM_SEED", &given);
  if (given) QTest::addRow("seed %u from ORVIK_RANDOM_SEED", extra) << std::uint32_t(extra);
}

void TestRandomUse::invariantsHold() {
  QFETCH(std::uint32_t, seed);
  Run run(driver_, seed);
  QLineEdit* result = driver_.Box(kResultBox);
  // Whether an input box changed since the last press, told by the boxes themselves.
  bool changedSincePress = false;
  for (int number = 1; number <= kInputBoxes; ++number) {
    // An edit that is later undone still counts as a change, while a refused key that leaves the
    // text alone does not.
    connect(driver_.Box(number), &QLineEdit::textChanged, this, [&] { changedSincePress = true; });
  }
  // Empty at first, so the result box must stay empty until the first press.
  QString resultBefore;
  QStringList history;

  for (int step = 0; step < kStepsPerSeed; ++step) {
    history << run.Step();
    const bool pressed = run.TakePress();
    // Both texts go into one `arg` call because pasted text may itself contain something like
    // "%4", which a second call would take for a place marker.
    const auto where = [&](const QString& what) {
      return QStringLiteral("seed %1, step %2: %3\n  last steps: %4")
          .arg(seed)
          .arg(step)
          .arg(what, history.mid(std::max<qsizetype>(0, history.size() - 8)).join(", "))
          .toLocal8Bit();
    };
    const QStringList boxes = driver_.InputTexts();
    for (int k = 0; k < kInputBoxes; ++k) {
      const QString& text = boxes[k];
      // Between presses a box may be empty or half filled: "", "2" and "28" all pass.
      QVERIFY2(text.size() <= 2 && IsHexDigits(text),
               where(QStringLiteral("Text%1 holds \"%2\"").arg(k + 1).arg(text)).constData());
    }
    if (pressed) {
      std::array<std::uint8_t, kInputBoxes> bytes{};
      for (int k = 0; k < kInputBoxes; ++k) {
        // Stricter than the check above: whatever the boxes held, a press must leave two digits in
        // each, so the conversion below gets a whole byte.
        QVERIFY2(boxes[k].size() == 2 && IsHexDigits(boxes[k]),
                 where(QStringLiteral("Text%1 is \"%2\" after the press").arg(k + 1).arg(boxes[k]))
                     .constData());
        bytes[k] = std::uint8_t(boxes[k].toUInt(nullptr, 16));
      }
      // Computed from the texts read after the press, since the press may have completed some of
      // them.
      const QString expected = FormatByteText(orvik::ComputeRomCrc(bytes));
      QVERIFY2(result->text() == expected,
               where(QStringLiteral("result %1, CRC of the boxes %2").arg(result->text(), expected))
                   .constData());
      QVERIFY2(driver_.ShownResultBackground() == driver_.FreshColour(),
               where("result not fresh").constData());
      // Cleared only after the step, because boxes rewritten by the press itself raise the flag as
      // well.
      changedSincePress = false;
      resultBefore = result->text();
    } else {
      QVERIFY2(result->text() == resultBefore,
               where("the result changed without a press").constData());
      // The flag stays up until the next press, so the stale colour is demanded after every step
      // in between, not just the one that made the change.
      if (changedSincePress) {
        QVERIFY2(driver_.ShownResultBackground() == driver_.StaleColour(),
                 where("a box changed, the result is not stale").constData());
      }
    }
  }
}

QTEST_MAIN(TestRandomUse)
#include "tst_random_use.moc"
