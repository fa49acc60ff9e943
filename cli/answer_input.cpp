#include "answer_input.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <unistd.h>

#include <orvik/core/byte_text.h>
#include <orvik/core/hex_bytes.h>
#include <orvik/core/rom_code.h>
#include <orvik/core/rom_crc.h>
#include <orvik/core/text_characters.h>
#include "line_reader.h"
#include "scan.h"
#include "usage.h"
#include "utf8.h"
#include "written_form_option.h"

namespace romcrc {
namespace {

// A line holds one code among a few KiB of other words at most, as copied from a log or a
// tool's output; --scan reads lines of any length.
constexpr std::size_t kMaxLineBytes = 4096;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::u16string_view kHexPrefixes[] = {u"0x", u"0X"};

// One byte of a code that the shell split at its blanks: 28, 5, or 0x28, as in a C array
// (its braces on the first and last, a comma after any).
bool IsOneByte(std::string_view argument, bool first, bool last) {
  const auto decoded = DecodeUtf8(argument);
  const auto* text = std::get_if<std::u16string>(&decoded);
  if (!text) return false;
  std::u16string_view byte = *text;
  if (first && byte.starts_with(u'{')) byte.remove_prefix(1);
  if (last && byte.ends_with(u'}')) byte.remove_suffix(1);
  if (byte.ends_with(u',')) byte.remove_suffix(1);
  for (std::u16string_view prefix : kHexPrefixes) {
    if (byte.starts_with(prefix)) byte.remove_prefix(prefix.size());
  }
  return !byte.empty() && byte.size() <= orvik::kByteTextLength &&
         std::all_of(byte.begin(), byte.end(),
                     [](char16_t c) { return orvik::TypedHexDigitValue(c).has_value(); });
}

bool IsSpreadCode(Arguments codes) {
  if (codes.size() != orvik::kRomCodeDataBytes && codes.size() != orvik::kRomCodeBytes) {
    return false;
  }
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (!IsOneByte(codes[i], i == 0, i + 1 == codes.size())) return false;
  }
  return true;
}

// --family FF: the family code in one or two hex digits, as a byte of a code is typed.
std::optional<std::uint8_t> ReadFamily(std::string_view argument) {
  const auto decoded = DecodeUtf8(argument);
  const auto* text = std::get_if<std::u16string>(&decoded);
  if (!text || text->empty() || text->size() > orvik::kByteTextLength) return std::nullopt;
  unsigned family = 0;
  for (char16_t c : *text) {
    const auto digit = orvik::TypedHexDigitValue(c);
    if (!digit) return std::nullopt;
    family = family * orvik::kHexBase + *digit;
  }
  return static_cast<std::uint8_t>(family);
}

}  // namespace

void FailToRead(int error, std::size_t lines, Answers& answers) {
  std::string message = "cannot read standard input";
  if (lines > 0) message += " after line " + std::to_string(lines);
  answers.Fail(message + ": " + std::strerror(error));
}

void AnswerCodes(Arguments arguments, Answers& answers) {
  orvik::FindOptions options;
  bool scan = false;
  std::size_t next = 0;
  while (next < arguments.size()) {
    const std::string_view option = arguments[next];
    if (option == kEndOfOptions) {
      ++next;
      break;
    }
    if (option == kScanOption) {
      scan = true;
      ++next;
      continue;
    }
    if (IsWrittenFormOption(option)) {
      if (!TakeWrittenForm(option, answers)) return;
      ++next;
      continue;
    }
    if (option == kFamilyOption) {
      const auto family =
          next + 1 < arguments.size() ? ReadFamily(arguments[next + 1]) : std::nullopt;
      if (!family) {
        return answers.Fail("--family needs the family code in hex, such as 28; try romcrc --help");
      }
      options.family = family;
      next += 2;
      continue;
    }
    // No code starts with a hyphen.
    if (option.size() > 1 && option.front() == '-') {
      return answers.Fail("unknown option " + std::string(option) + "; try romcrc --help");
    }
    break;
  }
  answers.SetFindOptions(options);
  const Arguments codes = arguments.subspan(next);
  if (scan) {
    if (!codes.empty())
      return answers.Fail("--scan reads standard input, no CODE; try romcrc --help");
    return ScanLines(STDIN_FILENO, answers);
  }
  if (codes.empty()) return AnswerLines(STDIN_FILENO, answers);
  AnswerArguments(codes, next + 1, answers);
}

void AnswerArguments(Arguments codes, std::size_t first, Answers& answers) {
  if (IsSpreadCode(codes)) {
    std::string joined;
    for (std::string_view byte : codes) joined.append(joined.empty() ? "" : " ").append(byte);
    return answers.Code({Source::kArgument, first, first + codes.size() - 1}, joined);
  }
  for (std::size_t i = 0; i < codes.size() && !answers.Broken(); ++i) {
    answers.Code({Source::kArgument, first + i}, codes[i]);
  }
}

void AnswerLines(int fd, Answers& answers) {
  // Someone typing sees each answer at once; a file or pipe is answered a buffer at a time,
  // and whatever is answered is shown before waiting for more input.
  const bool interactive = ::isatty(fd) == 1;
  LineReader reader(fd, kMaxLineBytes, [&answers] { answers.Flush(); });
  std::size_t number = 0;
  while (const auto line = reader.Next()) {
    const Place where{Source::kLine, ++number};
    std::string_view bytes = line->bytes;
    if (number == 1 && bytes.starts_with(kByteOrderMark)) {
      bytes.remove_prefix(kByteOrderMark.size());
    }
    if (line->blank) {
      continue;
    } else if (line->too_long) {
      answers.Fail(where, ": longer than " + std::to_string(kMaxLineBytes) +
                              " bytes; romcrc --scan reads lines of any length");
    } else {
      answers.Code(where, bytes);
    }
    if (interactive) answers.Flush();
    if (answers.Broken()) return;
  }
  if (reader.error() != 0) FailToRead(reader.error(), number, answers);
}

void AnswerData(Arguments hex, std::size_t first, Answers& answers) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < hex.size(); ++i) {
    const Place where{Source::kArgument, first + i};
    const auto text = answers.Decode(where, hex[i]);
    if (!text) continue;
    auto read = orvik::ReadHexBytes(*text);
    if (const auto* error = std::get_if<orvik::TextError>(&read)) {
      answers.Error(where, *error);
      continue;
    }
    const auto& more = std::get<std::vector<std::uint8_t>>(read);
    bytes.insert(bytes.end(), more.begin(), more.end());
  }
  if (answers.status() != ExitStatus::kAllRight) return;
  const std::array crc = {orvik::ComputeRomCrc(bytes)};
  answers.Print(orvik::HexBytesText(crc).view());
}

}  // namespace romcrc
