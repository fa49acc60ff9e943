#pragma once

#include <cstddef>
#include <functional>

#include "line_reader.h"
#include "line_scanner.h"

namespace romcrc {

// How a whole input is scanned.
struct InputScan {
  bool line_by_line = false;         // each line answered as it comes, as a terminal's is
  std::function<void()> after_line;  // then, after each line
  std::function<bool()> stopped;     // whether to read no more
};

// Every line of `reader` to its end through `scanner`, the pieces of long lines included;
// `number` is the line being read, counted from 1, for the scanner's callback to read. Unless
// line by line, the whole lines already in the reader's buffer are searched together
// (orvik::RomCodeSearchLines): the lines before one with a place for a code are counted, not
// cut out, and only that line is read.
void ScanInput(LineReader& reader, LineScanner& scanner, std::size_t& number, const InputScan& how);

}  // namespace romcrc
