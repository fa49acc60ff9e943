#include <orvik/core/rom_code_finder.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include <orvik/core/rom_code_candidates.h>
#include <orvik/core/rom_code_format.h>
#include <orvik/core/utf16.h>

#include "rom_code_patterns.h"
#include "text_fault_messages.h"
#include "token_window.h"
#include "whole_rom_code_text.h"

namespace orvik {
namespace {

// What a scan saw besides the codes: a bare ID the caller gave no family for.
struct ScanNotes {
  std::optional<std::size_t> id_without_family;  // its position
};

// No device has family 00 or FF, which a bus of zeros or of ones would give; zeros even
// have a right check byte. A bare number in free text must show more than that.
constexpr std::uint8_t kNoFamilyZeros = 0x00;
constexpr std::uint8_t kNoFamilyOnes = 0xFF;

bool LooksLikeDevice(const FoundRomCode& code) {
  const std::uint8_t family = code.code.bytes[0];
  return code.verdict == CheckByteVerdict::kRight && family != kNoFamilyZeros &&
         family != kNoFamilyOnes;
}

// A template, not std::function, so that a one-code read allocates nothing for its callback.
template <typename Found>
void Scan(std::u16string_view text, const FindOptions& options, Found&& found, ScanNotes* notes) {
  TokenWindow window(text, options.pass_over_lines_without_code);
  std::size_t index = 0;
  for (;;) {
    const Token& token = window.At(index, 0);
    if (token.kind == TokenKind::kEnd) return;
    if (!CanStartRomCode(token)) {
      ++index;
      continue;
    }
    const TokenCursor at(window, index);
    const std::optional<RomCodeCandidate> candidate = MatchRomCode(text, at, options);
    if (!candidate) {
      ++index;
      continue;
    }
    if (candidate->id_without_family) {
      if (notes && !notes->id_without_family) notes->id_without_family = token.position;
      index += candidate->tokens;
      continue;
    }
    FoundRomCode code = DecideReading(std::span(candidate->readings).first(candidate->count));
    const Token& last = at[static_cast<std::ptrdiff_t>(candidate->tokens) - 1];
    code.position = token.position;
    code.length = last.position + last.length - token.position;
    index += candidate->tokens;
    if (candidate->bare && options.bare_needs_right_check && !LooksLikeDevice(code)) continue;
    if (!found(code)) return;
  }
}

// The keys A-F under the Russian layout, which whole-code text reads as A-F.
constexpr std::u16string_view kTypedLetters = u"фисвуаФИСВУА";
constexpr char16_t kNoBreakSpace = u'\u00A0';
constexpr char16_t kFirstNonAscii = 0x80;

constexpr bool IsTypedLetter(char16_t c) {
  return kTypedLetters.find(c) != std::u16string_view::npos;
}

constexpr bool IsWholeTextBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' ||
         c == kNoBreakSpace;
}

// What an ASCII character is to the tests below, as bits; they look at every character.
enum AsciiTrait : std::uint8_t {
  kOfNotation = 1 << 0,  // digits, a-f, x of 0x, separators, braces and blanks
  kLetter = 1 << 1,
  kHexLetter = 1 << 2,
  kPrefixX = 1 << 3,      // the x of 0x after a 0
  kPlainLetter = 1 << 4,  // a letter that is no hex digit
};

constexpr auto kAsciiTraits = [] {
  constexpr std::u16string_view kNotation = u":.,-{}xX";
  std::array<std::uint8_t, kFirstNonAscii> traits{};
  for (char16_t c = 0; c < traits.size(); ++c) {
    const bool hex_letter = (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if ((c >= u'0' && c <= u'9') || hex_letter || IsWholeTextBlank(c) ||
        kNotation.find(c) != std::u16string_view::npos) {
      traits[c] |= kOfNotation;
    }
    if (letter) traits[c] |= kLetter;
    if (hex_letter) traits[c] |= kHexLetter;
    if (c == u'x' || c == u'X') traits[c] |= kPrefixX;
    if (letter && !hex_letter) traits[c] |= kPlainLetter;
  }
  return traits;
}();

// Only what a whole code in one of the notations is written with: digits, the letters of
// typing, x of 0x, separators, braces and blanks. All of it lies in the Basic Multilingual
// Plane, so its UTF-16 units are its characters.
bool LooksLikeOneCode(std::u16string_view text) {
  return std::ranges::all_of(text, [](char16_t c) {
    if (c < kFirstNonAscii) return (kAsciiTraits[c] & kOfNotation) != 0;
    return c == kNoBreakSpace || IsTypedLetter(c);
  });
}

// Latin and Cyrillic letters; signs and emoji are no words. The x of 0x is no letter here.
bool IsLetterAt(std::u16string_view text, std::size_t i) {
  const char16_t c = text[i];
  if (c >= kFirstNonAscii) return (c >= 0x00C0 && c <= 0x024F) || (c >= 0x0400 && c <= 0x04FF);
  const unsigned traits = kAsciiTraits[c];
  return (traits & kLetter) != 0 && !((traits & kPrefixX) != 0 && i > 0 && text[i - 1] == u'0');
}

// A letter that is no hex digit, even typed.
bool IsPlainLetterAt(std::u16string_view text, std::size_t i) {
  const char16_t c = text[i];
  if (c < kFirstNonAscii && (kAsciiTraits[c] & kPlainLetter) == 0) return false;
  return IsLetterAt(text, i) && !IsTypedLetter(c);
}

// A word of two letters or more that no hex digits make: a text with one is words, not a
// code written wrong. Such a word has a plain letter with a letter beside it.
bool HasPlainWord(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsPlainLetterAt(text, i)) continue;
    if ((i > 0 && IsLetterAt(text, i - 1)) || (i + 1 < text.size() && IsLetterAt(text, i + 1))) {
      return true;
    }
  }
  return false;
}

std::pair<std::size_t, std::size_t> Trimmed(std::u16string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsWholeTextBlank(text[begin])) ++begin;
  while (end > begin && IsWholeTextBlank(text[end - 1])) --end;
  return {begin, end};
}

std::string Describe(const FoundRomCode& found) {
  std::string text;
  for (char16_t c : FormatRomCode(found.code)) text += static_cast<char>(c);
  return text + " at " + std::to_string(found.position);
}

NotOneRomCode Fault(TextFault fault, std::size_t position, TextMessage message) {
  return {TextError{fault, position, std::nullopt, message}, {}};
}

}  // namespace

bool SameRomCode(const FoundRomCode& a, const FoundRomCode& b) {
  return a.code.bytes == b.code.bytes && a.code.check_byte == b.code.check_byte;
}

void ForEachRomCode(std::u16string_view text, const FindOptions& options,
                    const std::function<bool(const FoundRomCode&)>& found) {
  Scan(text, options, found, nullptr);
}

std::vector<FoundRomCode> FindRomCodes(std::u16string_view text, const FindOptions& options) {
  std::vector<FoundRomCode> found;
  ForEachRomCode(text, options, [&found](const FoundRomCode& code) {
    found.push_back(code);
    return found.size() < kMaxFoundRomCodes;
  });
  return found;
}

std::vector<FoundRomCode> DistinctRomCodes(const std::vector<FoundRomCode>& found) {
  std::vector<FoundRomCode> distinct;
  for (const FoundRomCode& code : found) {
    const auto same = [&code](const FoundRomCode& seen) { return SameRomCode(seen, code); };
    if (std::ranges::none_of(distinct, same)) distinct.push_back(code);
  }
  return distinct;
}

OneRomCodeResult ReadOneRomCode(std::u16string_view text, const FindOptions& options) {
  // A text of nothing but a code's characters is read whole, or refused for what is wrong
  // with it as a whole, rather than for a part that happens to be a code: unless the code
  // found (once, or again and again with blanks between) makes up all of it. Such a text is
  // all in the Basic Multilingual Plane, so positions and UTF-16 units agree. (Only a search
  // that finds something asks.)
  bool one_code_shape = false;
  const auto [begin, end] = Trimmed(text);
  std::size_t covered_to = begin;
  bool covered = true;
  const auto cover = [&](const FoundRomCode& code) {
    if (!one_code_shape) return;
    covered =
        covered && code.position >= covered_to &&
        std::all_of(text.begin() + covered_to, text.begin() + code.position, IsWholeTextBlank);
    covered_to = code.position + code.length;
  };

  std::optional<FoundRomCode> first;
  std::optional<FoundRomCode> second;
  ScanNotes notes;
  // A text with no place for a code (line breaks count as blanks there, so an array split
  // over lines keeps its place) is not searched: what is wrong with it is said at once.
  if (RomCodeSearchStart(text) != text.size()) {
    one_code_shape = text.size() <= kMaxRomCodeTextLength && LooksLikeOneCode(text);
    FindOptions one_code = options;
    one_code.bare_needs_right_check = false;
    one_code.pass_over_lines_without_code = false;
    Scan(
        text, one_code,
        [&](const FoundRomCode& code) {
          if (!first) {
            first = code;
          } else if (!SameRomCode(*first, code)) {
            second = code;
            return false;
          }
          cover(code);
          return true;
        },
        &notes);
  }

  if (second) {
    NotOneRomCode two =
        Fault(TextFault::kTwoCodes, second->position,
              "two different ROM codes, " + Describe(*first) + " and " + Describe(*second));
    two.codes = {*first, *second};
    return two;
  }
  if (first && (!one_code_shape || (covered && covered_to == end))) return *first;
  if (notes.id_without_family && !first && !one_code_shape) {
    return Fault(TextFault::kBareId, *notes.id_without_family,
                 "a 48-bit ID without its family code");
  }
  if (HasPlainWord(text)) {
    return Fault(TextFault::kNoCode, CharacterCount(text), kNoRomCodeMessage);
  }
  auto whole = ReadWholeRomCodeText(text);
  if (auto* error = std::get_if<TextError>(&whole)) return NotOneRomCode{std::move(*error), {}};
  FoundRomCode found = std::get<FoundRomCode>(std::move(whole));
  found.position = begin;
  found.length = end - begin;
  return found;
}

RomCodeTextResult ReadRomCodeText(std::u16string_view text) {
  OneRomCodeResult read = ReadOneRomCode(text);
  if (auto* not_one = std::get_if<NotOneRomCode>(&read)) return std::move(not_one->error);
  return std::get<FoundRomCode>(read).code;
}

}  // namespace orvik
