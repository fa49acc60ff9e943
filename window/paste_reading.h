#pragma once

#include <QString>
#include <cstddef>
#include <variant>
#include <vector>

#include <orvik/core/rom_code.h>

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

// No code, and the text is words or a log line: nothing changes.
struct PastedWords {};

// No code, and the text is meant for the one box: it goes through the key filter as if
// typed, at most two digits.
struct PastedForTheBox {};

using PasteReading = std::variant<PastedCode, PastedChoice, PastedWords, PastedForTheBox>;

// Where a text holds no code, it is for the one box when it is short, no longer than any
// notation of a code (kMaxRomCodeTextLength), and holds no word. A word is
// kWordLetters letters or more in a row of which at least one is no hex digit as typing
// reads letters (ф и с в у а count as A-F): "Data", "slave", "Searching". So a byte
// with a prefix or a stray character ("zz12", "$1F", "ф1", "ab"), a code cut short or
// with a typo ("28 1D 3C 6B 05 00 0G") and a word of hex letters ("cafe") go into the
// box as typed before, while a log line, a label with words and any long text change
// nothing, instead of giving the box the hex letters of their words.
inline constexpr int kWordLetters = 4;

PasteReading ReadPaste(const QString& text);

}  // namespace orvik
