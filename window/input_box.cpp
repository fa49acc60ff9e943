#include "input_box.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>
#include <utility>

namespace orvik {
namespace {

bool IsControl(char32_t c) {
  return QChar::category(c) == QChar::Other_Control;
}

// A key types text when neither Ctrl nor Meta is held (Ctrl+1 and Meta+A carry "1" and
// "a", and the copy, cut and undo shortcuts must keep working) and its text holds a
// character that is no control character. The keys that edit or move send either no
// text (the arrows, Home, End) or a control character (Backspace "\b", Delete "\x7f" on
// X11, Tab, Return, Escape), so the same rule leaves them to the base class.
bool TypesText(const QKeyEvent& event) {
  if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
  const QList<uint> text = event.text().toUcs4();
  return std::any_of(text.begin(), text.end(), [](uint c) { return !IsControl(c); });
}

}  // namespace

InputBox::InputBox(KeyPressHandler key_press, PasteHandler paste, QWidget* parent)
    : QLineEdit(parent), key_press_(std::move(key_press)), paste_(std::move(paste)) {
  connect(this, &QLineEdit::textChanged, this, [this] { emptied_.reset(); });
}

// Deleted as a selection, which the box's own undo keeps; setText would forget its history.
void InputBox::Empty() {
  if (text().isEmpty()) return;
  QString taken = text();
  selectAll();
  del();
  emptied_ = std::move(taken);
}

void InputBox::UndoEmptying() {
  if (emptied_ && text().isEmpty()) undo();
}

void InputBox::InsertFiltered(const QString& text) {
  for (const uint typed : text.toUcs4()) {
    const char32_t accepted = key_press_(typed);
    // Backspace is a key, handled as such before any text gets here; as text it is
    // nothing to insert.
    if (accepted == 0 || accepted == U'\b') continue;
    insert(QString::fromUcs4(&accepted, 1));
  }
}

void InputBox::paste() {
  PasteFrom(QClipboard::Clipboard);
}

void InputBox::PasteFrom(QClipboard::Mode mode) {
  if (!isReadOnly()) InsertPasted(QGuiApplication::clipboard()->text(mode));
}

void InputBox::InsertPasted(const QString& text) {
  if (!paste_(text)) InsertFiltered(text);
}

void InputBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {  // Ctrl+V and Shift+Insert
    paste();
    event->accept();
    return;
  }
  if (TypesText(*event)) {
    InsertFiltered(event->text());
    event->accept();
    return;
  }
  // The base class acts on the key alone; without the text it can insert nothing
  // unfiltered (it would type a Meta+letter or a formatting character).
  QKeyEvent without_text(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                         event->nativeVirtualKey(), event->nativeModifiers(), QString(),
                         event->isAutoRepeat(), event->count());
  QLineEdit::keyPressEvent(&without_text);
  event->setAccepted(without_text.isAccepted());
}

void InputBox::mousePressEvent(QMouseEvent* event) {
  // Here rather than on focus-in, which a box that already has the focus never gets.
  if (event->button() == Qt::LeftButton) emit clicked();
  QLineEdit::mousePressEvent(event);
}

void InputBox::mouseReleaseEvent(QMouseEvent* event) {
  // The base class would paste the X11 selection on a middle click unfiltered.
  if (event->button() == Qt::MiddleButton && !isReadOnly() &&
      QGuiApplication::clipboard()->supportsSelection()) {
    deselect();
    PasteFrom(QClipboard::Selection);
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void InputBox::dropEvent(QDropEvent* event) {
  if (isReadOnly() || !event->mimeData()->hasText()) {
    QLineEdit::dropEvent(event);
    return;
  }
  setCursorPosition(cursorPositionAt(event->position().toPoint()));
  event->acceptProposedAction();
  InsertPasted(event->mimeData()->text());
}

void InputBox::inputMethodEvent(QInputMethodEvent* event) {
  const QString committed = event->commitString();
  if (committed.isEmpty() || isReadOnly()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  InsertFiltered(committed);
  // The rest of the event, the text still being composed, is the base class's to show.
  QInputMethodEvent composing(event->preeditString(), event->attributes());
  QLineEdit::inputMethodEvent(&composing);
  event->accept();
}

}  // namespace orvik
