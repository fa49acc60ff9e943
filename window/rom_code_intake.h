#pragma once

#include <QObject>
#include <array>
#include <cstdint>
#include <optional>

#include <orvik/core/rom_code.h>
#include <orvik/window/form1_layout.h>

QT_BEGIN_NAMESPACE
class QLineEdit;
QT_END_NAMESPACE

namespace orvik {

class InputBox;
struct PastedChoice;

// Whole ROM codes coming into Text1 ... Text7, pasted, dropped or read from the bus, and what
// the window says of them: the family box names the family, and after the calculation the
// result box says whether a check byte that came with the code was right.
class RomCodeIntake : public QObject {
  Q_OBJECT

 public:
  enum class Source { kPaste, kBus };
  using InputBoxes = std::array<InputBox*, layout::kInputBoxes>;

  RomCodeIntake(const InputBoxes& inputs, QLineEdit& result, QObject* parent);

  // The Paste handler of input box `box` (0 for Text1), which reads the text whole
  // (ReadPaste): one code fills the boxes; several codes, or one that reads two ways, open
  // a menu of them at the box, and the one chosen fills the boxes (Escape fills nothing);
  // one byte's text goes into the box as typed; anything else changes no box, and a balloon
  // at the box says why. Always true: the box itself inserts nothing.
  bool Paste(int box, const QString& text);

  // Writes the code into Text1 ... Text7, each box as an edit, so the result goes stale; the
  // focus ends in Text7 as after typing the fourteen digits. The check byte is not written:
  // the button computes it, and then Calculated says whether this one was right; a wrong one
  // is also said at once, in a balloon at box `box`.
  void Fill(const RomCode& code, Source source, int box = layout::kInputBoxes - 1);

  // After a calculation, of the boxes' bytes and their check byte: when they are the code
  // that the last Fill wrote and that came with a check byte, the result box's tooltip and
  // accessible description name that byte and say whether it was right; otherwise they
  // are empty.
  void Calculated(const RomCode& calculated);

 signals:
  // The menu of pasted codes closed with none chosen (Escape, a click elsewhere).
  void choiceDeclined(int box);

 private:
  void OfferChoice(int box, const PastedChoice& choice);
  void Tell(int box, const QString& text);
  QString CheckByteNote(std::uint8_t given, std::uint8_t right) const;
  void NameFamily();

  InputBoxes inputs_;
  QLineEdit& result_;
  std::optional<RomCode> filled_;
  Source filled_from_ = Source::kPaste;
};

}  // namespace orvik
