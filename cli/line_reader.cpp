#include "line_reader.h"

#include <limits>

namespace romcrc {

std::optional<InputLine> ReadLine(std::istream& in, std::size_t max_bytes) {
  using Traits = std::istream::traits_type;
  std::streambuf& buffer = *in.rdbuf();
  auto c = buffer.sbumpc();
  if (Traits::eq_int_type(c, Traits::eof())) return std::nullopt;
  InputLine line;
  for (; !Traits::eq_int_type(c, Traits::eof()); c = buffer.sbumpc()) {
    if (Traits::to_char_type(c) == '\n') return line;
    if (line.bytes.size() == max_bytes) {
      // The rest unread and unkept: ignore() looks for the line break a buffer at a time.
      line.too_long = true;
      in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
      return line;
    }
    line.bytes.push_back(Traits::to_char_type(c));
  }
  return line;
}

}  // namespace romcrc
