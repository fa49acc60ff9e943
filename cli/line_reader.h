#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>

namespace romcrc {

struct InputLine {
  std::string bytes;      // without the line break; cut short when too_long
  bool too_long = false;  // the line had more than the bytes kept
};

// The next line, keeping at most max_bytes of it however long it is; nothing at the end
// of the input. The last line needs no line break.
std::optional<InputLine> ReadLine(std::istream& in, std::size_t max_bytes);

}  // namespace romcrc
