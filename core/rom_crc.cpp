/*
 * Forwards the bitwise CRC and the bit reversal to crc8_maxim, whose two ways of computing are
 * checked against a known value while compiling.
 */
#include <orvik/core/rom_crc.h>

#include <orvik/core/crc8_maxim.h>

namespace orvik {
namespace {

constexpr std::uint8_t kCheckText[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
static_assert(crc8_maxim::Bitwise(kCheckText) == crc8_maxim::kCheck);
static_assert(crc8_maxim::Sliced(kCheckText) == crc8_maxim::kCheck);
// Running the CRC over the text and its own check byte must end at the fixed residue.
constexpr std::uint8_t kCheckTextWithCrc[] = {'1', '2', '3', '4', '5',
                                              '6', '7', '8', '9', crc8_maxim::kCheck};
static_assert(crc8_maxim::Sliced(kCheckTextWithCrc) == crc8_maxim::kResidue);
// Reversed, 0011 0001 is 1000 1100.
static_assert(crc8_maxim::ReverseBits(crc8_maxim::kPoly) == 0x8C, "the reflected polynomial");

}  // namespace

std::uint8_t ComputeRomCrcBitwise(std::span<const std::uint8_t> bytes) {
  return crc8_maxim::Bitwise(bytes);
}

std::uint8_t ReverseBits(std::uint8_t value) {
  return crc8_maxim::ReverseBits(value);
}

}  // namespace orvik
