/*
 * Drives the Form1 window with simulated clicks, keys, pastes and drops, then compares the box
 * texts, the focus, the result's colours and the accessible texts with expected values. QtTest
 * fills a table from a slot ending in _data and runs the slot of the same name once per row, which
 * reads its columns with QFETCH. All of them work through one shared FormDriver, which init starts
 * and cleanup stops around each run, so a test begins with empty boxes and the focus in Text1.
 * Typed text goes to whatever has the focus, so most checks depend on where the preceding steps
 * left it.
 */
#include <QAccessible>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <optional>

#include "form_driver.h"
#include "window_requests.h"

namespace {

// Boxes are numbered from 1, as in their object names, while lists of texts count from 0: entry k
// of a list belongs to box k + 1.
constexpr int kInputBoxes = orvik::layout::kInputBoxes;
// The result box stands last in the row, so the row's box count is also its number. Loops that run
// up to kResultBox take it in; loops up to kInputBoxes leave it out.
constexpr int kResultBox = orvik::layout::kRowBoxes;

using Path = InsertPath;

// Compared word for word with both the tooltip and the accessible description of the result box,
// so a change of wording in the form has to be made here too.
const QString kOutOfDate = QStringLiteral(
    u"Out of date: the code has changed. Press Подсчет to calculate its check byte.");

// The query can give null, and the text is then empty instead of the test crashing.
// accessibleNames makes the query itself, so that a missing interface fails there.
QString Accessible(QWidget* widget, QAccessible::Text text) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible ? accessible->text(text) : QString();
}

}  // namespace

// QtTest finds the tests through the meta-object: private slots run in the order they are declared
// here, apart from init, cleanup and those ending in _data. A new test therefore has to be
// declared in this section, and its table has to carry the same name plus _data.
class TestForm1 : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void controls_data();
  void controls();
  void windowHasAFixedFrameWithOnlyTheCloseBox();
  void windowIsNeverMaximisedNorFullScreen_data();
  void windowIsNeverMaximisedNorFullScreen();
  void accessibleNames_data();
  void accessibleNames();
  void startsEmptyWithTheFocusInTheFirstBox();

  void roadOfOneCalculation();
  void calculate_data();
  void calculate();
  void secondCalculationChangesNothing();
  void anyEditMarksTheResultStale_data();
  void anyEditMarksTheResultStale();
  void resultFollowsThePalette();
  void resultColourInEveryPaletteGroup();

  void insertedText_data();
  void insertedText();
  void insertionReplacesTheSelection_data();
  void insertionReplacesTheSelection();
  void typingRunsOnThroughTheBoxes();
  void typingOverAnOldCodeReplacesIt();

  void wholeCodeFillsTheBoxes_data();
  void wholeCodeFillsTheBoxes();

  void editingKeys_data();
  void editingKeys();
  void clickEmptiesTheBox_data();
  void clickEmptiesTheBox();
  void otherButtonsDoNotEmptyTheBox();
  void undoBringsBackWhatAClickEmptied_data();
  void undoBringsBackWhatAClickEmptied();
  void tabOrderGoesRound();
  void movingInChangesNoText();
  void enterNeverPressesTheButton();
  void resultBoxTakesNoInput();

 private:
  // One object serves all the tests; what must not pass from one to the next is undone by cleanup
  // and the next Start().
  FormDriver driver_;
};

// Runs before each row. When the check fails here, QtTest skips the test body, so the bodies can
// use the form without asking whether it started.
void TestForm1::init() {
  QVERIFY(driver_.Start());
}

// The palette and the clipboard belong to the application and outlive the form. Left alone, the
// colours set by resultFollowsThePalette would reach later tests, and the editingKeys rows that
// expect an empty clipboard would find the text of an earlier cut. An empty QPalette gives the
// application its default colours back.
void TestForm1::cleanup() {
  driver_.Stop();
  QApplication::setPalette(QPalette());
  QGuiApplication::clipboard()->clear();
}

// --- The window ---

void TestForm1::controls_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<QString>("caption");
  // Left edges 48 pixels apart with boxes 41 wide leave gaps of 7. The last box ends at 344 + 41 =
  // 385, inside the window's width of 392.
  const int boxX[] = {8, 56, 104, 152, 200, 248, 296, 344};
  for (int number = 1; number <= kResultBox; ++number) {
    // The object name serves both as row name and as the key for findChild, so renaming a control
    // in the form breaks its row.
    const QString name = QStringLiteral("Text%1").arg(number);
    QTest::newRow(qPrintable(name)) << name << QRect(boxX[number - 1], 64, 41, 29) << QString();
  }
  QTest::newRow("Command1") << "Command1" << QRect(144, 104, 105, 33) << QStringLiteral(u"Подсчет");
  QTest::newRow("Label1") << "Label1" << QRect(8, 32, 49, 33) << "Family code";
  QTest::newRow("Label2") << "Label2" << QRect(344, 40, 41, 25) << "CRC";
  QTest::newRow("Label3") << "Label3" << QRect(176, 32, 41, 17) << "ID";
}

void TestForm1::controls() {
  QFETCH(QString, name);
  QFETCH(QRect, geometry);
  QFETCH(QString, caption);
  const QWidget* control = driver_.Form().findChild<QWidget*>(name);
  QVERIFY(control);
  QCOMPARE(control->geometry(), geometry);
  QVERIFY(control->isVisible());
  // The control's own type decides what is compared. Whatever is neither a label nor a button has
  // to be a line edit, and the caption column, empty for boxes, is not read for it.
  if (const auto* label = qobject_cast<const QLabel*>(control)) {
    QCOMPARE(label->text(), caption);
    QVERIFY(!label->autoFillBackground());
    // The mask strips the vertical flags, so the vertical alignment is left open.
    QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  } else if (const auto* button = qobject_cast<const QPushButton*>(control)) {
    QCOMPARE(button->text(), caption);
  } else {
    const auto* box = qobject_cast<const QLineEdit*>(control);
    QVERIFY(box);
    // Two characters are one byte in hex. The move to the next box and the replacing of old
    // digits, tested further down, both turn on this limit.
    QCOMPARE(box->maxLength(), 2);
    QCOMPARE(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(box->isReadOnly(), name == "Text8");
  }
}

void TestForm1::windowHasAFixedFrameWithOnlyTheCloseBox() {
  orvik::Form1& form = driver_.Form();
  QCOMPARE(form.objectName(), "Form1");
  QCOMPARE(form.windowTitle(), "Orvik");
  QCOMPARE(form.size(), QSize(392, 174));
  // Minimum and maximum both equal to the size leave no range to resize in, which is what makes
  // the frame fixed.
  QCOMPARE(form.minimumSize(), form.size());
  QCOMPARE(form.maximumSize(), form.size());
  const Qt::WindowFlags flags = form.windowFlags();
  // This hint turns off the default title bar buttons, so the close button needs a flag of its
  // own.
  QVERIFY(flags & Qt::CustomizeWindowHint);
  QVERIFY(flags & Qt::WindowCloseButtonHint);
  QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
  QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
  QVERIFY(!form.windowIcon().isNull());
  // A QIcon made from a file that cannot be loaded need not be null, so a pixmap is asked for as
  // well.
  QVERIFY(!form.windowIcon().pixmap(32).isNull());
}

void TestForm1::windowIsNeverMaximisedNorFullScreen_data() {
  QTest::addColumn<StateRequest>("request");
  for (const auto& [request, name] : kStateRequests) QTest::newRow(name) << request;
}

// Asked by the program itself: the window keeps its state, its size and what it holds.
void TestForm1::windowIsNeverMaximisedNorFullScreen() {
  QFETCH(StateRequest, request);
  orvik::Form1& form = driver_.Form();
  // Five bytes fill Text1 to Text5 and leave two boxes empty, so the comparison at the end covers
  // filled and empty boxes alike.
  driver_.Type("281d3c6b05");
  const QStringList boxes = driver_.InputTexts();
  AskFor(request, form);
  // Checked straight after the request, before the event loop runs, and again after the wait: a
  // state refused at first could still come in with a later event.
  QVERIFY(InNormalState(form));
  // What the window system then reports, or does to the window.
  QTest::qWait(100);
  QVERIFY(InNormalState(form));
  QVERIFY(form.isVisible());
  QCOMPARE(form.size(), QSize(392, 174));
  QCOMPARE(driver_.InputTexts(), boxes);
}

void TestForm1::accessibleNames_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("accessibleName");
  QTest::newRow("family code box") << "Text1"
                                   << "Family code";
  // Text1 holds the family code, so ID byte n stands in box n + 1: byte 1 in Text2, byte 6 in
  // Text7.
  for (int byte = 1; byte <= 6; ++byte) {
    const QString name = QStringLiteral("Text%1").arg(byte + 1);
    QTest::newRow(qPrintable(QStringLiteral("ID byte %1").arg(byte)))
        << name << QStringLiteral("ID byte %1").arg(byte);
  }
  QTest::newRow("result box") << "Text8"
                              << "CRC";
  // Not its Russian caption: what it does, in the user's language.
  QTest::newRow("button, by what it does") << "Command1"
                                           << "Calculate";
}

void TestForm1::accessibleNames() {
  QFETCH(QString, name);
  QFETCH(QString, accessibleName);
  QWidget* control = driver_.Form().findChild<QWidget*>(name);
  QVERIFY(control);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
  QVERIFY(accessible);
  QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
}

void TestForm1::startsEmptyWithTheFocusInTheFirstBox() {
  for (int number = 1; number <= kResultBox; ++number)
    QVERIFY(driver_.Box(number)->text().isEmpty());
  QCOMPARE(driver_.FocusName(), "Text1");
  // An empty result has the stale background from the start, although its description stays empty:
  // the colour alone does not tell that a result is out of date.
  QCOMPARE(driver_.ShownResultBackground(), driver_.StaleColour());
  // Nothing to be out of date yet.
  QCOMPARE(Accessible(driver_.Box(kResultBox), QAccessible::Description), QString());
  // One character is an edit, but with no result calculated it must not bring up the out-of-date
  // text. anyEditMarksTheResultStale covers the same edit after a calculation.
  driver_.Type("7");
  QCOMPARE(driver_.Box(1)->text(), "7");
  QCOMPARE(Accessible(driver_.Box(kResultBox), QAccessible::Description), QString());
}

// --- Calculating ---

void TestForm1::roadOfOneCalculation() {
  const QStringList code = {"02", "1C", "B8", "01", "00", "00", "00"};
  for (int k = 0; k < kInputBoxes; ++k) {
    // Each byte is typed in two halves to show that the first digit leaves the focus where it is
    // and the second one moves it.
    driver_.Type(code[k].left(1));
    QCOMPARE(driver_.FocusName(), QStringLiteral("Text%1").arg(k + 1));
    driver_.Type(code[k].mid(1));
    // After byte k the focus should be in box k + 2, but not beyond the last input box: k = 0
    // gives Text2, while k = 6 gives min(8, 7) = 7, so the focus stays in Text7.
    const int next = std::min(k + 2, kInputBoxes);
    QCOMPARE(driver_.FocusName(), QStringLiteral("Text%1").arg(next));
  }
  QCOMPARE(driver_.InputTexts(), code);
  QCOMPARE(driver_.ShownResultBackground(), driver_.StaleColour());

  // All the boxes are full by now, so the click has nothing to pad: the codes must stay as typed
  // while the result and its colour change.
  driver_.ClickButton();
  QCOMPARE(driver_.InputTexts(), code);
  QCOMPARE(driver_.Box(kResultBox)->text(), "A2");
  QCOMPARE(driver_.ShownResultBackground(), driver_.FreshColour());
}

void TestForm1::calculate_data() {
  QTest::addColumn<QStringList>("typed");
  QTest::addColumn<QStringList>("boxes");
  QTest::addColumn<QString>("result");
  // Every box write that leaves two characters moves the focus on, as typing does: the
  // empty boxes are filled first, then the short ones rewritten, box by box.
  QTest::addColumn<QString>("focus");
  // Expected texts when nothing was typed: the button writes 00 into each empty box before the
  // result is made.
  const QStringList zeros(kInputBoxes, "00");
  // Seven empty strings. Filling Text6 moves the focus to Text7, and filling Text7 moves it no
  // further. The full code in the next row needs no box written, so there the focus stays on the
  // clicked button.
  QTest::newRow("all empty become 00") << QStringList(kInputBoxes) << zeros << "00"
                                       << "Text7";
  QTest::newRow("02 1C B8 01 gives A2")
      << QStringList{"02", "1C", "B8", "01", "00", "00", "00"}
      << QStringList{"02", "1C", "B8", "01", "00", "00", "00"} << "A2"
      << "Command1";
  QTest::newRow("family 01 gives 3D")
      << QStringList{"01", "", "", "", "", "", ""}
      << QStringList{"01", "00", "00", "00", "00", "00", "00"} << "3D"
      << "Text7";
  QTest::newRow("result below 16 keeps its zero, 0A")
      << QStringList{"01", "01", "00", "00", "00", "00", "00"}
      << QStringList{"01", "01", "00", "00", "00", "00", "00"} << "0A"
      << "Command1";
  // Text3 to Text7 are filled first, which takes the focus to Text7. Then Text1 is rewritten from
  // 1 to 01, which moves it to Text2, where it ends.
  QTest::newRow("result 02") << QStringList{"1", "4d", "", "", "", "", ""}
                             << QStringList{"01", "4D", "00", "00", "00", "00", "00"} << "02"
                             << "Text2";
  QTest::newRow("seven FF give 14")
      << QStringList(kInputBoxes, "ff") << QStringList(kInputBoxes, "FF") << "14"
      << "Command1";
  // Text3 and Text6 are filled, then Text1, Text2, Text4, Text5 and Text7 are rewritten. Text5
  // sends the focus to Text6, and writing Text7 moves nothing, so it ends in Text6. Filling and
  // rewriting in a single pass would end in Text7 instead.
  QTest::newRow("single digits gain a leading zero, empty boxes filled first")
      << QStringList{"7", "A", "", "f", "0", "", "9"}
      << QStringList{"07", "0A", "00", "0F", "00", "00", "09"} << "7A"
      << "Text6";
}

void TestForm1::calculate() {
  QFETCH(QStringList, typed);
  QFETCH(QStringList, boxes);
  QFETCH(QString, result);
  QFETCH(QString, focus);
  for (int k = 0; k < kInputBoxes; ++k) {
    // Clicking each box is needed because an empty or one-digit entry does not move the focus on,
    // and the next text would land in the wrong box.
    driver_.ClickBox(k + 1);
    driver_.Type(typed[k]);
  }
  driver_.ClickButton();
  QCOMPARE(driver_.InputTexts(), boxes);
  QCOMPARE(driver_.Box(kResultBox)->text(), result);
  QCOMPARE(driver_.ShownResultBackground(), driver_.FreshColour());
  QCOMPARE(driver_.FocusName(), focus);
}

void TestForm1::secondCalculationChangesNothing() {
  // Four bytes only, so the first click still has three boxes to fill with 00. That first change
  // is over before the spies are set up.
  driver_.Type("021cb801");
  driver_.ClickButton();
  const QStringList boxes = driver_.InputTexts();
  // Held by pointer because a QSignalSpy is a QObject and can be neither copied nor moved into the
  // vector. The spies also catch a text that is changed and put back, which comparing the final
  // texts would miss.
  std::vector<std::unique_ptr<QSignalSpy>> changes;
  for (int number = 1; number <= kResultBox; ++number) {
    changes.push_back(std::make_unique<QSignalSpy>(driver_.Box(number), &QLineEdit::textChanged));
  }
  driver_.ClickButton();
  QCOMPARE(driver_.InputTexts(), boxes);
  QCOMPARE(driver_.Box(kResultBox)->text(), "A2");
  for (const auto& spy : changes) QCOMPARE(spy->count(), 0);
  QCOMPARE(driver_.ShownResultBackground(), driver_.FreshColour());
}

void TestForm1::anyEditMarksTheResultStale_data() {
  QTest::addColumn<int>("box");
  QTest::addColumn<KeyStrokes>("keys");
  for (int number = 1; number <= kInputBoxes; ++number) {
    // Entering by Tab selects the whole text, so Backspace here removes both digits. The rows that
    // press End first drop the selection and delete one digit.
    QTest::addRow("Backspace in Text%d", number) << number << KeyStrokes{keys::kBackspace};
  }
  // Text4 holds 04: End and Backspace leave 0, then the 5 makes 05, a full byte again but a
  // different one.
  QTest::newRow("typing into Text4 after End")
      << 4 << KeyStrokes{keys::kEnd, keys::kBackspace, keys::Char('5')};
  QTest::newRow("Ctrl+X in Text7") << 7 << KeyStrokes{keys::Ctrl('a'), keys::Ctrl('x')};
  // Undo puts 02 back, so the code is the one the result was made for, and the result must still
  // be marked stale: the edit counts, not the difference in text.
  QTest::newRow("Ctrl+Z in Text2")
      << 2 << KeyStrokes{keys::kEnd, keys::kBackspace, keys::Ctrl('z')};
}

void TestForm1::anyEditMarksTheResultStale() {
  QFETCH(int, box);
  QFETCH(KeyStrokes, keys);
  // Thirteen digits leave a single 0 in Text7, which the first click pads to 00. All the boxes are
  // full before the edit under test.
  driver_.Type("0102030405060");
  driver_.ClickButton();
  const QString result = driver_.Box(kResultBox)->text();
  QCOMPARE(driver_.ShownResultBackground(), driver_.FreshColour());

  QCOMPARE(Accessible(driver_.Box(kResultBox), QAccessible::Description), QString());

  // Focus is set without the mouse, because a click would empty the box and mark the result stale
  // by itself.
  driver_.Box(box)->setFocus(Qt::TabFocusReason);
  driver_.Press(keys);
  QCOMPARE(driver_.ShownResultBackground(), driver_.StaleColour());
  // Going stale keeps the old value on show; it is only marked.
  QCOMPARE(driver_.Box(kResultBox)->text(), result);
  // Not by its colours alone: dimmed, and said to be out of date.
  const QPalette& shown = driver_.Box(kResultBox)->palette();
  QCOMPARE(shown.color(QPalette::Text), driver_.StaleTextColour());
  // The line above would also pass if the stale colour were the same as the normal text colour;
  // this one makes sure that the two differ.
  QVERIFY(shown.color(QPalette::Text) != QApplication::palette().color(QPalette::Text));
  QCOMPARE(Accessible(driver_.Box(kResultBox), QAccessible::Description), kOutOfDate);
  QCOMPARE(driver_.Box(kResultBox)->toolTip(), kOutOfDate);

  // A new calculation has to take back all the marks: the description goes and the normal text
  // colour returns.
  driver_.ClickButton();
  QCOMPARE(Accessible(driver_.Box(kResultBox), QAccessible::Description), QString());
  QCOMPARE(driver_.Box(kResultBox)->palette().color(QPalette::Text),
           QApplication::palette().color(QPalette::Text));
}

void TestForm1::resultFollowsThePalette() {
  QPalette palette = QApplication::palette();
  // The stale background comes from Button and the fresh one from Base, so both are set, here
  // deliberately close to each other.
  palette.setColor(QPalette::Button, QColor(0x80, 0x40, 0x00));
  palette.setColor(QPalette::Base, QColor(0x00, 0x60, 0x30));
  QApplication::setPalette(palette);
  // The new palette reaches the form through events, so the test waits for it before looking at
  // the result's colour.
  QTRY_COMPARE(driver_.Form().palette().color(QPalette::Base), QColor(0x00, 0x60, 0x30));
  // Button is too close to Base to be told from it, so Base is darkened towards the black
  // text until the two stand apart (black text is hard to read on either; lightening would
  // not make it readable, so the look of the palette wins).
  QCOMPARE(driver_.ShownResultBackground(), QColor(0x00, 0x59, 0x2C));

  // All the boxes are empty, which still calculates, as 00. The fresh background is Base itself,
  // without the darkening: green is back from 0x59 to 0x60 and blue from 0x2C to 0x30.
  driver_.ClickButton();
  QCOMPARE(driver_.ShownResultBackground(), QColor(0x00, 0x60, 0x30));

  // A fresh result has to take up a later palette by itself, with no further click.
  palette.setColor(QPalette::Base, QColor(0x20, 0x20, 0xA0));
  QApplication::setPalette(palette);
  QTRY_COMPARE(driver_.ShownResultBackground(), QColor(0x20, 0x20, 0xA0));
}

// An inactive window and a disabled one show their own group's colours, not the active one's.
void TestForm1::resultColourInEveryPaletteGroup() {
  // What one palette group should show: button while the result is stale, base once it is fresh.
  struct GroupColours {
    QPalette::ColorGroup group;
    QColor button;
    QColor base;
  };
  // No colour occurs twice, so a group that took over another group's colour would fail. Button
  // and Base lie far enough apart in each group for Button to be used as it is, without the
  // adjustment seen in resultFollowsThePalette.
  const GroupColours colours[] = {
      {QPalette::Active, QColor(0x60, 0x60, 0x60), QColor(0xFF, 0xFF, 0xFF)},
      {QPalette::Inactive, QColor(0x50, 0x50, 0x70), QColor(0xF0, 0xF0, 0xFF)},
      {QPalette::Disabled, QColor(0x70, 0x50, 0x50), QColor(0xFF, 0xF0, 0xF0)},
  };
  QPalette palette = QApplication::palette();
  for (const GroupColours& group : colours) {
    palette.setColor(group.group, QPalette::Button, group.button);
    palette.setColor(group.group, QPalette::Base, group.base);
  }
  QApplication::setPalette(palette);
  const QLineEdit* result = driver_.Box(kResultBox);
  for (const GroupColours& group : colours) {
    // Each group is read from the box's own palette, so the window need not be made inactive or
    // disabled. The box carries its background in the Base role, which is why Base is compared
    // with the button colour here.
    QTRY_COMPARE(result->palette().color(group.group, QPalette::Base), group.button);
  }
  driver_.ClickButton();
  for (const GroupColours& group : colours) {
    QCOMPARE(result->palette().color(group.group, QPalette::Base), group.base);
  }
}

// --- Text entering a box ---

// The same filter on every path. The rows hold at most two accepted characters, the
// second one last, so that typed keys, which follow the focus, end up in Text1 as well.
void TestForm1::insertedText_data() {
  QTest::addColumn<Path>("path");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("expected");
  // One text with two outcomes, since keys are filtered character by character while a paste is
  // judged as a whole. For zz12 the keys give 12, as the two letters are dropped, but a paste of
  // it leaves the box empty.
  struct Case {
    const char* name;
    QString text;
    std::optional<QString> typed;  // through the key filter; none where typing runs on
    QString pasted;                // only one byte's text gets in; anything else changes no box
  };
  const Case cases[] = {
      {"digits", "42", "42", "42"},
      {"lower case becomes upper case", "bf", "BF", "BF"},
      {"Russian-layout letters become A-F", QStringLiteral(u"фИ"), "AB", "AB"},
      {"Russian-layout letters of keys C to F", QStringLiteral(u"уВ"), "ED", "ED"},
      {"a Russian-layout letter and a digit", QStringLiteral(u"ф1"), "A1", "A1"},
      {"a byte with 0x and blanks around it", " 0x1a\n", std::nullopt, "1A"},
      {"letters beyond F are dropped", QStringLiteral(u"GzЖыЁ"), "", ""},
      {"characters between 9 and A are dropped", ":;<=>?@", "", ""},
      {"blanks and control characters are dropped", " \t\r\n\x01\x16", "", ""},
      {"one digit among rejects", "x7!", "7", ""},
      {"look-alikes of hex digits are dropped", QStringLiteral(u"Ａ٣Łà𝟘"), "", ""},
      {"formatting and private-use characters are dropped",
       QStringLiteral(u"\u200d\u200e\ufeff\ue000"), "", ""},
      {"characters beyond the basic plane are dropped", QStringLiteral(u"😀"), "", ""},
      {"accepted after rejects", QStringLiteral(u"\u00e0Жc\u200d9"), "C9", ""},
      {"stray letters, then digits", "zz12", "12", ""},
      // More than a byte and no code: before, its first digits went in beside the old bytes.
      {"six bytes", "28 1D 3C 6B 05 00", std::nullopt, ""},
      {"a stray letter in a code", "28 1D 3C 6B 05 00 0G", std::nullopt, ""},
      {"words: a label before a byte", "Data: 7B", std::nullopt, ""},
      {"digits of three bytes", "123456", std::nullopt, ""},
  };
  for (const auto& [path, pathName] : kInsertPaths) {
    for (const Case& c : cases) {
      // Texts with no typed outcome are left out on the key paths, where their digits would run on
      // into Text2. This also means that c.typed holds a value whenever it is dereferenced below.
      if (!IsPaste(path) && !c.typed) continue;
      QTest::addRow("%s: %s", pathName, c.name)
          << path << c.text << (IsPaste(path) ? c.pasted : *c.typed);
    }
  }
}

void TestForm1::insertedText() {
  QFETCH(Path, path);
  QFETCH(QString, text);
  QFETCH(QString, expected);
  if (!PlatformHas(path)) QSKIP("no selection to paste with the middle button here");
  QVERIFY(driver_.Insert(path, 1, text));
  QCOMPARE(driver_.Box(1)->text(), expected);
  // An empty second box shows that nothing spilled over, which matters for the longer pasted
  // texts.
  QCOMPARE(driver_.Box(2)->text(), QString());
  // The focus moves on for a complete byte only; one character or none leaves it in Text1.
  QCOMPARE(driver_.FocusName(), expected.size() == 2 ? "Text2" : "Text1");
  QCOMPARE(driver_.ShownResultBackground(), driver_.StaleColour());
}

void TestForm1::insertionReplacesTheSelection_data() {
  QTest::addColumn<Path>("path");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("expected");
  for (const auto& [path, pathName] : kInsertPaths) {
    // A drop and a middle click put the text where the pointer is, not over the selection.
    if (path == Path::Drop || path == Path::MiddleClick) continue;
    QTest::addRow("%s: one character replaces both", pathName) << path << "c"
                                                               << "C";
    // A rejected character must not count as a replacement: deleting the selection before
    // filtering would leave the box empty instead of 12.
    QTest::addRow("%s: a rejected character keeps the selection", pathName) << path << "z"
                                                                            << "12";
    // On the key paths the e replaces the selected 12 and the 5 is added after it, so the
    // selection must be gone by the second key.
    QTest::addRow("%s: two characters replace both", pathName) << path << "e5"
                                                               << "E5";
  }
}

void TestForm1::insertionReplacesTheSelection() {
  QFETCH(Path, path);
  QFETCH(QString, text);
  QFETCH(QString, expected);
  driver_.Type("12");
  driver_.Press(keys::kBacktab);  // back into Text1, which selects its text
  // Makes sure there is a selection to replace; otherwise the final text would say nothing about
  // it.
  QCOMPARE(driver_.Box(1)->selectedText(), "12");
  QVERIFY(driver_.Insert(path, 1, text));
  QCOMPARE(driver_.Box(1)->text(), expected);
}

void TestForm1::typingRunsOnThroughTheBoxes() {
  // Fourteen digits are exactly seven full boxes, with no key pressed in between to move on.
  driver_.Type("0123456789abcd");
  QCOMPARE(driver_.InputTexts(), (QStringList{"01", "23", "45", "67", "89", "AB", "CD"}));
  QCOMPARE(driver_.FocusName(), "Text7");
  driver_.Type("e");  // a fifteenth digit: the box is full and the focus stays
  QCOMPARE(driver_.Box(7)->text(), "CD");
  QCOMPARE(driver_.FocusName(), "Text7");
}

void TestForm1::typingOverAnOldCodeReplacesIt() {
  driver_.Type("0123456789abcd");
  driver_.ClickButton();
  // Only Text1 is emptied by the click. The other boxes still hold two old digits when the focus
  // reaches them, so typing has to replace these rather than be stopped by the two-character
  // limit.
  driver_.ClickBox(1);
  driver_.Type("021CB801000000");
  QCOMPARE(driver_.InputTexts(), (QStringList{"02", "1C", "B8", "01", "00", "00", "00"}));
}

// --- Whole codes ---

namespace {

// The code in box order: family byte first, then the six ID bytes. The check byte is not part of
// it; wholeCodeFillsTheBoxes compares it after a calculation.
const QStringList kWorkedExample = {"28", "1D", "3C", "6B", "05", "00", "00"};

}  // namespace

// Wire order in the boxes, whatever the notation; one worked example in all of them.
void TestForm1::wholeCodeFillsTheBoxes_data() {
  QTest::addColumn<Path>("path");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("expected");
  // Some notations run backwards and have to be turned round. The sysfs name 28-0000056b3c1d gives
  // the family first and then the ID from its last byte, so 1d goes to Text2 and 05 to Text5. In
  // 0x9b0000056b3c1d28 the whole code is reversed, check byte included. The Tasmota line has only
  // six bytes in its Id, yet 28 is expected in Text1.
  const std::pair<const char*, QString> notations[] = {
      {"spaced, with check byte", "28 1D 3C 6B 05 00 00 9B"},
      {"colons, single-digit bytes", "28:1D:3C:6B:5:0:0:9B"},
      {"dots, no check byte", "28.1D.3C.6B.05.00.00"},
      {"continuous", "281D3C6B0500009B"},
      {"continuous, lower case, no check byte", "281d3c6b050000"},
      {"Russian-layout letters", QStringLiteral(u"28 1в 3с 6и 05 00 00")},
      {"C array", "{ 0x28, 0x1D, 0x3C, 0x6B, 0x5, 0x0, 0x0, 0x9B }"},
      {"sysfs name", "28-0000056b3c1d"},
      {"kernel log name", "28.0000056b3c1d.9b"},
      {"64-bit number", "0x9b0000056b3c1d28"},
      {"reversed, check byte first", "9B 00 00 05 6B 3C 1D 28"},
      {"wrong check byte", "28 1D 3C 6B 05 00 00 9C"},
      {"with a line break, as copied from a log", "28 1D 3C 6B 05 00 00 9B\n"},
      // Lines as the tools print them, the code among other words and numbers.
      {"an index before the code", "3: 28 1D 3C 6B 05 00 00 9B"},
      {"a 64-bit number after an index", "2 : 9b0000056b3c1d28"},
      {"a letter glued to the run", R"("label":"B,28-1D-3C-6B-05-00-00-9B")"},
      {"Tasmota JSON", R"("DS18B20-1":{"Id":"0000056B3C1D","Temperature":21.5})"},
      {"a temperature after the code", QStringLiteral(u"28 1D 3C 6B 05 00 00 9B 21.5°C")},
      {"a DigiTemp rc line", "ROM 1 0x28 0x1D 0x3C 0x6B 0x05 0x00 0x00 0x9B"},
  };
  for (const auto& [path, pathName] : kInsertPaths) {
    // Only the paste paths take a text as a whole; typed keys pass the character filter one by
    // one.
    if (!IsPaste(path)) continue;
    for (const auto& [name, text] : notations) {
      QTest::addRow("%s: %s", pathName, name) << path << text << kWorkedExample;
    }
  }
}

void TestForm1::wholeCodeFillsTheBoxes() {
  QFETCH(Path, path);
  QFETCH(QString, text);
  QFETCH(QStringList, expected);
  if (!PlatformHas(path)) QSKIP("no selection to paste with the middle button here");
  // Leaves an old code and a fresh result behind, so the test shows that the inserted code
  // replaces the old bytes and that the result turns stale.
  driver_.Type("99");
  driver_.ClickButton();
  // Inserting into a box in the middle shows that a whole code is laid out from Text1, not from
  // the box that received it.
  driver_.Box(4)->setFocus();
  QVERIFY(driver_.Insert(path, 4, text));
  QCOMPARE(driver_.InputTexts(), expected);
  QCOMPARE(driver_.ShownResultBackground(), driver_.StaleColour());
  QCOMPARE(driver_.FocusName(), "Text7");
  // 9B has to come from the seven boxes: the same value is expected for texts that carry no check
  // byte and for the one that ends in 9C.
  driver_.ClickButton();
  QCOMPARE(driver_.Box(8)->text(), "9B");
}

// --- Editing ---

void TestForm1::editingKeys_data() {
  using namespace keys;
  QTest::addColumn<QString>("start");
  QTest::addColumn<KeyStrokes>("keys");
  QTest::addColumn<QString>("expected");
  QTest::addColumn<QString>("clipboard");
  // Any change that leaves two characters moves the focus on, but an undo: it gives the box
  // its text back where the user is.
  QTest::addColumn<QString>("focus");
  QTest::newRow("Backspace deletes the last digit") << "12" << KeyStrokes{kBackspace} << "1"
                                                    << ""
                                                    << "Text1";
  QTest::newRow("Delete deletes the digit after the cursor")
      << "12" << KeyStrokes{kHome, kDelete} << "2"
      << ""
      << "Text1";
  // The cursor starts at the end, so Left puts it between the digits and Backspace removes the 1
  // in front of it, leaving 2.
  QTest::newRow("Left then Backspace") << "12" << KeyStrokes{kLeft, kBackspace} << "2"
                                       << ""
                                       << "Text1";
  QTest::newRow("Left then a digit goes in front") << "1" << KeyStrokes{kLeft, Char('3')} << "31"
                                                   << ""
                                                   << "Text2";
  QTest::newRow("Home, Right, Delete") << "12" << KeyStrokes{kHome, kRight, kDelete} << "1"
                                       << ""
                                       << "Text1";
  QTest::newRow("Home, Shift+Right, Backspace")
      << "12" << KeyStrokes{kHome, kShiftRight, kBackspace} << "2"
      << ""
      << "Text1";
  // Shift+Left selects just the 2, which the a replaces. The box then holds two characters again,
  // so the focus moves to Text2.
  QTest::newRow("Shift+Left selects, a digit replaces")
      << "12" << KeyStrokes{kShiftLeft, Char('a')} << "1A"
      << ""
      << "Text2";
  QTest::newRow("Ctrl+A then Delete empties") << "12" << KeyStrokes{Ctrl('a'), kDelete} << ""
                                              << ""
                                              << "Text1";
  QTest::newRow("Ctrl+A, Ctrl+C copies") << "12" << KeyStrokes{Ctrl('a'), Ctrl('c')} << "12"
                                         << "12"
                                         << "Text1";
  QTest::newRow("Ctrl+A, Ctrl+X cuts") << "12" << KeyStrokes{Ctrl('a'), Ctrl('x')} << ""
                                       << "12"
                                       << "Text1";
  QTest::newRow("Ctrl+Z undoes the last edit") << "12" << KeyStrokes{kBackspace, Ctrl('z')} << "12"
                                               << ""
                                               << "Text1";
  QTest::newRow("Escape and F2 change nothing") << "1" << KeyStrokes{kEscape, kF2} << "1"
                                                << ""
                                                << "Text1";
  // Shortcuts whose text is a printable character: held Ctrl or Meta types nothing.
  QTest::newRow("Ctrl+1 carrying 1 types nothing")
      << "1" << KeyStrokes{{Qt::Key_1, Qt::ControlModifier, "1"}} << "1"
      << ""
      << "Text1";
  QTest::newRow("Meta+A carrying a types nothing")
      << "1" << KeyStrokes{{Qt::Key_A, Qt::MetaModifier, "a"}} << "1"
      << ""
      << "Text1";
  QTest::newRow("Ctrl+Shift+F carrying F types nothing")
      << "1" << KeyStrokes{{Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier, "F"}} << "1"
      << ""
      << "Text1";
}

void TestForm1::editingKeys() {
  QFETCH(QString, start);
  QFETCH(KeyStrokes, keys);
  QFETCH(QString, expected);
  QFETCH(QString, clipboard);
  QFETCH(QString, focus);
  driver_.Type(start);
  if (start.size() == 2) driver_.Press(keys::kBacktab);  // the focus jumped on: come back
  // Coming back with Backtab selects the text. End drops that selection and puts the cursor behind
  // the last digit, the starting point that the rows count on.
  driver_.Press(keys::kEnd);
  QCOMPARE(driver_.FocusName(), "Text1");

  driver_.Press(keys);
  QCOMPARE(driver_.Box(1)->text(), expected);
  QCOMPARE(driver_.FocusName(), focus);
  // cleanup empties the clipboard after each row, so an empty text here shows that the keys copied
  // nothing.
  QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

void TestForm1::clickEmptiesTheBox_data() {
  QTest::addColumn<int>("box");
  QTest::addColumn<bool>("focusedBefore");
  for (int number = 1; number <= kInputBoxes; ++number) {
    QTest::addRow("Text%d, from another box", number) << number << false;
    QTest::addRow("Text%d, already focused", number) << number << true;
  }
}

void TestForm1::clickEmptiesTheBox() {
  QFETCH(int, box);
  QFETCH(bool, focusedBefore);
  driver_.Type("0123456789abcd");
  driver_.ClickButton();
  // After ClickButton the focus is on the button. Rows with focusedBefore first move it into the
  // box without the mouse, so both ways of arriving are followed by one single click.
  if (focusedBefore) driver_.Box(box)->setFocus(Qt::TabFocusReason);
  driver_.ClickBox(box);
  QCOMPARE(driver_.Box(box)->text(), QString());
  QCOMPARE(driver_.FocusName(), QStringLiteral("Text%1").arg(box));
  QCOMPARE(driver_.ShownResultBackground(), driver_.StaleColour());
  // Fourteen digits less the two of the clicked box.
  QCOMPARE(driver_.InputTexts().join("").size(), 12);  // the other boxes keep theirs
}

void TestForm1::undoBringsBackWhatAClickEmptied_data() {
  QTest::addColumn<bool>("byMenu");  // the box's context menu's Undo, or Ctrl+Z
  QTest::newRow("Ctrl+Z") << false;
  QTest::newRow("the context menu's Undo") << true;
}

void TestForm1::undoBringsBackWhatAClickEmptied() {
  QFETCH(bool, byMenu);
  driver_.Type("0123456789abcd");
  driver_.ClickButton();
  driver_.ClickBox(3);
  QCOMPARE(driver_.Box(3)->text(), QString());
  if (byMenu) {
    QMenu* menu = FormDriver::RightClick(driver_.Box(3), driver_.Box(3)->rect().center());
    QVERIFY(menu);
    const QList<QAction*> actions = menu->actions();
    // Looked up by the start of its text, because a shortcut can follow the name in the menu. The
    // name is the untranslated English one.
    const auto undo = std::find_if(actions.begin(), actions.end(), [](const QAction* action) {
      return action->text().startsWith(QStringLiteral("&Undo"));
    });
    // The end check comes first, so the iterator is not dereferenced when no Undo was found.
    QVERIFY(undo != actions.end() && (*undo)->isEnabled());
    // Clicks the entry in the open menu instead of triggering the action, so that the menu itself
    // is part of what is tested.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(*undo).center());
  } else {
    driver_.Press(keys::Ctrl('z'));
  }
  QCOMPARE(driver_.InputTexts(), (QStringList{"01", "23", "45", "67", "89", "AB", "CD"}));
  // The box is full again, but undo is the exception to moving on: the focus stays in Text3 and
  // does not jump to Text4.
  QCOMPARE(driver_.FocusName(), "Text3");
  // The result was made for this code, but the box has been edited since.
  QCOMPARE(driver_.ShownResultBackground(), driver_.StaleColour());
}

void TestForm1::otherButtonsDoNotEmptyTheBox() {
  driver_.Type("12");
  driver_.ClickBox(1, Qt::RightButton);
  // The right button may open a context menu, and an open popup would go on taking the input, so
  // it is closed.
  if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
  QCOMPARE(driver_.Box(1)->text(), "12");
}

void TestForm1::tabOrderGoesRound() {
  QStringList forward;
  // Nine stops make the full round: seven input boxes, the result box and the button. The
  // read-only result box can be reached by keyboard too, and the ninth step returns to Text1.
  for (int step = 0; step < 9; ++step) {
    driver_.Press(keys::kTab);
    forward << driver_.FocusName();
  }
  QCOMPARE(forward, (QStringList{"Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8",
                                 "Command1", "Text1"}));
  QStringList backward;
  for (int step = 0; step < 9; ++step) {
    driver_.Press(keys::kBacktab);
    backward << driver_.FocusName();
  }
  QCOMPARE(backward, (QStringList{"Command1", "Text8", "Text7", "Text6", "Text5", "Text4", "Text3",
                                  "Text2", "Text1"}));
}

void TestForm1::movingInChangesNoText() {
  driver_.Type("0123456789abcd");
  const QStringList boxes = driver_.InputTexts();
  driver_.ClickButton();
  // Steps 0 to 8 go once round forwards and steps 9 to 17 once round backwards, starting from the
  // button. Entering a box selects its text, which must not count as an edit, so the result has to
  // stay fresh.
  for (int step = 0; step < 18; ++step) driver_.Press(step < 9 ? keys::kTab : keys::kBacktab);
  QCOMPARE(driver_.InputTexts(), boxes);
  QCOMPARE(driver_.ShownResultBackground(), driver_.FreshColour());
}

void TestForm1::enterNeverPressesTheButton() {
  QSignalSpy clicks(driver_.Button(), &QPushButton::clicked);
  driver_.Type("1");
  // Nine rounds, from 0 to kResultBox inclusive, try both keys in the eight boxes and on the
  // button itself. The single digit typed before does not move the focus, so the walk starts in
  // Text1.
  for (int step = 0; step <= kResultBox; ++step) {
    driver_.Press(keys::kReturn);
    driver_.Press(keys::kEnter);
    driver_.Press(keys::kTab);
  }
  QCOMPARE(clicks.count(), 0);
  QCOMPARE(driver_.Box(kResultBox)->text(), QString());
  // A calculation would have padded this to 01, so the lone 1 shows that none took place, whatever
  // the click count says.
  QCOMPARE(driver_.Box(1)->text(), "1");
}

void TestForm1::resultBoxTakesNoInput() {
  driver_.Box(kResultBox)->setFocus(Qt::TabFocusReason);
  // The keys below go to the focused widget, so without this check an empty result box could
  // simply mean that they went elsewhere.
  QCOMPARE(driver_.FocusName(), "Text8");
  driver_.Type("12");
  driver_.PasteByKeys("34");
  driver_.Press(keys::kBackspace);
  QCOMPARE(driver_.Box(kResultBox)->text(), QString());
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
