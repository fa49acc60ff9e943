#include "line_scanner.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <orvik/core/rom_code_candidates.h>
#include <orvik/core/utf16.h>
#include "utf8.h"

namespace romcrc {
namespace {

constexpr char16_t kReplacementCharacter = u'\uFFFD';

}  // namespace

// Lines that can hold no code are passed over here already, with RomCodeSearchStart; the
// finder need not look for them again.
LineScanner::LineScanner(const orvik::FindOptions& options, Found found)
    : options_(options), found_(std::move(found)) {
  options_.pass_over_lines_without_code = false;
}

void LineScanner::Scan(std::string_view bytes, bool continues) {
  if (!continues && text_.empty() && utf8_.empty()) {
    // A whole line: the finder reads it from where a code can first be. That place is past
    // the start only in ASCII, where bytes and characters are one.
    const std::size_t start = orvik::RomCodeSearchStart(bytes);
    if (start == bytes.size()) return;
    characters_before_ = start;
    bytes.remove_prefix(start);
  }
  if (utf8_.empty()) {
    const std::size_t cut = AppendUtf8Leniently(bytes, text_);
    utf8_.assign(bytes.substr(bytes.size() - cut));
  } else {
    utf8_.append(bytes);
    const std::size_t cut = AppendUtf8Leniently(utf8_, text_);
    utf8_.erase(0, utf8_.size() - cut);
  }
  if (!continues && !utf8_.empty()) {
    text_.push_back(kReplacementCharacter);  // the line ended inside a character
    utf8_.clear();
  }

  // The tail kept for the next piece, never starting inside a surrogate pair. Of its first
  // kContextUnits this piece answers the codes, with the text before them in view; the next
  // piece answers the rest, with enough of this one before them.
  std::size_t tail = continues ? std::min(kOverlapUnits, text_.size()) : 0;
  if (tail > 0 && tail < text_.size() && orvik::IsLowSurrogate(text_[text_.size() - tail])) ++tail;
  const std::size_t context = std::min(kContextUnits, tail);
  const std::u16string_view text = text_;
  const std::size_t kept_from = text.size() - tail;
  // The last piece of a line answers everything after the context of the one before.
  const std::size_t answered_before =
      continues ? orvik::CharacterCount(text.substr(0, kept_from + context))
                : std::numeric_limits<std::size_t>::max();

  // One reference captured, so that the callback needs no allocation for each piece.
  const struct {
    LineScanner& scanner;
    std::size_t answered_before;
  } piece{*this, answered_before};
  orvik::ForEachRomCode(text, options_, [&piece](const orvik::FoundRomCode& found) {
    LineScanner& scanner = piece.scanner;
    if (found.position < scanner.answered_by_last_) return true;  // the last piece's answer
    if (found.position >= piece.answered_before) return false;    // the next piece's to answer
    return scanner.found_(scanner.characters_before_ + found.position + 1, found);
  });

  if (continues) {
    characters_before_ += orvik::CharacterCount(text.substr(0, kept_from));
    answered_by_last_ = orvik::CharacterCount(text.substr(kept_from, context));
    text_.erase(0, kept_from);
  } else {
    characters_before_ = 0;
    answered_by_last_ = 0;
    text_.clear();
  }
}

}  // namespace romcrc
