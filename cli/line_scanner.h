#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <orvik/core/rom_code_reader.h>

namespace romcrc {

// The ROM codes of one line at a time of free text in UTF-8, the line given whole or in
// pieces of any length. Each piece is searched together with the end of the one before it,
// longer than any code's text, so that a code cut by the edge of a piece is found whole in the
// next one; each place in the line is answered from one piece only. Bytes that are no UTF-8 are
// no code, and count as a character each.
class LineScanner {
 public:
  // The character the code starts at in its line, counted from 1; false stops the search.
  using Found = std::function<bool(std::size_t character, const orvik::FoundRomCode& found)>;

  // Bytes kept from the last piece: more than any code's text and the words after it that the
  // reader weighs, and before them the words it looks back on.
  static constexpr std::size_t kOverlapBytes = 1024;
  static constexpr std::size_t kContextBytes = 256;

  LineScanner(const orvik::FindOptions& options, Found found);

  // The next piece of the line; the last one of each line has continues false.
  void Scan(std::string_view bytes, bool continues);
  // A whole line, between pieces of none, read from `start` on as the search over many lines
  // says (orvik::RomCodeSearchLines).
  void ScanFrom(std::string_view line, std::size_t start);
  bool family_given() const { return options_.family.has_value(); }

 private:
  void Search(std::string_view text, std::size_t answered_before);
  void Read(std::string_view text, std::size_t start, std::size_t answered_before);

  orvik::FindOptions options_;
  Found found_;
  std::string text_;                   // the end of the last piece, then this one
  std::size_t characters_before_ = 0;  // of the line, before text_
  std::size_t answered_by_last_ = 0;   // characters at the start of text_, searched before
};

}  // namespace romcrc
