#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <functional>
#include <optional>

namespace orvik {

// One of the seven boxes that take a byte of the ROM code. Whatever way text arrives,
// typed, pasted, dropped or from an input method, it goes through InsertFiltered, so each
// character passes the window's KeyPress handler before the box's two-character limit;
// pasted and dropped text is first offered whole to the window's Paste handler.
class InputBox : public QLineEdit {
  Q_OBJECT

 public:
  // Gets every character that would enter the box; returns the character to insert
  // in its place, or 0 to drop it.
  using KeyPressHandler = std::function<char32_t(char32_t typed)>;
  // Gets pasted or dropped text before anything else; returns true when it took the text
  // whole, and the box then inserts nothing.
  using PasteHandler = std::function<bool(const QString& text)>;

  InputBox(KeyPressHandler key_press, PasteHandler paste, QWidget* parent);

  // The one way in: inserts the accepted characters one by one at the cursor, the first
  // replacing a selection; what the length limit refuses is dropped.
  void InsertFiltered(const QString& text);

  // Empties the box as an edit, which Ctrl+Z (and the menu's Undo) takes back.
  void Empty();
  // Takes back the last Empty, if the box has not changed since.
  void UndoEmptying();

 public slots:
  // Hides QLineEdit::paste: the standard context menu connects its Paste action to
  // "paste()" by name, and that name now finds this slot.
  void paste();

 signals:
  // A left click into the box, also when it already has the focus.
  void clicked();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  void PasteFrom(QClipboard::Mode mode);
  void InsertPasted(const QString& text);

  KeyPressHandler key_press_;
  PasteHandler paste_;
  // What the last Empty took, until the box changes again.
  std::optional<QString> emptied_;
};

}  // namespace orvik
