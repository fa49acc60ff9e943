/*
 * Turns UTF-8 bytes into UTF-16 text, checking the whole input before any of it is decoded, so the
 * loop meets only well-formed sequences and a fault leaves the text empty.
 */
#include "utf8.h"

namespace romcrc {

std::optional<Utf8Error> DecodeUtf8(std::string_view bytes, std::u16string& text) {
  text.clear();
  if (const auto fault = orvik::FindUtf8Fault(bytes)) return fault;
  // One unit per byte is always enough: a four-byte sequence gives two units, a shorter one gives
  // one.
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const orvik::CodePoint point = orvik::CodePointAt(bytes, at);
    if (point.c < orvik::kFirstSupplementary) {
      text.push_back(static_cast<char16_t>(point.c));
    } else {
      // U+1F600 leaves 0xF600 here; its upper bits, 0x3D, give D83D and its low ten, 0x200, give
      // DE00.
      const char32_t c = point.c - orvik::kFirstSupplementary;
      text.push_back(
          static_cast<char16_t>(orvik::kHighSurrogateFirst + (c >> orvik::kSurrogateBits)));
      text.push_back(static_cast<char16_t>(orvik::kLowSurrogateFirst + (c & 0x3FF)));
    }
    at += point.units;
  }
  return std::nullopt;
}

std::variant<std::u16string, Utf8Error> DecodeUtf8(std::string_view bytes) {
  std::u16string text;
  if (const auto error = DecodeUtf8(bytes, text)) return *error;
  return text;
}

}  // namespace romcrc
