#include <orvik/core/rom_code_reader.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>

#include <orvik/core/text_characters.h>

#include "rom_code_evidence.h"
#include "rom_code_shapes.h"
#include "token_window.h"

namespace orvik {
namespace {

// No device has family 00 or FF, which a bus of zeros or of ones would give; zeros even have
// a right check byte. A bare number in free text must show more than that.
constexpr std::uint8_t kNoFamilyZeros = 0x00;
constexpr std::uint8_t kNoFamilyOnes = 0xFF;

bool LooksLikeDevice(const FoundRomCode& code) {
  const std::uint8_t family = code.code.family();
  return code.verdict == CheckByteVerdict::kRight && family != kNoFamilyZeros &&
         family != kNoFamilyOnes;
}

struct ScanSettings {
  FindOptions options;
  bool whole_text = false;     // every word may be a byte or a code's digits
  bool typed_letters = false;  // the Russian-layout letters are A-F
};

// The first character beside what an attempt covered that is no blank: what a text of nothing
// but a code's characters is refused for when it is left over.
struct Neighbour {
  TokenKind kind = TokenKind::kEnd;  // kEnd: none
  std::size_t position = 0;
  char32_t character = 0;
  bool typo = false;  // a word that is no hex: its first character that is none
  std::size_t typo_position = 0;
  char32_t typo_character = 0;
};

Neighbour NeighbourOf(const Token& token) {
  Neighbour neighbour{token.kind, token.position, token.character};
  if (token.kind == TokenKind::kWord && !token.hex) {
    neighbour.typo = true;
    neighbour.typo_position = token.DigitsPosition() + token.first_bad;
    neighbour.typo_character = token.bad;
  }
  return neighbour;
}

bool IsSpace(const Token& token) {
  return token.kind == TokenKind::kBlank || token.kind == TokenKind::kLineBreak;
}

// A word's own fields are written for words only.
bool CouldBeAByte(const Token& token) {
  return token.kind == TokenKind::kWord && (token.hex || token.decimal);
}

// A notation tried at one place: a code, or where it broke; and what stands around it.
struct Attempt {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::optional<ShapeFailure> failure;  // none: a code
  Neighbour before;
  Neighbour after;
  char32_t opening = 0;  // the character of its first token: the bracket it opens with

  std::size_t FaultPosition() const {
    return failure ? failure->fault.position : static_cast<std::size_t>(-1);
  }
  // Covers more, or as much from earlier on, or breaks later.
  bool Beats(const Attempt& other) const {
    if (end - begin != other.end - other.begin) return end - begin > other.end - other.begin;
    if (begin != other.begin) return begin < other.begin;
    return FaultPosition() > other.FaultPosition();
  }
};

// The attempt over tokens [first, past) of the cursor, with its neighbours in the window.
Attempt AttemptAt(const TokenCursor& at, std::ptrdiff_t first, std::ptrdiff_t past,
                  std::optional<ShapeFailure> failure) {
  Attempt attempt;
  attempt.begin = at[first].position;
  attempt.end = failure ? failure->end : at[past - 1].End();
  attempt.failure = std::move(failure);
  attempt.opening = at[first].character;
  std::ptrdiff_t k = first - 1;
  while (IsSpace(at[k])) --k;
  if (at[k].kind != TokenKind::kEnd) attempt.before = NeighbourOf(at[k]);
  k = past;
  while (IsSpace(at[k])) ++k;
  if (at[k].kind != TokenKind::kEnd) attempt.after = NeighbourOf(at[k]);
  return attempt;
}

// What a reading of a text meant to hold one code saw besides the codes themselves.
struct ScanReport {
  bool plain_word = false;    // a word that no code is written with: words, not a code
  bool typed_letter = false;  // ф и с в у а
  bool of_a_code = true;      // nothing but the characters of a code's notations
  // Whether every word is short enough to be a byte to free text as to a code alone: then
  // what free text made of the text is what it is as a code alone, and one reading does.
  bool long_word = false;
  std::size_t words = 0;
  std::size_t characters = 0;
  std::optional<std::size_t> id_without_family;  // where
  std::optional<ShapeFailure> strong;            // a code of its size written wrong, the nearest
  std::optional<Attempt> nearest;                // of every notation tried

  // Every character outside the codes is a blank, or before the first code an index (3:).
  bool covered = true;
  bool code_seen = false;
  std::size_t index_tokens = 0;  // of the words and marks before the first code

  // Every token of the text passes here once.
  void Note(const Token& token) {
    plain_word = plain_word || token.plain;
    typed_letter = typed_letter || token.typed_letter;
    of_a_code = of_a_code && token.of_a_code;
    if (token.kind != TokenKind::kWord) return;
    ++words;
    long_word = long_word || token.digits > kMaxDecimalByteDigits;
  }
  void Leftover(const Token& token) {
    if (IsSpace(token)) return;
    if (code_seen) {
      covered = false;
      return;
    }
    // An index is a decimal number and a mark: 3: or 12.
    const bool fits = index_tokens == 0 ? token.kind == TokenKind::kWord && token.decimal &&
                                              token.digits <= kMaxDecimalByteDigits
                                        : token.kind == TokenKind::kMark && index_tokens == 1;
    ++index_tokens;
    covered = covered && fits;
  }
  void Consider(const TokenCursor& at, const ShapeFailure& failure) {
    if (failure.typo && (!strong || failure.end - failure.begin > strong->end - strong->begin)) {
      strong = failure;
    }
    Consider(AttemptAt(at, 0, failure.past, failure));
  }
  void Consider(const Attempt& attempt) {
    if (!nearest || attempt.Beats(*nearest)) nearest = attempt;
  }
};

template <typename Unit, typename Found>
void Scan(std::basic_string_view<Unit> text, const ScanSettings& settings, Found&& found,
          ScanReport* report) {
  TextTokens<Unit> tokens(text,
                          {settings.typed_letters, settings.options.pass_over_lines_without_code,
                           settings.options.family.has_value()});
  TokenWindow window(tokens);
  ShapeSettings shapes{settings.options.family, settings.whole_text, report != nullptr,
                       settings.options.bare_needs_right_check};
  std::size_t index = 0;
  std::size_t run_until = 0;  // tokens that a run read from an earlier one covers
  for (;;) {
    const Token& token = window.At(index, 0);
    if (token.kind == TokenKind::kEnd) {
      if (report) report->characters = token.position;
      return;
    }
    // Where no failure is kept, a word of words (Attaching, one) between blanks starts
    // nothing when no byte follows it either: no name, no ID, and a run from it is a run from
    // the word after it. Before a mark it would set the run's separator (id.E B4 6 ...); before
    // a byte, the parts of a long run would be counted from it (Et 6 0 0 6 B 0 4 ...).
    const bool word_of_words = !report && token.kind == TokenKind::kWord && token.plain &&
                               token.lowercase && !token.ascii_digit &&
                               IsSpace(window.At(index, 1)) && !CouldBeAByte(window.At(index, 2));
    if (!CanStartShape(token) || word_of_words) {
      if (report) {
        report->Note(token);
        report->Leftover(token);
      }
      ++index;
      continue;
    }
    const TokenCursor at(window, index);
    shapes.inside_run = index < run_until;
    if (IsByteOfARunReadAlready(at, shapes)) {
      if (report) {
        report->Note(token);
        report->Leftover(token);
      }
      ++index;
      continue;
    }
    const ShapeOutcome outcome = MatchShapesAt(at, shapes);
    if (outcome.run_past > 0) run_until = std::max(run_until, index + outcome.run_past);
    if (report) {
      if (outcome.failure) report->Consider(at, *outcome.failure);
      if (outcome.id_without_family && !report->id_without_family) {
        report->id_without_family = token.position;
      }
    }
    if (outcome.code_count == 0) {
      if (report) {
        report->Note(token);
        report->Leftover(token);
      }
      ++index;
      continue;
    }
    if (report) {
      for (std::ptrdiff_t t = 0; t < outcome.past; ++t) report->Note(at[t]);
    }
    std::ptrdiff_t covered = 0;  // tokens from the cursor that a code or its index took
    for (std::size_t k = 0; k < outcome.code_count; ++k) {
      const ShapeCode& shape = outcome.codes[k];
      if (report) {
        for (std::ptrdiff_t t = covered; t < shape.first; ++t) report->Leftover(at[t]);
      }
      covered = std::max(covered, shape.past);
      FoundRomCode code;
      DecideReading(std::span(shape.readings).first(shape.count), code);
      const Token& first = at[shape.first];
      const Token& last = at[shape.past - 1];
      code.position = first.position;
      code.length = last.End() - first.position;
      const bool self_describing = std::any_of(
          shape.readings.begin(), shape.readings.begin() + shape.count,
          [&](const Reading& r) { return r.self_describing && r.notation == code.code.notation; });
      if (settings.options.bare_needs_right_check && !self_describing && !shape.labelled &&
          !LooksLikeDevice(code)) {
        continue;
      }
      if (report) {
        report->code_seen = true;
        report->Consider(AttemptAt(at, shape.first, shape.past, std::nullopt));
      }
      if (!found(code)) return;
    }
    index += static_cast<std::size_t>(outcome.past);
  }
}

NotOneRomCode Refused(TextFault fault, std::size_t position, FaultWords words) {
  return {Fault{fault, words, position, std::nullopt}.Error(), {}};
}

std::string Describe(const FoundRomCode& found) {
  const HexBytesText text = TextOf(found.code);
  return std::string(text.view()) + " at " + std::to_string(found.position);
}

// The UTF-16 units a text of UTF-8 or UTF-16 would take, and where the first `units` of them
// end, in characters.
template <typename Unit>
std::pair<std::size_t, std::size_t> Utf16Length(std::basic_string_view<Unit> text,
                                                std::size_t units) {
  std::size_t length = 0;
  std::size_t characters_within = 0;
  for (std::size_t at = 0; at < text.size();) {
    const CodePoint point = CodePointAt(text, at);
    length += point.c >= kFirstSupplementary ? 2 : 1;
    if (length <= units) ++characters_within;
    at += point.units;
  }
  return {length, characters_within};
}

// A character left over beside the notation, as the fault it makes.
Fault LeftoverFault(const Neighbour& n, bool before, const Attempt& best) {
  const bool opens = best.failure && best.failure->opens_bracket;
  const bool closes = best.failure && best.failure->closes_bracket;
  if (before && opens) {
    // The bracket stands inside the text, not around it.
    return {TextFault::kBrace, FaultWords::kBracketInside, best.begin, best.opening};
  }
  if (!before && closes) {
    return {TextFault::kBrace, FaultWords::kBracketFollowed, n.position, n.character};
  }
  if (n.kind == TokenKind::kMark) {
    return {TextFault::kMissingByte,
            before ? FaultWords::kSeparatorFirst : FaultWords::kSeparatorLast, n.position,
            n.character};
  }
  if (!before && n.kind == TokenKind::kClose) {
    return {TextFault::kBrace, FaultWords::kBracketUnopened, n.position, n.character};
  }
  if (n.typo)
    return {TextFault::kStrayCharacter, FaultWords::kStray, n.typo_position, n.typo_character};
  return {TextFault::kStrayCharacter, FaultWords::kStray, n.position, n.character};
}

// What a text of nothing but a code's characters is refused for: the first character at which
// it stops being the notation that explains most of it, a character before or after what that
// notation covers included. Nothing when that notation is a code and all of the text.
std::optional<TextError> NearestFailure(const Attempt& best) {
  std::optional<Fault> leftover;
  if (best.before.kind != TokenKind::kEnd) leftover = LeftoverFault(best.before, true, best);
  if (best.after.kind != TokenKind::kEnd &&
      (!leftover || leftover->position > best.after.position)) {
    leftover = LeftoverFault(best.after, false, best);
  }
  std::optional<Fault> own;
  if (best.failure && !(best.failure->count_only && leftover)) own = best.failure->fault;
  if (own && leftover) {
    // The earlier one; at the same place, the one that names a character.
    const bool leftover_first =
        leftover->position < own->position ||
        (leftover->position == own->position && leftover->character && !own->character);
    return (leftover_first ? *leftover : *own).Error();
  }
  if (own) return own->Error();
  if (leftover) return leftover->Error();
  return std::nullopt;
}

// A character of a plain layout as one byte: a hex digit's value, whether it is a letter of
// either case, and whether it is no hex digit at all; so that a code's characters are cut
// into bytes with one look each, and the cases and any stray character are known after.
constexpr std::uint8_t kPlainValueBits = 0x0F;
constexpr std::uint8_t kPlainLowerBit = 0x10;
constexpr std::uint8_t kPlainUpperBit = 0x20;
constexpr std::uint8_t kPlainNotHexBit = 0x80;
static_assert(kPlainValueBits == kHexBase - 1, "the value bits hold every hex digit");
// Every code unit up to 255, so that a byte of UTF-8 is looked up without a test.
constexpr auto kPlainDigits = [] {
  std::array<std::uint8_t, 256> digits{};
  for (char32_t c = 0; c < digits.size(); ++c) {
    const std::optional<std::uint8_t> value = HexDigitValue(c);
    if (!value) {
      digits[c] = kPlainNotHexBit;
    } else {
      const bool letter = *value >= 10;
      const std::uint8_t letter_case = c >= U'a' ? kPlainLowerBit : kPlainUpperBit;
      digits[c] = static_cast<std::uint8_t>(*value | (letter ? letter_case : 0));
    }
  }
  return digits;
}();

template <typename Unit>
std::uint8_t PlainDigitOf(Unit unit) {
  const auto code = static_cast<std::make_unsigned_t<Unit>>(unit);
  return code < kPlainDigits.size() ? kPlainDigits[code] : kPlainNotHexBit;
}

// The plainest texts of a whole code, ASCII with blanks around it: pairs of hex digits between
// single separators of one kind (28 1D 3C ..., 28:1D:...), or 14 or 16 digits in a row. Their
// tokens and runs are known from their layout alone, so the shapes' own readings of a run or a
// word of digits are built straight from the characters, and the evidence decides as for any
// text: the same records, the same result (which the tests hold the token shapes to).
template <typename Unit>
bool ReadPlainLayout(std::basic_string_view<Unit> text, FoundRomCode& found) {
  const auto kind = [&](std::size_t at) {
    const auto unit = static_cast<std::make_unsigned_t<Unit>>(text[at]);
    return unit < kFirstNonAscii ? characters_detail::kAsciiKinds[unit] : CharKind::kOther;
  };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsSpaceKind(kind(begin))) ++begin;
  while (end > begin && IsSpaceKind(kind(end - 1))) --end;
  const std::size_t length = end - begin;
  const Unit* const chars = text.data() + begin;
  // The pairs' bits, gathered: a stray character and the letters' cases are judged once.
  std::uint8_t seen = 0;
  const auto pair = [&](std::size_t at) {
    const std::uint8_t high = PlainDigitOf(chars[at]);
    const std::uint8_t low = PlainDigitOf(chars[at + 1]);
    seen |= high | low;
    return static_cast<std::uint8_t>((high & kPlainValueBits) * kHexBase + (low & kPlainValueBits));
  };
  constexpr std::size_t kPair = Token::kByteTextDigits;
  constexpr std::size_t kPairAndSeparator = kPair + 1;
  ShapeCode code;
  if (length > kPair &&
      (kind(begin + kPair) == CharKind::kMark || kind(begin + kPair) == CharKind::kBlank)) {
    const Unit separator = chars[kPair];
    RunBytes run;
    run.count = (length + 1) / kPairAndSeparator;
    if (run.count * kPairAndSeparator - 1 != length ||
        (run.count != kRomCodeDataBytes && run.count != kRomCodeBytes)) {
      return false;
    }
    // One loop over the pairs and the separators between them.
    bool one_separator = true;
    run.hex[0] = pair(0);
    for (std::size_t k = 1; k < run.count; ++k) {
      one_separator &= chars[k * kPairAndSeparator - 1] == separator;
      run.hex[k] = pair(k * kPairAndSeparator);
    }
    if (!one_separator || (seen & kPlainNotHexBit)) return false;
    run.all_hex = run.two_digits = true;
    run.separator = kind(begin + kPair) == CharKind::kMark ? MarkOf(separator) : U' ';
    run.lower = seen & kPlainLowerBit;
    run.upper = seen & kPlainUpperBit;
    ReadRun(run, code);
  } else if (length == kRomCodeDataBytes * kPair || length == kRomCodeBytes * kPair) {
    DigitsWord word;
    word.digits = length;
    for (std::size_t k = 0; k < length / kPair; ++k) word.pairs[k] = pair(k * kPair);
    if (seen & kPlainNotHexBit) return false;
    word.lower = seen & kPlainLowerBit;
    word.upper = seen & kPlainUpperBit;
    ReadDigits(word, code);
  }
  if (code.count == 0) return false;
  DecideReading(std::span(code.readings).first(code.count), found);
  found.position = begin;
  found.length = length;
  return true;
}

template <typename Unit>
OneRomCodeResult ReadTokens(std::basic_string_view<Unit> text, const FindOptions& options) {
  ScanSettings settings{options};
  settings.options.bare_needs_right_check = false;
  settings.options.pass_over_lines_without_code = false;

  std::optional<FoundRomCode> first;
  std::optional<FoundRomCode> second;
  const auto collect = [&](const FoundRomCode& code) {
    if (!first) {
      first = code;
    } else if (!SameRomCode(*first, code)) {
      second = code;
      return false;
    }
    return true;
  };
  const auto two_codes = [&]() -> OneRomCodeResult {
    NotOneRomCode two = Refused(TextFault::kTwoCodes, second->position, FaultWords::kTwoCodes);
    two.error.message.Append(", " + Describe(*first) + " and " + Describe(*second));
    two.codes = {*first, *second};
    return two;
  };
  ScanReport report;
  Scan(text, settings, collect, &report);
  if (second) return two_codes();
  // A text of nothing but a code's characters must be the code and nothing more, or a whole
  // text written wrong.
  if (first && (!report.of_a_code || report.covered)) return *first;

  if (report.plain_word) {
    if (report.strong) return NotOneRomCode{report.strong->typo->Error(), {}};
    if (report.id_without_family) {
      return Refused(TextFault::kBareId, *report.id_without_family, FaultWords::kBareId);
    }
    return Refused(TextFault::kNoCode, report.characters, FaultWords::kNoCode);
  }

  // No word: a text meant as one code alone, where every word may be a byte or a code's
  // digits, and the letters of typing count. With only short words and no such letters, that
  // is what free text read already.
  // A text takes no more units of UTF-16 than of UTF-8.
  const auto [units, within] = text.size() > kMaxRomCodeTextLength
                                   ? Utf16Length(text, kMaxRomCodeTextLength)
                                   : std::pair{text.size(), text.size()};
  if (units > kMaxRomCodeTextLength) {
    return NotOneRomCode{Fault{TextFault::kTooLong, FaultWords::kTooLong, within, std::nullopt,
                               kMaxRomCodeTextLength}
                             .Error(),
                         {}};
  }
  // What the reading of the whole text found: the nearest failure, or its code.
  const auto decided = [&](const ScanReport& whole_report) -> OneRomCodeResult {
    if (!whole_report.nearest) {
      return Refused(TextFault::kEmpty, whole_report.characters, FaultWords::kNothingToRead);
    }
    if (auto failure = NearestFailure(*whole_report.nearest)) return NotOneRomCode{*failure, {}};
    if (first) return *first;
    return Refused(TextFault::kNoCode, whole_report.characters, FaultWords::kNoCode);
  };
  if (!report.long_word && !report.typed_letter && report.words > 1) return decided(report);
  // A report of its own, made here only: a std::optional of one would be cleared whole even
  // while empty, on every line.
  ScanSettings whole = settings;
  whole.whole_text = true;
  whole.typed_letters = report.typed_letter;
  first.reset();
  second.reset();
  ScanReport again;
  Scan(text, whole, collect, &again);
  if (second) return two_codes();
  return decided(again);
}

// A plain layout is read straight into the result that is returned.
template <typename Unit>
OneRomCodeResult ReadOne(std::basic_string_view<Unit> text, const FindOptions& options) {
  OneRomCodeResult result;
  if (!ReadPlainLayout(text, std::get<FoundRomCode>(result))) result = ReadTokens(text, options);
  return result;
}

template <typename Unit>
void ForEach(std::basic_string_view<Unit> text, const FindOptions& options,
             const std::function<bool(const FoundRomCode&)>& found) {
  Scan(text, ScanSettings{options}, found, nullptr);
}

}  // namespace

bool SameRomCode(const FoundRomCode& a, const FoundRomCode& b) {
  return a.code.SameCode(b.code);
}

void ForEachRomCode(std::u16string_view text, const FindOptions& options,
                    const std::function<bool(const FoundRomCode&)>& found) {
  ForEach(text, options, found);
}

void ForEachRomCode(std::string_view utf8, const FindOptions& options,
                    const std::function<bool(const FoundRomCode&)>& found) {
  ForEach(utf8, options, found);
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
  return ReadOne(text, options);
}

OneRomCodeResult ReadOneRomCode(std::string_view utf8, const FindOptions& options) {
  return ReadOne(utf8, options);
}

RomCodeTextResult ReadRomCodeText(std::u16string_view text) {
  OneRomCodeResult read = ReadOneRomCode(text);
  if (auto* not_one = std::get_if<NotOneRomCode>(&read)) return std::move(not_one->error);
  return std::get<FoundRomCode>(read).code;
}

}  // namespace orvik
