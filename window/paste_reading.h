#pragma once

#include <QString>
#include <cstddef>
#include <variant>
#include <vector>

#include <orvik/core/rom_code.h>
#include <orvik/core/text_error.h>

namespace orvik {

// A pasted or dropped text read whole, before any of it reaches a box.

// One code: it fills the seven boxes.
struct PastedCode {
  RomCode code;
};

// A code the user must choose: several different codes (a block of a kernel log), or one
// code that reads two ways with nothing to decide between them.
struct OfferedRomCode {
  RomCode code;
  bool uncertain = false;  // one of two readings of the same text
};
struct PastedChoice {
  std::vector<OfferedRomCode> codes;  // in text order, at most kMaxOfferedCodes
  bool two_readings = false;          // the codes are the two readings of one code
  bool more = false;                  // the text holds further codes, not offered
};
inline constexpr std::size_t kMaxOfferedCodes = 24;

// No code, and more than one byte's text: no box changes, and the reader says why.
struct PastedNothing {
  TextError error;
};

// The text of one byte at most (1A, ф1, 0x1A): its digits go into the one box as if typed.
struct PastedByte {
  QString digits;
};

using PasteReading = std::variant<PastedCode, PastedChoice, PastedNothing, PastedByte>;

PasteReading ReadPaste(const QString& text);

}  // namespace orvik
