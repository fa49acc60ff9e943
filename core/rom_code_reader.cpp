#include <orvik/core/rom_code_reader.h>

#include <algorithm>
#include <string>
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

// A notation tried at one place: a code, or where it broke.
struct Attempt {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::optional<ShapeFailure> failure;  // none: a code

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

// What a reading of a text meant to hold one code saw besides the codes themselves.
struct ScanReport {
  bool keep_attempts = false;  // every notation tried, for the nearest failure

  bool plain_word = false;    // a word that no code is written with: words, not a code
  bool typed_letter = false;  // ф и с в у а
  bool of_a_code = true;      // nothing but the characters of a code's notations
  std::size_t characters = 0;
  std::optional<std::size_t> id_without_family;  // where
  std::optional<ShapeFailure> strong;            // a code of its size written wrong, the nearest
  std::optional<Attempt> nearest;                // with keep_attempts

  // Every character outside the codes is a blank, or before the first code an index (3:).
  bool covered = true;
  bool code_seen = false;
  std::size_t index_tokens = 0;  // of the words and marks before the first code

  // Every token of the text passes here once.
  void Note(const Token& token) {
    plain_word = plain_word || token.plain;
    typed_letter = typed_letter || token.typed_letter;
    of_a_code = of_a_code && token.of_a_code;
  }
  void Leftover(const Token& token) {
    if (token.kind == TokenKind::kBlank || token.kind == TokenKind::kLineBreak) return;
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
  void Consider(const ShapeFailure& failure) {
    if (failure.typo && (!strong || failure.end - failure.begin > strong->end - strong->begin)) {
      strong = failure;
    }
    if (keep_attempts) Consider(Attempt{failure.begin, failure.end, failure});
  }
  void Consider(const Attempt& attempt) {
    if (!nearest || attempt.Beats(*nearest)) nearest = attempt;
  }
};

template <typename Unit, typename Found>
void Scan(std::basic_string_view<Unit> text, const ScanSettings& settings, Found&& found,
          ScanReport* report) {
  TextTokens<Unit> tokens(text,
                          {settings.typed_letters, settings.options.pass_over_lines_without_code});
  TokenWindow window(tokens);
  const ShapeSettings shapes{settings.options.family, settings.whole_text, report != nullptr,
                             settings.options.bare_needs_right_check};
  std::size_t index = 0;
  for (;;) {
    const Token& token = window.At(index, 0);
    if (token.kind == TokenKind::kEnd) {
      if (report) report->characters = token.position;
      return;
    }
    if (!CanStartShape(token)) {
      if (report) {
        report->Note(token);
        report->Leftover(token);
      }
      ++index;
      continue;
    }
    const TokenCursor at(window, index);
    const ShapeOutcome outcome = MatchShapesAt(at, shapes);
    if (report) {
      if (outcome.failure) report->Consider(*outcome.failure);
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
      FoundRomCode code = DecideReading(std::span(shape.readings).first(shape.count));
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
        if (report->keep_attempts)
          report->Consider(Attempt{code.position, code.position + code.length, std::nullopt});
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

// The first non-blank tokens around characters [begin, end): the last that ends before it,
// the first that starts after it.
struct Neighbours {
  std::optional<Token> before;
  std::optional<Token> after;
};

template <typename Unit>
Neighbours NeighboursOf(std::basic_string_view<Unit> text, bool typed, std::size_t begin,
                        std::size_t end) {
  TextTokens<Unit> tokens(text, {typed, false});
  Neighbours around;
  Token token;
  for (tokens.Next(token); token.kind != TokenKind::kEnd; tokens.Next(token)) {
    if (token.kind == TokenKind::kBlank || token.kind == TokenKind::kLineBreak) continue;
    if (token.End() <= begin) around.before = token;
    if (token.position >= end) {
      around.after = token;
      break;
    }
  }
  return around;
}

// What a text of nothing but a code's characters is refused for: the first character at which
// it stops being the notation that explains most of it, a character before or after what that
// notation covers included.
template <typename Unit>
NotOneRomCode NearestFailure(std::basic_string_view<Unit> text, bool typed, const Attempt& best) {
  const Neighbours around = NeighboursOf(text, typed, best.begin, best.end);
  std::optional<Fault> leftover;
  const bool opens = best.failure && best.failure->opens_bracket;
  const bool closes = best.failure && best.failure->closes_bracket;
  if (around.before) {
    const Token& t = *around.before;
    if (opens) {
      // The bracket stands inside the text, not around it.
      leftover = Fault{TextFault::kBrace, FaultWords::kBracketInside, best.begin,
                       text.empty() ? U'{' : U'{'};
      leftover->character = std::nullopt;
    } else if (t.kind == TokenKind::kMark) {
      leftover =
          Fault{TextFault::kMissingByte, FaultWords::kSeparatorFirst, t.position, t.character};
    } else if (t.kind == TokenKind::kWord && !t.hex) {
      leftover = Fault{TextFault::kStrayCharacter, FaultWords::kStray,
                       t.DigitsPosition() + t.first_bad, t.bad};
    } else {
      leftover = Fault{TextFault::kStrayCharacter, FaultWords::kStray, t.position, t.character};
    }
  }
  if (around.after && !(leftover && leftover->position < around.after->position)) {
    const Token& t = *around.after;
    std::optional<Fault> after;
    if (closes) {
      after = Fault{TextFault::kBrace, FaultWords::kBracketFollowed, t.position, t.character};
    } else if (t.kind == TokenKind::kMark) {
      after = Fault{TextFault::kMissingByte, FaultWords::kSeparatorLast, t.position, t.character};
    } else if (t.kind == TokenKind::kClose) {
      after = Fault{TextFault::kBrace, FaultWords::kBracketUnopened, t.position, t.character};
    } else if (t.kind == TokenKind::kWord && !t.hex) {
      after = Fault{TextFault::kStrayCharacter, FaultWords::kStray,
                    t.DigitsPosition() + t.first_bad, t.bad};
    } else {
      after = Fault{TextFault::kStrayCharacter, FaultWords::kStray, t.position, t.character};
    }
    if (!leftover) leftover = after;
  }
  std::optional<Fault> own;
  if (best.failure && !(best.failure->count_only && leftover)) own = best.failure->fault;
  Fault chosen;
  if (own && leftover) {
    // The earlier one; at the same place, the one that names a character.
    const bool leftover_first =
        leftover->position < own->position ||
        (leftover->position == own->position && leftover->character && !own->character);
    chosen = leftover_first ? *leftover : *own;
  } else if (own || leftover) {
    chosen = own ? *own : *leftover;
  } else {
    return {};
  }
  if (opens && chosen.words == FaultWords::kBracketInside) {
    // At the bracket itself.
    TextTokens<Unit> tokens(text, {typed, false});
    Token token;
    for (tokens.Next(token); token.kind != TokenKind::kEnd; tokens.Next(token)) {
      if (token.position == best.begin) {
        chosen.position = token.position;
        chosen.character = token.character;
        break;
      }
    }
  }
  return {chosen.Error(), {}};
}

template <typename Unit>
OneRomCodeResult ReadOne(std::basic_string_view<Unit> text, const FindOptions& options) {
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
  ScanReport report;
  Scan(text, settings, collect, &report);

  const auto two_codes = [&]() -> OneRomCodeResult {
    NotOneRomCode two = Refused(TextFault::kTwoCodes, second->position, FaultWords::kNothingToRead);
    two.error.message =
        "two different ROM codes, " + Describe(*first) + " and " + Describe(*second);
    two.codes = {*first, *second};
    return two;
  };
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

  // No word: a text meant as one code alone, read again with every word a byte or a code's
  // digits, and the letters of typing.
  const auto [units, within] = Utf16Length(text, kMaxRomCodeTextLength);
  if (units > kMaxRomCodeTextLength) {
    NotOneRomCode refused = Refused(TextFault::kTooLong, within, FaultWords::kNothingToRead);
    TextMessage message;
    message.Append("longer than ").Append(kMaxRomCodeTextLength).Append(" characters");
    refused.error.message = message;
    return refused;
  }
  ScanSettings whole = settings;
  whole.whole_text = true;
  whole.typed_letters = report.typed_letter;
  ScanReport again;
  again.keep_attempts = true;
  first.reset();
  second.reset();
  Scan(text, whole, collect, &again);
  if (second) return two_codes();
  if (!again.nearest) {
    return Refused(TextFault::kEmpty, again.characters, FaultWords::kNothingToRead);
  }
  NotOneRomCode failure = NearestFailure(text, whole.typed_letters, *again.nearest);
  if (failure.error.message.empty()) {
    if (first) return *first;
    return Refused(TextFault::kNoCode, again.characters, FaultWords::kNoCode);
  }
  return failure;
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

std::optional<RomCode> ReadRomCodeAs(std::string_view text, RomCodeNotation notation) {
  TextTokens<char> tokens(text, {});
  TokenWindow window(tokens);
  const TokenCursor at(window, 0);
  const ShapeOutcome outcome = MatchShapesAt(at, {});
  if (outcome.code_count != 1) return std::nullopt;
  const ShapeCode& code = outcome.codes[0];
  if (code.first != 0 || at[code.past].kind != TokenKind::kEnd) return std::nullopt;
  for (std::size_t k = 0; k < code.count; ++k) {
    const Reading& reading = code.readings[k];
    if (reading.notation == notation && reading.own_order) {
      return DecideReading(std::span(&reading, 1)).code;
    }
  }
  return std::nullopt;
}

}  // namespace orvik
