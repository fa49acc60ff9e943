#pragma once

// Drives a Form1 as a user does: keys go to the widget with the focus, with the text a
// real X11 keyboard sends (Delete "\x7f", Ctrl+letter a control character), and
// clicks go to the controls by their names.

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <utility>

#include <orvik/window/form1.h>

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

// The ways text gets into a box.
enum class InsertPath { Typed, CtrlV, ShiftInsert, ContextMenu, MiddleClick, Drop, InputMethod };
Q_DECLARE_METATYPE(InsertPath)

inline const std::pair<InsertPath, const char*> kInsertPaths[] = {
    {InsertPath::Typed, "typed"},
    {InsertPath::CtrlV, "Ctrl+V"},
    {InsertPath::ShiftInsert, "Shift+Insert"},
    {InsertPath::ContextMenu, "context menu Paste"},
    {InsertPath::MiddleClick, "middle click"},
    {InsertPath::Drop, "drop"},
    {InsertPath::InputMethod, "input method"},
};

// The balloon a tooltip shows, as the user sees it; empty while none is up.
inline QString ShownBalloon() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible()) {
      return static_cast<QLabel*>(widget)->text();
    }
  }
  return {};
}

// The paths that paste or drop; typing and input methods bring characters, not codes.
inline bool IsPaste(InsertPath path) {
  return path != InsertPath::Typed && path != InsertPath::InputMethod;
}

// Whether this platform has the path: only the offscreen one lacks a selection, and on X11
// the middle-click rows must run.
inline bool PlatformHas(InsertPath path) {
  if (path != InsertPath::MiddleClick || QGuiApplication::clipboard()->supportsSelection()) {
    return true;
  }
  if (QGuiApplication::platformName() == QLatin1String("xcb")) qFatal("X11 without a selection");
  return false;
}

// The menu that is up and takes the keys, if any.
inline QMenu* OpenMenu() {
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

inline void CloseMenus() {
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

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

  // The press of the right button, then the context menu event that the window system
  // makes of it (QTest sends mouse events to the widget, past the window that would make
  // it); the menu that opened.
  static QMenu* RightClick(QWidget* widget, QPoint at) {
    QTest::mousePress(widget, Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    QMenu* menu = OpenMenu();
    if (menu) QTest::mouseRelease(widget, Qt::RightButton, {}, at);
    return menu;
  }

  // Text into box `number` by one of the paths; false when the path could not be taken.
  bool Insert(InsertPath path, int number, const QString& text) {
    QLineEdit* target = Box(number);
    switch (path) {
      case InsertPath::Typed:
        Type(text);
        return true;
      case InsertPath::CtrlV:
        PasteByKeys(text);
        return true;
      case InsertPath::ShiftInsert:
        QGuiApplication::clipboard()->setText(text);
        Press(keys::kShiftInsert);
        return true;
      case InsertPath::ContextMenu: {
        // The menu a right click opens, and a click on its Paste.
        QGuiApplication::clipboard()->setText(text);
        QMenu* menu = RightClick(target, target->rect().center());
        if (!menu) return false;
        for (QAction* action : menu->actions()) {
          if (!action->text().startsWith(QStringLiteral("&Paste"))) continue;
          QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
          return true;
        }
        return false;
      }
      case InsertPath::MiddleClick:
        QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
        ClickBox(number, Qt::MiddleButton);
        return true;
      case InsertPath::Drop: {
        // As a drag brings it: entering the box makes it the target of the drop.
        QMimeData data;
        data.setText(text);
        const QPoint where = target->rect().center();
        QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
        return true;
      }
      case InsertPath::InputMethod: {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(target, &event);
        return true;
      }
    }
    return false;
  }

  // The result box's background as painted, away from its text.
  QColor ShownResultBackground() const {
    QLineEdit* box = Box(orvik::layout::kRowBoxes);
    const QImage image = box->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(
        QPoint(qRound(kBackgroundProbe * ratio), qRound(box->height() / 2 * ratio)));
  }
  // The result's background under the palette the window tests run with, Fusion's, which
  // the offscreen platform and a bare X server both give: written out, never asked of the
  // window. Stale is the palette's Button, which stands apart from its Base.
  static QColor StaleColour() { return {0xef, 0xef, 0xef}; }
  static QColor FreshColour() { return {0xff, 0xff, 0xff}; }
  // The stale result's text: Fusion's placeholder, #80000000, laid over StaleColour().
  static QColor StaleTextColour() { return {0x77, 0x77, 0x77}; }

 private:
  static constexpr int kBackgroundProbe = 4;
  std::unique_ptr<orvik::Form1> form_;
};
