#include "scan.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <unistd.h>

#include <orvik/core/rom_code_reader.h>

#include "answer_input.h"
#include "line_reader.h"
#include "line_scanner.h"

namespace romcrc {
namespace {

// A long line is read in pieces of this many bytes, and memory stays bounded.
constexpr std::size_t kPieceBytes = std::size_t{1} << 16;

constexpr char kLineBreak = '\n';

// The line breaks in a text, 64 bytes at a time: lines passed over are counted, not cut out.
std::size_t CountLineBreaks(std::string_view text) {
  std::size_t count = 0;
  std::size_t k = 0;
#if defined(__SSE2__)
  constexpr std::size_t kLanes = sizeof(__m128i);
  constexpr std::size_t kLoads = 4;
  constexpr std::size_t kStep = kLoads * kLanes;
  // A lane of bytes counts up to 255 before the lanes are summed.
  constexpr std::size_t kMostSteps = 255 / kLoads;
  const __m128i line_break = _mm_set1_epi8(kLineBreak);
  const auto breaks_at = [&](std::size_t at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    return _mm_cmpeq_epi8(bytes, line_break);
  };
  while (k + kStep <= text.size()) {
    __m128i counts = _mm_setzero_si128();
    for (std::size_t step = 0; step < kMostSteps && k + kStep <= text.size(); ++step, k += kStep) {
      counts = _mm_sub_epi8(
          counts, _mm_add_epi8(_mm_add_epi8(breaks_at(k), breaks_at(k + kLanes)),
                               _mm_add_epi8(breaks_at(k + 2 * kLanes), breaks_at(k + 3 * kLanes))));
    }
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
  }
#endif
  return count + static_cast<std::size_t>(std::count(text.begin() + k, text.end(), kLineBreak));
}

}  // namespace

void ScanLines(int fd, Answers& answers) {
  const bool interactive = ::isatty(fd) == 1;
  const bool family_given = answers.find_options().family.has_value();
  LineReader reader(
      fd, kPieceBytes, [&answers] { answers.Flush(); }, LongLines::kInPieces);
  std::size_t number = 1;
  LineScanner scanner(answers.find_options(),
                      [&answers, &number](std::size_t character, const orvik::FoundRomCode& found) {
                        answers.Found({"line", number, 0, character}, found);
                        return !answers.Broken();
                      });
  // The whole lines already read are searched together, and only a line with a place for a
  // code is cut out and read. A terminal's lines are answered one by one, as typed.
  const auto scan_buffered_lines = [&] {
    for (std::string_view lines = reader.BufferedLines(); !lines.empty();) {
      const auto line = orvik::RomCodeSearchLines(lines, family_given);
      if (!line) {
        number += CountLineBreaks(lines);
        reader.Take(lines.size());
        return;
      }
      number += CountLineBreaks(lines.substr(0, line->begin));
      std::string_view bytes = lines.substr(line->begin, line->end - line->begin);
      if (bytes.ends_with('\r')) bytes.remove_suffix(1);
      scanner.ScanFrom(bytes, std::min(line->start, bytes.size()));
      const std::size_t taken = line->end + 1;
      reader.Take(taken);
      lines.remove_prefix(taken);
      if (answers.Broken()) return;
      ++number;
    }
  };
  bool between_lines = true;
  for (;;) {
    if (between_lines && !interactive) {
      scan_buffered_lines();
      if (answers.Broken()) return;
    }
    const auto line = reader.Next();
    if (!line) break;
    scanner.Scan(line->bytes, line->continues);
    if (answers.Broken()) return;
    between_lines = !line->continues;
    if (line->continues) continue;
    if (interactive) answers.Flush();
    ++number;
  }
  if (reader.error() != 0) FailToRead(reader.error(), number - 1, answers);
}

}  // namespace romcrc
