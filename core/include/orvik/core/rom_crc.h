#pragma once

#include <cstdint>
#include <span>

#include <orvik/core/crc8_maxim.h>

namespace orvik {

// The check byte of a 1-Wire ROM code: CRC-8/MAXIM over the bytes, first to last. Inline, as
// the reader computes it for every reading of every line, seven bytes each.
inline std::uint8_t ComputeRomCrc(std::span<const std::uint8_t> bytes) {
  return crc8_maxim::Sliced(bytes);
}

// The same value a bit at a time, as the catalogue defines it; the reference that the
// fast form is derived from and tested against.
std::uint8_t ComputeRomCrcBitwise(std::span<const std::uint8_t> bytes);

// Bit i of the input becomes bit 7 - i of the output.
std::uint8_t ReverseBits(std::uint8_t value);

}  // namespace orvik
