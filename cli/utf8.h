#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <orvik/core/text_characters.h>

namespace romcrc {

using Utf8Error = orvik::Utf8Fault;

// Strict UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing beyond U+10FFFF.
std::variant<std::u16string, Utf8Error> DecodeUtf8(std::string_view bytes);
// The same into text, whose room is kept from one call to the next; nothing when all is read.
std::optional<Utf8Error> DecodeUtf8(std::string_view bytes, std::u16string& text);

}  // namespace romcrc
