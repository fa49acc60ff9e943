#pragma once

#include <cstdint>
#include <span>

namespace orvik {

// The check byte of a 1-Wire ROM code: CRC-8/MAXIM over the bytes, first to last.
std::uint8_t ComputeRomCrc(std::span<const std::uint8_t> bytes);

// The same value a bit at a time, as the catalogue defines it; the reference that the
// fast form is derived from and tested against.
std::uint8_t ComputeRomCrcBitwise(std::span<const std::uint8_t> bytes);

// Bit i of the input becomes bit 7 - i of the output.
std::uint8_t ReverseBits(std::uint8_t value);

}  // namespace orvik
