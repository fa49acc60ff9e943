#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// CRC-8/MAXIM in the catalogue's own terms, and the compile-time machinery that
// ComputeRomCrc is built from. Kept apart so the tables can be checked at compile time.
namespace orvik::crc8_maxim {

inline constexpr int kWidth = 8;
inline constexpr std::uint8_t kPoly = 0x31;  // x^8 + x^5 + x^4 + 1, most significant bit first
inline constexpr std::uint8_t kInit = 0x00;
inline constexpr bool kRefIn = true;
inline constexpr bool kRefOut = true;
inline constexpr std::uint8_t kXorOut = 0x00;
inline constexpr std::uint8_t kCheck = 0xA1;  // of the ASCII text "123456789"
inline constexpr std::uint8_t kResidue = 0x00;

constexpr std::uint8_t ReverseBits(std::uint8_t value) {
  std::uint8_t reversed = 0;
  for (int bit = 0; bit < kWidth; ++bit) {
    if (value & (1u << bit)) reversed |= static_cast<std::uint8_t>(1u << (kWidth - 1 - bit));
  }
  return reversed;
}

constexpr std::uint8_t ReflectIn(std::uint8_t byte) {
  return kRefIn ? ReverseBits(byte) : byte;
}
constexpr std::uint8_t ReflectOut(std::uint8_t reg) {
  return kRefOut ? ReverseBits(reg) : reg;
}

// The shift register run most significant bit first, with the reflections done explicitly.
constexpr std::uint8_t Bitwise(std::span<const std::uint8_t> bytes) {
  unsigned reg = kInit;
  for (std::uint8_t byte : bytes) {
    reg ^= ReflectIn(byte);
    for (int step = 0; step < kWidth; ++step) {
      reg = (reg & 0x80u) ? (reg << 1) ^ kPoly : reg << 1;
      reg &= 0xFFu;
    }
  }
  return static_cast<std::uint8_t>(ReflectOut(static_cast<std::uint8_t>(reg)) ^ kXorOut);
}

// Eight bytes a step: kTables[k][b] is the register after byte b followed by k zero
// bytes. With init and xorout zero, the register after a single byte b is Bitwise({b}).
inline constexpr std::size_t kSliceBytes = 8;
using Table = std::array<std::uint8_t, 256>;

constexpr std::array<Table, kSliceBytes> MakeTables() {
  static_assert(kInit == 0 && kXorOut == 0 && kRefIn && kRefOut,
                "the tables assume a reflected CRC with zero init and xorout");
  std::array<Table, kSliceBytes> tables{};
  for (unsigned b = 0; b < 256; ++b) {
    const std::uint8_t byte[] = {static_cast<std::uint8_t>(b)};
    tables[0][b] = Bitwise(byte);
  }
  for (std::size_t k = 1; k < kSliceBytes; ++k) {
    for (unsigned b = 0; b < 256; ++b) tables[k][b] = tables[0][tables[k - 1][b]];
  }
  return tables;
}

inline constexpr std::array<Table, kSliceBytes> kTables = MakeTables();

constexpr std::uint8_t Sliced(std::span<const std::uint8_t> bytes) {
  std::uint8_t reg = kInit;
  const std::uint8_t* p = bytes.data();
  std::size_t left = bytes.size();
  for (; left >= kSliceBytes; left -= kSliceBytes, p += kSliceBytes) {
    reg = kTables[7][p[0] ^ reg] ^ kTables[6][p[1]] ^ kTables[5][p[2]] ^ kTables[4][p[3]] ^
          kTables[3][p[4]] ^ kTables[2][p[5]] ^ kTables[1][p[6]] ^ kTables[0][p[7]];
  }
  // The last bytes, fewer than a slice, in one step as well: each looked up independently
  // (byte k of n is followed by n - 1 - k others), not as a chain of dependent lookups.
  if (left > 0) {
    std::uint8_t tail = kTables[left - 1][p[0] ^ reg];
    for (std::size_t k = 1; k < left; ++k) tail ^= kTables[left - 1 - k][p[k]];
    reg = tail;
  }
  return reg;
}

}  // namespace orvik::crc8_maxim
