#include "line_scanner.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include <orvik/core/rom_code_reader.h>
#include <orvik/core/text_characters.h>

namespace romcrc {
namespace {

// The first character boundary at or after `wanted` bytes, and the characters before it.
struct Boundary {
  std::size_t bytes = 0;
  std::size_t characters = 0;
};

Boundary BoundaryFrom(std::string_view text, std::size_t wanted) {
  Boundary at;
  while (at.bytes < wanted && at.bytes < text.size()) {
    at.bytes += orvik::CodePointAt(text, at.bytes).units;
    ++at.characters;
  }
  return at;
}

// Whether the reader may find a line after the first in the text: a line break, or a byte
// beyond ASCII, which may begin one. Eight bytes at a time, the last eight overlapping.
bool MayHoldLineBreak(std::string_view text) {
  const auto may = [](char c) {
    return c == '\n' || c == '\r' || static_cast<unsigned char>(c) >= orvik::kFirstNonAscii;
  };
  using Word = std::uint64_t;
  constexpr std::size_t kBytes = sizeof(Word);
  if (text.size() < kBytes) return std::ranges::any_of(text, may);
  constexpr Word kOnes = ~Word{0} / 0xFF;
  constexpr Word kHighs = kOnes << 7;
  // Whether a byte of the word is `byte`: one of its bytes turned zero.
  const auto holds = [&](Word word, unsigned char byte) {
    const Word x = word ^ (kOnes * byte);
    return ((x - kOnes) & ~x & kHighs) != 0;
  };
  for (std::size_t k = 0;; k += kBytes) {
    k = std::min(k, text.size() - kBytes);
    Word word;
    std::memcpy(&word, text.data() + k, kBytes);
    if ((word & kHighs) != 0 || holds(word, '\n') || holds(word, '\r')) return true;
    if (k + kBytes == text.size()) return false;
  }
}

}  // namespace

LineScanner::LineScanner(const orvik::FindOptions& options, Found found)
    : options_(options), found_(std::move(found)) {}

void LineScanner::Search(std::string_view text, std::size_t answered_before) {
  // Most lines of a log hold no code, and the search says so before a reader is set up for
  // them; a line with a code is read from where the search starts, past ASCII alone, so that
  // its characters before that are as many as its bytes.
  const std::size_t start = orvik::RomCodeSearchStart(text, options_.family.has_value());
  if (start < text.size()) Read(text, start, answered_before);
}

void LineScanner::Read(std::string_view text, std::size_t start, std::size_t answered_before) {
  const std::string_view from_start = text.substr(start);
  // Past its search the reader reads a line token by token, as it reads this one from here;
  // a line after it, it would search again.
  orvik::FindOptions options = options_;
  options.pass_over_lines_without_code = MayHoldLineBreak(from_start);
  // One reference captured, so that the callback needs no allocation for each piece.
  const struct {
    LineScanner& scanner;
    std::size_t answered_before;
    std::size_t start;
  } piece{*this, answered_before, start};
  orvik::ForEachRomCode(from_start, options, [&piece](orvik::FoundRomCode found) {
    LineScanner& scanner = piece.scanner;
    found.position += piece.start;
    if (found.position < scanner.answered_by_last_) return true;  // the last piece's answer
    if (found.position >= piece.answered_before) return false;    // the next piece's to answer
    return scanner.found_(scanner.characters_before_ + found.position + 1, found);
  });
}

void LineScanner::ScanFrom(std::string_view line, std::size_t start) {
  Read(line, start, std::numeric_limits<std::size_t>::max());
}

void LineScanner::Scan(std::string_view bytes, bool continues) {
  if (!continues && text_.empty()) {
    // A whole line, read where it stands.
    Search(bytes, std::numeric_limits<std::size_t>::max());
    characters_before_ = 0;
    answered_by_last_ = 0;
    return;
  }
  text_.append(bytes);
  if (!continues) {
    Search(text_, std::numeric_limits<std::size_t>::max());
    text_.clear();
    characters_before_ = 0;
    answered_by_last_ = 0;
    return;
  }
  // The tail kept for the next piece starts at a character. Of its first kContextBytes this
  // piece answers the codes, with the text before them in view; the next piece answers the
  // rest, with enough of this one before them. A character that the piece's end cuts lies past
  // what this piece answers, and is read whole with the next.
  const std::size_t tail = std::min(kOverlapBytes, text_.size());
  const Boundary kept_from = BoundaryFrom(text_, text_.size() - tail);
  const Boundary context = BoundaryFrom(text_, kept_from.bytes + std::min(kContextBytes, tail));
  Search(text_, context.characters);
  characters_before_ += kept_from.characters;
  answered_by_last_ = context.characters - kept_from.characters;
  text_.erase(0, kept_from.bytes);
}

}  // namespace romcrc
