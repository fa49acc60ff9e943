#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include <orvik/core/rom_code.h>
#include <orvik/core/rom_code_notations.h>
#include <orvik/core/text_error.h>

// The one reader of ROM codes in text, built on the table of notations
// (rom_code_notations.h): whole copied lines (labels before, descriptions after, quotes,
// brackets, paths), free text such as a kernel log, and a text meant as one code alone.
// Texts come as UTF-16 (the window) or as UTF-8 (romcrc), which it reads as they are.
namespace orvik {

struct FoundRomCode {
  // Made with its members' own values alone. Not `= default`: then one value-made, as a
  // std::variant's result is, would be zeroed whole first, the room for an error included.
  FoundRomCode() {}

  RomCode code;
  CheckByteVerdict verdict = CheckByteVerdict::kAbsent;
  // code.RightCheckByte(), as the reader computed it to weigh the readings.
  std::uint8_t right_check_byte = 0;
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
  // In free text a bare run of digits or of bytes (281D3C6B0500009B, 28 1D 3C ..., a list of
  // decimals) is any number until its check byte is right and its family is neither 00 nor FF,
  // or a label says it is a code (ROM = 28 ..., Address: 0x28, ...); the one-code reader, whose
  // text is meant to hold a code, takes it anyway. Names, C arrays, 0x lists and bytes
  // literals say what they are and count without.
  bool bare_needs_right_check = true;
  // A line that cannot hold a code (RomCodeSearchStart finds no place for one) is passed over
  // in one quick loop: what makes a search of a large log fast. Off, every line is read token
  // by token, which also finds a C array or list split over lines; the one-code reader reads
  // that way.
  bool pass_over_lines_without_code = true;
};

// Calls `found` for every code in the text, in text order, every occurrence; stops early when
// it returns false. Linear in the text's length and in bounded memory whatever the text, a line
// of 10 MB included: it keeps a window of a few hundred tokens, never the text's lines. UTF-8
// is read leniently: a byte that is no UTF-8 is a character of its own, and no code.
void ForEachRomCode(std::u16string_view text, const FindOptions& options,
                    const std::function<bool(const FoundRomCode&)>& found);
void ForEachRomCode(std::string_view utf8, const FindOptions& options,
                    const std::function<bool(const FoundRomCode&)>& found);

// Every occurrence of every code in the text, in text order (romcrc --scan says where each
// was found), at most kMaxFoundRomCodes of them.
inline constexpr std::size_t kMaxFoundRomCodes = 10000;
std::vector<FoundRomCode> FindRomCodes(std::u16string_view text, const FindOptions& options = {});

// The first occurrence of each code, in text order (what a menu of the codes in a paste lists).
std::vector<FoundRomCode> DistinctRomCodes(const std::vector<FoundRomCode>& found);

// No notation of a whole ROM code needs more (UTF-16) characters: longer text that holds
// nothing but a code's characters is refused as too long.
inline constexpr std::size_t kMaxRomCodeTextLength = 200;

// The one code of a text meant to hold one (a romcrc argument or line, a paste): a code in
// any notation, alone (where the letters of typing count: lower case, and the Russian-layout
// ф и с в у а as A-F) or among other words. Anything else is a TextError at the first
// character that breaks the notation that matched furthest: in a text of nothing but a code's
// characters, whatever is wrong with it; among words, a code of its size written wrong (a
// letter for a digit, a third digit), else kNoCode or kBareId; kTwoCodes (at the second code,
// both in `codes`) when it holds two different ones. Reading allocates nothing but for two codes.
struct NotOneRomCode {
  TextError error;
  std::vector<FoundRomCode> codes;  // kTwoCodes: the first two different codes, in text order
};
using OneRomCodeResult = std::variant<FoundRomCode, NotOneRomCode>;
OneRomCodeResult ReadOneRomCode(std::u16string_view text, const FindOptions& options = {});
// UTF-8 that is known to be valid (see FindUtf8Fault).
OneRomCodeResult ReadOneRomCode(std::string_view utf8, const FindOptions& options = {});

// The code alone, without where it stood.
using RomCodeTextResult = std::variant<RomCode, TextError>;
RomCodeTextResult ReadRomCodeText(std::u16string_view text);

// A cheap test of a line's words, derived from the table of notations: where in the line the
// reader may begin for the first code it can find there, as far before that code as the
// reader looks back for it (a name from its family code, a run of bytes from the line's start,
// any other a dozen tokens before its word), or the line's length when it can hold none. Text
// before that may be passed over (romcrc --scan; the reader's own pass over lines without a
// code). A line with a Python bytes literal, or anything but ASCII, gives 0. With
// `family_given` (FindOptions::family), a bare 48-bit ID is a code too.
std::size_t RomCodeSearchStart(std::string_view line, bool family_given);
std::size_t RomCodeSearchStart(std::u16string_view line, bool family_given);

// The same test over many lines at once, each ended by \n: the first line in which it finds a
// place for a code, and where in it to begin, as it would in that line alone; or 0 where a run
// of bytes that goes on from the line before completes first. The lines before it hold none.
// Most lines of a log hold no code, and are passed over 64 characters at a time, never cut out
// one by one.
struct RomCodeLineStart {
  std::size_t begin = 0;  // of the line, in the text
  std::size_t end = 0;    // at its \n, or the text's end; any CR before the \n included
  std::size_t start = 0;  // in the line
};
std::optional<RomCodeLineStart> RomCodeSearchLines(std::string_view lines, bool family_given);

}  // namespace orvik
