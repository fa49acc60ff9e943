#include <algorithm>
#include <array>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <orvik/core/byte_text.h>
#include <orvik/core/hex_bytes.h>
#include <orvik/core/hex_groups.h>
#include <orvik/core/rom_code_text.h>
#include <orvik/core/rom_crc.h>
#include "answers.h"
#include "line_reader.h"
#include "usage.h"
#include "utf8.h"

namespace {

using romcrc::Answers;
using Arguments = std::span<const std::string_view>;

// No UTF-16 character takes more than three bytes of UTF-8, so a line of more bytes than
// this is too long for any notation and need not be kept.
constexpr std::size_t kMaxUtf8BytesPerUtf16Unit = 3;
constexpr std::size_t kMaxLineBytes = orvik::kMaxRomCodeTextLength * kMaxUtf8BytesPerUtf16Unit;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineBlanks = " \t\r\v\f";

std::string ArgumentName(std::size_t index) {
  return "argument " + std::to_string(index + 1);
}

// One or two hex digits: a code typed with blanks but without quotes arrives like this.
bool IsOneByte(std::string_view argument) {
  const auto decoded = romcrc::DecodeUtf8(argument);
  const auto* text = std::get_if<std::u16string>(&decoded);
  return text && !text->empty() && text->size() <= orvik::kByteTextLength &&
         std::all_of(text->begin(), text->end(),
                     [](char16_t c) { return orvik::TypedHexDigitValue(c).has_value(); });
}

void AnswerArguments(Arguments codes, Answers& answers) {
  const bool spread =
      (codes.size() == orvik::kRomCodeDataBytes || codes.size() == orvik::kRomCodeBytes) &&
      std::all_of(codes.begin(), codes.end(), IsOneByte);
  if (spread) {
    std::string joined;
    for (std::string_view byte : codes) joined.append(joined.empty() ? "" : " ").append(byte);
    return answers.Code("arguments 1-" + std::to_string(codes.size()), joined);
  }
  for (std::size_t i = 0; i < codes.size(); ++i) answers.Code(ArgumentName(i), codes[i]);
}

void AnswerLines(std::istream& in, std::ostream& out, Answers& answers) {
  for (std::size_t number = 1;; ++number) {
    // Show the answers so far before waiting for more input.
    if (in.rdbuf()->in_avail() <= 0) out.flush();
    const auto line = romcrc::ReadLine(in, kMaxLineBytes);
    if (!line) return;
    const std::string where = "line " + std::to_string(number);
    if (line->too_long) {
      answers.Fail(where + ": longer than " + std::to_string(orvik::kMaxRomCodeTextLength) +
                   " characters");
      continue;
    }
    std::string_view bytes = line->bytes;
    if (number == 1 && bytes.starts_with(kByteOrderMark)) {
      bytes.remove_prefix(kByteOrderMark.size());
    }
    if (bytes.find_first_not_of(kLineBlanks) == std::string_view::npos) continue;
    answers.Code(where, bytes);
  }
}

// The HEX arguments follow --data, so the first of them is argument 2.
void AnswerData(Arguments hex, Answers& answers) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < hex.size(); ++i) {
    const std::string where = ArgumentName(i + 1);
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
  if (answers.status() != romcrc::ExitStatus::kAllRight) return;
  const std::array crc = {orvik::ComputeRomCrc(bytes)};
  answers.Print(romcrc::FormatHexBytes(crc));
}

void Run(Arguments arguments, Answers& answers) {
  if (arguments.empty()) return AnswerLines(std::cin, std::cout, answers);
  const std::string_view first = arguments.front();
  if (first == "--help" || first == "-h") return answers.Print(romcrc::kUsage);
  if (first == "--version") return answers.Print(romcrc::VersionLine());
  if (first == "--data") {
    if (arguments.size() == 1) return answers.Fail("--data needs the bytes; try romcrc --help");
    return AnswerData(arguments.subspan(1), answers);
  }
  // No code starts with a hyphen.
  if (first.size() > 1 && first.front() == '-') {
    return answers.Fail("unknown option " + std::string(first) + "; try romcrc --help");
  }
  AnswerArguments(arguments, answers);
}

}  // namespace

int main(int argc, char** argv) {
  // Unsynchronised streams buffer standard input, which long lines of logs need.
  std::ios::sync_with_stdio(false);
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  Answers answers(std::cout, std::cerr);
  Run(arguments, answers);
  std::cout.flush();
  return static_cast<int>(answers.status());
}
