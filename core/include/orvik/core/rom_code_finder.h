#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include <orvik/core/rom_code_text.h>
#include <orvik/core/text_error.h>

// Finds ROM codes in text as 1-Wire software prints it: whole copied lines (labels before,
// descriptions after, quotes, brackets, paths) and free text such as a kernel log.
namespace orvik {

enum class CheckByteVerdict {
  kAbsent,  // the text gave seven bytes
  kRight,
  kWrong,
};

struct FoundRomCode {
  RomCode code;
  CheckByteVerdict verdict = CheckByteVerdict::kAbsent;
  // Where the code's text starts and how long it is, in characters (code points) from 0, as
  // TextError counts them. A label that belongs to the code (` crc 9b`) is inside.
  std::size_t position = 0;
  std::size_t length = 0;
  // Several readings fit and no evidence decided between them: `code` is the more likely
  // one, `other_reading` the next; never present it as sure.
  bool uncertain = false;
  std::optional<RomCode> other_reading;
};

// Two finds are the same code when their bytes and check byte are.
bool SameRomCode(const FoundRomCode& a, const FoundRomCode& b);

struct FindOptions {
  // The family code for a bare 48-bit ID of 12 digits (the serial number, most significant
  // byte first, as Tasmota prints it); without it such an ID is no code.
  std::optional<std::uint8_t> family;
  // In free text a bare run of digits or of bytes (281D3C6B0500009B, 28 1D 3C ..., a list
  // of decimals) is any number until its check byte is right in one reading and its family
  // is neither 00 nor FF (zeros have a right check byte); the one-code reader, whose text is
  // meant to hold a code, takes it anyway. Names, C arrays with 0x and bytes literals say
  // what they are and count without.
  bool bare_needs_right_check = true;
  // A line that cannot hold a code (RomCodeSearchStart, rom_code_candidates.h, finds no
  // place for one) is passed over in one quick loop: what makes a search of a large log
  // fast. Off, every line is read token by token, which also finds a C array or list split
  // over lines; the one-code reader reads that way.
  bool pass_over_lines_without_code = true;
};

// Calls `found` for every code in the text, in text order, every occurrence; stops early
// when it returns false. Linear in the text's length and in bounded memory whatever the
// text, a line of 10 MB included: it keeps a window of a few hundred tokens, never the text's
// lines, and each pattern looks a bounded number of tokens ahead.
void ForEachRomCode(std::u16string_view text, const FindOptions& options,
                    const std::function<bool(const FoundRomCode&)>& found);

// Every occurrence of every code in the text, in text order (romcrc --scan says where each
// was found), at most kMaxFoundRomCodes of them.
inline constexpr std::size_t kMaxFoundRomCodes = 10000;
std::vector<FoundRomCode> FindRomCodes(std::u16string_view text, const FindOptions& options = {});

// The first occurrence of each code, in text order (what a menu of the codes in a paste lists).
std::vector<FoundRomCode> DistinctRomCodes(const std::vector<FoundRomCode>& found);

// The one code of a text meant to hold one (a romcrc argument or line, a paste): the whole
// text in any notation ReadRomCodeText reads, with the letters of typing, or exactly one
// code among other words. Anything else is a TextError: the whole text's own fault when it
// looks like one code written wrong, kNoCode or kBareId when it holds none, kTwoCodes (at
// the second code, both in `codes`) when it holds two different ones.
struct NotOneRomCode {
  TextError error;
  std::vector<FoundRomCode> codes;  // kTwoCodes: the first two different codes, in text order
};
using OneRomCodeResult = std::variant<FoundRomCode, NotOneRomCode>;
OneRomCodeResult ReadOneRomCode(std::u16string_view text, const FindOptions& options = {});

}  // namespace orvik
