/*
 * Feeds an input's lines to a scanner by two routes that share one line number. At the start of a
 * line, unless line by line, the whole lines already buffered are searched together and those
 * without a match are only counted; then Next gives one line or piece, refilling the buffer when
 * it is empty. The number rises only after a line's scan and stop check, so a stop leaves it at
 * that line.
 */
#include "input_scan.h"

#include <algorithm>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <orvik/core/rom_code_reader.h>

namespace romcrc {
namespace {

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
      // A match compares as 0xFF, which is -1, so subtracting the four results adds 0 to 4 to each
      // lane; 63 steps reach 252 at most, which fits a byte.
      counts = _mm_sub_epi8(
          counts, _mm_add_epi8(_mm_add_epi8(breaks_at(k), breaks_at(k + kLanes)),
                               _mm_add_epi8(breaks_at(k + 2 * kLanes), breaks_at(k + 3 * kLanes))));
    }
    // Sums each half's eight lanes, at most 8 * 252 = 2016, so the low 16 bits of the upper half
    // hold its whole sum.
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
  }
#endif
  return count + static_cast<std::size_t>(std::count(text.begin() + k, text.end(), kLineBreak));
}

// The whole lines in the reader's buffer, until one that is not whole there.
void ScanBufferedLines(LineReader& reader, LineScanner& scanner, std::size_t& number,
                       const InputScan& how) {
  for (std::string_view lines = reader.BufferedLines(); !lines.empty();) {
    const auto line = orvik::RomCodeSearchLines(lines, scanner.family_given());
    if (!line) {
      number += CountLineBreaks(lines);
      reader.Take(lines.size());
      return;
    }
    number += CountLineBreaks(lines.substr(0, line->begin));
    const std::string_view bytes =
        WithoutCarriageReturn(lines.substr(line->begin, line->end - line->begin));
    scanner.ScanFrom(bytes, std::min(line->start, bytes.size()));
    // The end is the line break's own position, hence one more; reader and view must advance
    // equally to stay in step.
    const std::size_t taken = line->end + 1;
    reader.Take(taken);
    lines.remove_prefix(taken);
    if (how.stopped()) return;
    ++number;
  }
}

}  // namespace

void ScanInput(LineReader& reader, LineScanner& scanner, std::size_t& number,
               const InputScan& how) {
  bool between_lines = true;
  for (;;) {
    // After a piece, the buffer begins inside a line, whose rest must go through Next.
    if (between_lines && !how.line_by_line) {
      ScanBufferedLines(reader, scanner, number, how);
      if (how.stopped()) return;
    }
    const auto line = reader.Next();
    if (!line) return;
    scanner.Scan(line->bytes, line->continues);
    if (how.stopped()) return;
    between_lines = !line->continues;
    if (line->continues) continue;
    if (how.line_by_line && how.after_line) how.after_line();
    ++number;
  }
}

}  // namespace romcrc
