#include "answers.h"

#include <algorithm>
#include <array>
#include <variant>

#include <orvik/core/byte_text.h>
#include <orvik/core/hex_digit.h>
#include <orvik/core/rom_code_text.h>
#include <orvik/core/rom_crc.h>
#include "utf8.h"

namespace romcrc {
namespace {

constexpr char kProgram[] = "romcrc: ";
constexpr char32_t kFirstGraphicAscii = U'!';
constexpr char32_t kLastGraphicAscii = U'~';
constexpr int kCodePointDigits = 4;

}  // namespace

// The byte text of the window, in ASCII.
std::string FormatByteText(std::uint8_t byte) {
  const std::u16string text = orvik::FormatByteText(byte);
  return {text.begin(), text.end()};
}

namespace {

// A character as it can be shown on any terminal: 'G', or U+0416 for anything not
// printable ASCII (control characters and blanks among them).
std::string ShowCharacter(char32_t c) {
  if (c >= kFirstGraphicAscii && c <= kLastGraphicAscii) {
    return std::string("'") + static_cast<char>(c) + "'";
  }
  std::string digits;
  for (char32_t rest = c; rest != 0 || digits.size() < kCodePointDigits; rest /= orvik::kHexBase) {
    digits.insert(digits.begin(), static_cast<char>(orvik::HexDigitChar(rest % orvik::kHexBase)));
  }
  return "U+" + digits;
}

std::string CharacterAt(std::size_t position) {
  return ", character " + std::to_string(position + 1);  // counted from 1 for people
}

}  // namespace

std::string FormatHexBytes(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (std::uint8_t byte : bytes) {
    if (!text.empty()) text += ' ';
    text += FormatByteText(byte);
  }
  return text;
}

void Answers::Code(const std::string& where, std::string_view utf8) {
  const auto text = Decode(where, utf8);
  if (!text) return;
  const orvik::RomCodeTextResult result = orvik::ReadRomCodeText(*text);
  if (const auto* error = std::get_if<orvik::TextError>(&result)) return Error(where, *error);

  const auto& code = std::get<orvik::RomCode>(result);
  std::array<std::uint8_t, orvik::kRomCodeBytes> full{};
  std::copy(code.bytes.begin(), code.bytes.end(), full.begin());
  const std::uint8_t crc = orvik::ComputeRomCrc(code.bytes);
  full.back() = crc;
  std::string line = FormatHexBytes(full);
  if (code.check_byte == crc) {
    line += code.reversed ? "  check byte right, read reversed" : "  check byte right";
  } else if (code.check_byte) {
    const std::string given = FormatByteText(*code.check_byte);
    Print(line + "  check byte " + given + " wrong");
    Complain(where + ": check byte " + given + " is wrong, the right one is " +
             FormatByteText(crc));
    Note(ExitStatus::kWrongCheckByte);
    return;
  }
  Print(line);
}

std::optional<std::u16string> Answers::Decode(const std::string& where, std::string_view utf8) {
  auto decoded = DecodeUtf8(utf8);
  if (const auto* error = std::get_if<Utf8Error>(&decoded)) {
    Fail(where + CharacterAt(error->character) + ": not UTF-8 (byte " +
         FormatByteText(error->byte) + ")");
    return std::nullopt;
  }
  return std::get<std::u16string>(std::move(decoded));
}

void Answers::Error(const std::string& where, const orvik::TextError& error) {
  std::string place = where;
  if (error.character) place += CharacterAt(error.position) + " " + ShowCharacter(*error.character);
  Fail(place + ": " + error.message);
}

void Answers::Fail(std::string_view message) {
  Complain(message);
  Note(ExitStatus::kUnreadable);
}

// Answers so far first, so that both streams on one terminal or file read in order.
void Answers::Complain(std::string_view message) {
  out_.flush();
  err_ << kProgram << message << '\n';
}

void Answers::Note(ExitStatus status) {
  if (status > status_) status_ = status;
}

}  // namespace romcrc
