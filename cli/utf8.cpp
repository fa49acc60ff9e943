#include "utf8.h"

#include <algorithm>
#include <array>

#include <orvik/core/utf16.h>

namespace romcrc {
namespace {

constexpr char32_t kLastBasicPlane = 0xFFFF;
constexpr unsigned kContinuationBits = 6;
constexpr std::uint8_t kContinuationPayload = 0x3F;
constexpr char32_t kReplacementCharacter = 0xFFFD;

// The lead byte tells the length and its own payload bits; the second byte's range shuts
// out overlong forms, surrogates and values above U+10FFFF.
struct Lead {
  std::uint8_t first;
  std::uint8_t last;
  int length;
  std::uint8_t payload;
  std::uint8_t second_min;
  std::uint8_t second_max;
};

constexpr Lead kLeads[] = {
    {0x00, 0x7F, 1, 0x7F, 0, 0},       {0xC2, 0xDF, 2, 0x1F, 0x80, 0xBF},
    {0xE0, 0xE0, 3, 0x0F, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x0F, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x0F, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x0F, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x07, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x07, 0x80, 0xBF},
    {0xF4, 0xF4, 4, 0x07, 0x80, 0x8F},
};

const Lead* FindLead(std::uint8_t byte) {
  for (const Lead& lead : kLeads) {
    if (byte >= lead.first && byte <= lead.last) return &lead;
  }
  return nullptr;
}

// One character at bytes[i]: its value and length, or where and how it fails.
struct Decoded {
  char32_t c = 0;
  int length = 0;          // 0 when it fails
  std::size_t fault = 0;   // the byte that does not fit
  bool cut_short = false;  // the bytes end inside a character that was right so far
};

Decoded DecodeOne(std::string_view bytes, std::size_t i) {
  const auto byte_at = [&](std::size_t k) { return static_cast<std::uint8_t>(bytes[k]); };
  const Lead* lead = FindLead(byte_at(i));
  if (!lead) return {0, 0, i, false};
  char32_t c = byte_at(i) & lead->payload;
  for (int k = 1; k < lead->length; ++k) {
    const std::size_t at = i + k;
    if (at >= bytes.size()) return {0, 0, i, true};
    const std::uint8_t min = k == 1 ? lead->second_min : 0x80;
    const std::uint8_t max = k == 1 ? lead->second_max : 0xBF;
    if (byte_at(at) < min || byte_at(at) > max) return {0, 0, at, false};
    c = (c << kContinuationBits) | (byte_at(at) & kContinuationPayload);
  }
  return {c, lead->length, 0, false};
}

// The one or two UTF-16 units of a character at `out`; how many.
std::size_t Put(char32_t c, char16_t* out) {
  if (c <= kLastBasicPlane) {
    out[0] = static_cast<char16_t>(c);
    return 1;
  }
  c -= orvik::kFirstSupplementary;
  out[0] = static_cast<char16_t>(orvik::kHighSurrogateFirst + (c >> orvik::kSurrogateBits));
  out[1] = static_cast<char16_t>(orvik::kLowSurrogateFirst + (c & 0x3FF));
  return 2;
}

void Append(char32_t c, std::u16string& text) {
  std::array<char16_t, 2> units{};
  text.append(units.data(), Put(c, units.data()));
}

}  // namespace

std::optional<Utf8Error> DecodeUtf8(std::string_view bytes, std::u16string& text) {
  // No character takes fewer UTF-16 units than UTF-8 bytes: room for all of them at once,
  // written by index, most of it ASCII.
  text.resize(bytes.size());
  // Most text is ASCII: widened whole in a loop the compiler vectorises, and looked at
  // character by character only when a byte was not.
  char16_t* const out = text.data();
  unsigned seen = 0;
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const auto byte = static_cast<std::uint8_t>(bytes[k]);
    out[k] = byte;
    seen |= byte;
  }
  if (seen < 0x80) return std::nullopt;
  std::size_t units = 0;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < bytes.size(); ++characters) {
    if (static_cast<std::uint8_t>(bytes[i]) < 0x80) {
      text[units++] = static_cast<char16_t>(bytes[i++]);
      continue;
    }
    const Decoded decoded = DecodeOne(bytes, i);
    if (decoded.length == 0) {
      text.clear();
      return Utf8Error{characters, static_cast<std::uint8_t>(bytes[decoded.fault])};
    }
    units += Put(decoded.c, text.data() + units);
    i += static_cast<std::size_t>(decoded.length);
  }
  text.resize(units);
  return std::nullopt;
}

std::variant<std::u16string, Utf8Error> DecodeUtf8(std::string_view bytes) {
  std::u16string text;
  if (const auto error = DecodeUtf8(bytes, text)) return *error;
  return text;
}

std::size_t AppendUtf8Leniently(std::string_view bytes, std::u16string& text) {
  for (std::size_t i = 0; i < bytes.size();) {
    // Runs of ASCII, most of any log, widened in one go.
    std::size_t ascii = i;
    while (ascii < bytes.size() && static_cast<std::uint8_t>(bytes[ascii]) < 0x80) ++ascii;
    if (ascii > i) {
      const std::size_t old_size = text.size();
      text.resize(old_size + (ascii - i));
      std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(i),
                bytes.begin() + static_cast<std::ptrdiff_t>(ascii),
                text.begin() + static_cast<std::ptrdiff_t>(old_size));
      i = ascii;
      continue;
    }
    const Decoded decoded = DecodeOne(bytes, i);
    if (decoded.cut_short) return bytes.size() - i;
    Append(decoded.length ? decoded.c : kReplacementCharacter, text);
    i += decoded.length ? static_cast<std::size_t>(decoded.length) : 1;
  }
  return 0;
}

}  // namespace romcrc
