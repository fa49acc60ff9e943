// romcrc's reading of standard input on any bytes, read through buffers as small as one byte:
// lines cut at their limit, lines in pieces, and the codes of each line found piece by piece.
// Oracles: every line and piece is what splitting the input at its line breaks gives; a line
// read whole finds what the finder finds in it; every code found has the verdict of the
// bitwise CRC and lies within its line; romcrc --scan's walk over the input, its lines
// searched together or one by one, finds the same codes at the same places.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include <orvik/core/rom_code_reader.h>
#include <orvik/core/rom_crc.h>
#include <orvik/core/text_characters.h>
#include "input_scan.h"
#include "line_reader.h"
#include "line_scanner.h"
#include "oracle.h"
#include "utf8.h"

namespace {

constexpr std::size_t kParameterBytes = 2;
constexpr std::size_t kLargestBuffer = 64;
constexpr std::size_t kLargestCut = 256;
constexpr std::size_t kSmallestPiece = romcrc::LineScanner::kOverlapBytes + 44;

// The input as a file, read back from its start.
int FileOf(std::string_view bytes) {
  const int fd = ::memfd_create("fuzz_romcrc_lines", 0);
  Require(fd >= 0);
  Require(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
  Require(::lseek(fd, 0, SEEK_SET) == 0);
  return fd;
}

// The lines as a plain split gives them, each without the CR of a CRLF.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
  return lines;
}

// Valid UTF-8 of nothing but what the character table calls blanks.
bool IsBlankLine(std::string_view line) {
  if (orvik::FindUtf8Fault(line)) return false;
  for (std::size_t at = 0; at < line.size();) {
    const orvik::CodePoint point = orvik::CodePointAt(line, at);
    if (!orvik::IsSpaceKind(orvik::KindOf(point.c))) return false;
    at += point.units;
  }
  return true;
}

void CheckVerdict(const orvik::FoundRomCode& found) {
  if (!found.code.check_byte) {
    Require(found.verdict == orvik::CheckByteVerdict::kAbsent);
    return;
  }
  const bool right = orvik::ComputeRomCrcBitwise(found.code.bytes) == *found.code.check_byte;
  Require(found.verdict ==
          (right ? orvik::CheckByteVerdict::kRight : orvik::CheckByteVerdict::kWrong));
}

void CheckCutLines(std::string_view input, std::size_t buffer, std::size_t cut) {
  const std::vector<std::string_view> expected = SplitLines(input);
  const int fd = FileOf(input);
  romcrc::LineReader reader(
      fd, cut, [] {}, romcrc::LongLines::kCut, buffer);
  std::size_t count = 0;
  while (const auto line = reader.Next()) {
    Require(count < expected.size());
    const std::string_view whole = expected[count++];
    Require(line->bytes == whole.substr(0, cut));
    Require(line->too_long == (whole.size() > cut));
    Require(!line->continues);
    Require(line->blank == IsBlankLine(whole));
  }
  Require(reader.error() == 0 && count == expected.size());
  ::close(fd);
}

struct Found {
  std::size_t line = 0;
  std::size_t character = 0;
  orvik::FoundRomCode code;
};

// The codes found in the input by romcrc --scan's walk over it, its lines searched together
// where the buffer holds them whole, or one by one.
std::vector<Found> ScanFound(std::string_view input, std::size_t buffer, std::size_t piece,
                             bool line_by_line) {
  const int fd = FileOf(input);
  romcrc::LineReader reader(
      fd, piece, [] {}, romcrc::LongLines::kInPieces, buffer);
  std::size_t number = 1;
  std::vector<Found> found;
  romcrc::LineScanner scanner({}, [&](std::size_t character, const orvik::FoundRomCode& code) {
    found.push_back({number - 1, character, code});
    return true;
  });
  romcrc::ScanInput(reader, scanner, number, {line_by_line, [] {}, [] { return false; }});
  Require(reader.error() == 0 && number == SplitLines(input).size() + 1);
  ::close(fd);
  return found;
}

std::vector<Found> CheckPieces(std::string_view input, std::size_t buffer, std::size_t piece) {
  const std::vector<std::string_view> expected = SplitLines(input);
  const int fd = FileOf(input);
  romcrc::LineReader reader(
      fd, piece, [] {}, romcrc::LongLines::kInPieces, buffer);
  std::size_t count = 0;
  std::string joined;
  std::vector<Found> found;
  romcrc::LineScanner scanner({}, [&](std::size_t character, const orvik::FoundRomCode& code) {
    found.push_back({count, character, code});
    return true;
  });
  while (const auto line = reader.Next()) {
    Require(count < expected.size() && line->bytes.size() <= piece);
    joined.append(line->bytes);
    scanner.Scan(line->bytes, line->continues);
    if (line->continues) continue;
    Require(joined == expected[count]);
    joined.clear();
    ++count;
  }
  Require(reader.error() == 0 && count == expected.size());
  ::close(fd);

  std::size_t k = 0;
  for (std::size_t number = 0; number < expected.size(); ++number) {
    const std::string_view text = expected[number];
    const std::size_t characters = orvik::CharacterCount(text);
    std::vector<Found> in_line;
    for (; k < found.size() && found[k].line == number; ++k) {
      CheckVerdict(found[k].code);
      Require(found[k].character >= 1 && found[k].character <= characters);
      Require(in_line.empty() || found[k].character > in_line.back().character);
      in_line.push_back(found[k]);
    }
    if (expected[number].size() > piece) continue;  // read in pieces: no whole line to hold to
    std::vector<orvik::FoundRomCode> whole;
    orvik::ForEachRomCode(text, {}, [&whole](const orvik::FoundRomCode& code) {
      whole.push_back(code);
      return true;
    });
    Require(in_line.size() == whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
      Require(in_line[i].character == whole[i].position + 1);
      Require(orvik::SameRomCode(in_line[i].code, whole[i]));
      Require(in_line[i].code.verdict == whole[i].verdict);
    }
  }
  Require(k == found.size());
  return found;
}

bool SameFound(const std::vector<Found>& a, const std::vector<Found>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Found& x, const Found& y) {
    return x.line == y.line && x.character == y.character && orvik::SameRomCode(x.code, y.code) &&
           x.code.verdict == y.code.verdict;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kParameterBytes) return 0;
  const std::size_t buffer = 1 + data[0] % kLargestBuffer;
  const std::size_t cut = 1 + data[1] % kLargestCut;
  const std::size_t piece = kSmallestPiece + data[1];
  const std::string_view input(reinterpret_cast<const char*>(data) + kParameterBytes,
                               size - kParameterBytes);
  CheckCutLines(input, buffer, cut);
  const std::vector<Found> found = CheckPieces(input, buffer, piece);
  // romcrc --scan's walk finds the same, its lines searched together or one by one.
  Require(SameFound(ScanFound(input, buffer, piece, true), found));
  Require(SameFound(ScanFound(input, buffer, piece, false), found));
  return 0;
}
