#pragma once

// Drives a Form1 as a user does: keys go to the widget with the focus, with the text a
// real X11 keyboard sends (Delete "\x7f", Ctrl+letter a control character), and
// clicks go to the controls by their names.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QTest>
#include <memory>

#include <orvik/window/form1.h>
#include <orvik/window/palette_contrast.h>

struct KeyStroke {
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers;
  QString text;
};
using KeyStrokes = QList<KeyStroke>;
Q_DECLARE_METATYPE(KeyStroke)

// One code point as text. QString::fromUcs4 would drop U+FEFF as a byte order mark.
inline QString CodePointText(char32_t c) {
  return QStringView(QChar::fromUcs4(c)).toString();
}

namespace keys {

// A character as the keyboard types it: Latin letters and digits on their keys, capitals
// with Shift, everything else (Cyrillic, symbols) with its text only.
inline KeyStroke Char(char32_t c) {
  KeyStroke stroke;
  stroke.text = CodePointText(c);
  const char32_t upper = QChar::toUpper(c);
  if (upper >= U'A' && upper <= U'Z') {
    stroke.key = Qt::Key(Qt::Key_A + (upper - U'A'));
  } else if (c >= U'0' && c <= U'9') {
    stroke.key = Qt::Key(Qt::Key_0 + (c - U'0'));
  }
  if (QChar::isUpper(c)) stroke.modifiers = Qt::ShiftModifier;
  return stroke;
}

inline KeyStrokes Chars(const QString& text) {
  KeyStrokes strokes;
  for (const uint c : text.toUcs4()) strokes << Char(c);
  return strokes;
}

// Ctrl+letter sends the control character of the letter, as on X11.
inline KeyStroke Ctrl(char letter) {
  const char upper = static_cast<char>(letter & ~0x20);
  return {Qt::Key(Qt::Key_A + (upper - 'A')), Qt::ControlModifier,
          QString(QChar(char16_t(upper & 0x1F)))};
}

inline const KeyStroke kBackspace{Qt::Key_Backspace, {}, QStringLiteral("\b")};
inline const KeyStroke kDelete{Qt::Key_Delete, {}, QStringLiteral("\x7f")};
inline const KeyStroke kLeft{Qt::Key_Left, {}, {}};
inline const KeyStroke kRight{Qt::Key_Right, {}, {}};
inline const KeyStroke kShiftLeft{Qt::Key_Left, Qt::ShiftModifier, {}};
inline const KeyStroke kShiftRight{Qt::Key_Right, Qt::ShiftModifier, {}};
inline const KeyStroke kHome{Qt::Key_Home, {}, {}};
inline const KeyStroke kEnd{Qt::Key_End, {}, {}};
inline const KeyStroke kTab{Qt::Key_Tab, {}, QStringLiteral("\t")};
inline const KeyStroke kBacktab{Qt::Key_Backtab, Qt::ShiftModifier, {}};
inline const KeyStroke kReturn{Qt::Key_Return, {}, QStringLiteral("\r")};
inline const KeyStroke kEnter{Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r")};
inline const KeyStroke kEscape{Qt::Key_Escape, {}, QStringLiteral("\x1b")};
inline const KeyStroke kShiftInsert{Qt::Key_Insert, Qt::ShiftModifier, {}};
inline const KeyStroke kF2{Qt::Key_F2, {}, {}};

}  // namespace keys

class FormDriver {
 public:
  // A fresh window, shown and active, as at the program's start.
  bool Start() {
    form_ = std::make_unique<orvik::Form1>();
    form_->show();
    form_->activateWindow();
    return QTest::qWaitForWindowActive(form_.get());
  }
  void Stop() { form_.reset(); }

  orvik::Form1& Form() { return *form_; }
  // Text1 ... Text8 by their number.
  QLineEdit* Box(int number) const {
    return form_->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(number));
  }
  QPushButton* Button() const { return form_->findChild<QPushButton*>(QStringLiteral("Command1")); }
  QStringList InputTexts() const {
    QStringList texts;
    for (int number = 1; number <= orvik::layout::kInputBoxes; ++number) {
      texts << Box(number)->text();
    }
    return texts;
  }
  QString FocusName() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
  }

  void Press(const KeyStroke& stroke) {
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), stroke.key, stroke.text,
                        stroke.modifiers);
  }
  void Press(const KeyStrokes& strokes) {
    for (const KeyStroke& stroke : strokes) Press(stroke);
  }
  void Type(const QString& text) { Press(keys::Chars(text)); }

  void ClickBox(int number, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(Box(number), button, {}, Box(number)->rect().center());
  }
  void ClickButton() { QTest::mouseClick(Button(), Qt::LeftButton); }
  void PasteByKeys(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    Press(keys::Ctrl('v'));
  }

  // The result box's background as painted, away from its text.
  QColor ShownResultBackground() const {
    QLineEdit* box = Box(orvik::layout::kRowBoxes);
    const QImage image = box->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(
        QPoint(qRound(kBackgroundProbe * ratio), qRound(box->height() / 2 * ratio)));
  }
  QColor StaleColour() const {
    return orvik::StaleResultColour(form_->palette(), QPalette::Active);
  }
  QColor FreshColour() const { return form_->palette().color(QPalette::Base); }

 private:
  static constexpr int kBackgroundProbe = 4;
  std::unique_ptr<orvik::Form1> form_;
};
