#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Bytes as the tests write them: two hex digits each, in capitals, written out here rather
// than asked of the code under test.

// "281D3C6B0500009B" for those eight bytes.
std::string Hex(std::span<const std::uint8_t> bytes);
std::string Hex(std::string_view bytes);
// The bytes of an even number of hex digits, either case; throws std::invalid_argument
// for anything else.
std::string FromHex(std::string_view digits);
