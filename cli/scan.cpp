#include "scan.h"

#include <algorithm>
#include <string>

#include <unistd.h>

#include <orvik/core/rom_code_candidates.h>
#include <orvik/core/rom_code_finder.h>
#include "answer_input.h"
#include "line_reader.h"
#include "utf8.h"

namespace romcrc {
namespace {

// A long line is read in pieces of this many bytes. Each piece is scanned together with the
// end of the one before it, longer than any code's text, so that a code cut by the edge of a
// piece is found whole in the next one; each position is answered from one piece only.
constexpr std::size_t kPieceBytes = std::size_t{1} << 16;
constexpr std::size_t kOverlapUnits = 256;

constexpr bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

std::size_t CharacterCount(std::u16string_view text) {
  std::size_t count = 0;
  for (char16_t c : text) count += IsLowSurrogate(c) ? 0 : 1;
  return count;
}

class LineScanner {
 public:
  explicit LineScanner(Answers& answers) : answers_(answers) {}

  // One piece of line `number`; the last one of the line has continues false.
  void Scan(std::size_t number, std::string_view bytes, bool continues) {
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
      text_.push_back(u'\uFFFD');  // the line ended inside a character
      utf8_.clear();
    }

    // The tail kept for the next piece, never starting inside a surrogate pair.
    std::size_t tail = continues ? std::min(kOverlapUnits, text_.size()) : 0;
    if (tail > 0 && tail < text_.size() && IsLowSurrogate(text_[text_.size() - tail])) ++tail;
    const std::u16string_view text = text_;
    const std::size_t answered_before =
        CharacterCount(text.substr(0, text.size() - tail));  // in characters

    // One reference captured, so that the callback needs no allocation for each line.
    const struct {
      LineScanner& scanner;
      std::size_t number;
      std::size_t answered_before;
    } piece{*this, number, answered_before};
    orvik::ForEachRomCode(
        text, answers_.find_options(), [&piece](const orvik::FoundRomCode& found) {
          if (found.position >= piece.answered_before) return false;  // the next piece's to answer
          Answers& answers = piece.scanner.answers_;
          answers.Found(
              {"line", piece.number, 0, piece.scanner.characters_before_ + found.position + 1},
              found);
          return !answers.Broken();
        });

    if (continues) {
      characters_before_ += answered_before;
      text_.erase(0, text_.size() - tail);
    } else {
      characters_before_ = 0;
      text_.clear();
    }
  }

 private:
  Answers& answers_;
  std::string utf8_;                   // a character cut by the end of the last piece
  std::u16string text_;                // the piece to scan, after the end of the one before
  std::size_t characters_before_ = 0;  // of the line, before text_
};

}  // namespace

void ScanLines(int fd, Answers& answers) {
  const bool interactive = ::isatty(fd) == 1;
  LineReader reader(
      fd, kPieceBytes, [&answers] { answers.Flush(); }, LongLines::kInPieces);
  LineScanner scanner(answers);
  std::size_t number = 1;
  while (const auto line = reader.Next()) {
    scanner.Scan(number, line->bytes, line->continues);
    if (answers.Broken()) return;
    if (line->continues) continue;
    if (interactive) answers.Flush();
    ++number;
  }
  if (reader.error() != 0) FailToRead(reader.error(), number - 1, answers);
}

}  // namespace romcrc
