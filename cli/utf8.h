#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace romcrc {

// Where a byte string stops being UTF-8.
struct Utf8Error {
  std::size_t character = 0;  // characters decoded before it, so its position counted from 0
  std::uint8_t byte = 0;      // the first byte that does not fit
};

// Strict UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing beyond U+10FFFF.
std::variant<std::u16string, Utf8Error> DecodeUtf8(std::string_view bytes);
// The same into text, whose room is kept from one call to the next; nothing when all is read.
std::optional<Utf8Error> DecodeUtf8(std::string_view bytes, std::u16string& text);

// The same, appended to text, for free text where bytes that are no UTF-8 are just no code:
// each becomes U+FFFD. A character cut short at the end is left out; the count of its bytes
// is returned, for the caller to put before the next piece.
std::size_t AppendUtf8Leniently(std::string_view bytes, std::u16string& text);

}  // namespace romcrc
