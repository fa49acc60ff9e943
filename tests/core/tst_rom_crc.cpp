/*
 * Checks the ROM CRC functions from several independent sides. Fixed rows pin the table-free and
 * fast forms to literal results, and seeded random buffers then test properties that need no
 * stored answer: a CRC appended to its data gives zero, a single flipped bit shows, and both forms
 * agree. The bit reversal is checked by example and then over all 256 byte values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <span>
#include <vector>

#include <orvik/core/rom_crc.h>

using Bytes = std::vector<std::uint8_t>;

namespace {

// The generator comes by reference, so successive calls continue one sequence instead of repeating
// the same bytes.
Bytes RandomBytes(std::mt19937& random, std::size_t count) {
  // The standard does not allow a distribution over an eight-bit type, hence int and the cast
  // below; both bounds are included.
  std::uniform_int_distribution<int> byte(0, 255);
  Bytes bytes(count);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
  return bytes;
}

Bytes Ascii(const char* text) {
  return Bytes(text, text + std::strlen(text));
}

}  // namespace

TEST(RomCrc, KnownValues) {
  const struct {
    const char* name;
    Bytes bytes;
    int crc;
  } rows[] = {
      {"check value of \"123456789\"", Ascii("123456789"), 0xA1},
      {"\"abc\"", Ascii("abc"), 0x42},
      {"ROM 02 1C B8 01 00 00 00", {0x02, 0x1C, 0xB8, 0x01, 0, 0, 0}, 0xA2},
      {"ROM 28 1D 3C 6B 05 00 00", {0x28, 0x1D, 0x3C, 0x6B, 0x05, 0, 0}, 0x9B},
      {"ROM 01 00 00 00 00 00 00", {0x01, 0, 0, 0, 0, 0, 0}, 0x3D},
      {"seven FF", Bytes(7, 0xFF), 0x14},
      {"result below 16: 0A", {0x01, 0x01, 0, 0, 0, 0, 0}, 0x0A},
      {"result below 16: 02", {0x01, 0x4D, 0, 0, 0, 0, 0}, 0x02},
      {"result zero from nonzero bytes", {0x01, 0x5E, 0, 0, 0, 0, 0}, 0x00},
      {"seven zero bytes", Bytes(7, 0), 0x00},
      {"no bytes", {}, 0x00},
      {"check value twice, over a slice of eight", Ascii("123456789123456789"), 0xC5},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Both forms meet the same literal, so a mistake they share fails here, though comparing them
    // with each other would miss it.
    EXPECT_EQ(orvik::ComputeRomCrc(row.bytes), row.crc);
    EXPECT_EQ(orvik::ComputeRomCrcBitwise(row.bytes), row.crc);
  }
}

TEST(RomCrc, AppendingTheCrcLeavesZero) {
  std::mt19937 random(1);
  for (std::size_t length = 0; length <= 40; ++length) {
    Bytes bytes = RandomBytes(random, length);
    // The CRC is computed before the vector grows, so it covers only the data. Feeding that byte
    // in next cancels the remainder: "abc" followed by 0x42 gives 0.
    bytes.push_back(orvik::ComputeRomCrc(bytes));
    EXPECT_EQ(orvik::ComputeRomCrc(bytes), 0) << "length " << length;
  }
}

TEST(RomCrc, EverySingleBitFlipChangesTheCrc) {
  std::mt19937 random(2);
  for (std::size_t length : {1, 7, 8, 9, 31}) {
    Bytes bytes = RandomBytes(random, length);
    const std::uint8_t crc = orvik::ComputeRomCrc(bytes);
    for (std::size_t bit = 0; bit < length * 8; ++bit) {
      bytes[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
      EXPECT_NE(orvik::ComputeRomCrc(bytes), crc) << "length " << length << ", bit " << bit;
      // The same mask restores the bit, so every pass differs from the original by one bit; bit 10
      // is mask 0x04 in byte 1.
      bytes[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
    }
  }
}

// Every length up to a few slices and a few long buffers, from every offset within
// eight bytes, so that unaligned starts and every tail length are covered.
TEST(RomCrc, FastFormMatchesBitwiseForm) {
  std::mt19937 random(3);
  const Bytes buffer = RandomBytes(random, 5000);
  const std::span<const std::uint8_t> all(buffer);
  for (std::size_t offset = 0; offset < 8; ++offset) {
    for (std::size_t length : {0,  1,  2,  3,  4,  5,  6,  7,   8,   9,   10,   15,   16,
                               17, 23, 24, 25, 63, 64, 65, 255, 256, 257, 1000, 4096, 4999 - 7}) {
      // The largest offset and length end at 7 + 4992 = 4999, inside the 5000 bytes; subspan does
      // not check this.
      const auto bytes = all.subspan(offset, length);
      EXPECT_EQ(orvik::ComputeRomCrc(bytes), orvik::ComputeRomCrcBitwise(bytes))
          << "offset " << offset << ", length " << length;
    }
  }
}

TEST(RomCrc, ReverseBits) {
  const struct {
    const char* name;
    int in;
    int out;
  } rows[] = {
      {"01", 0x01, 0x80}, {"80", 0x80, 0x01}, {"polynomial 31", 0x31, 0x8C},
      {"0F", 0x0F, 0xF0}, {"55", 0x55, 0xAA}, {"00", 0x00, 0x00},
      {"FF", 0xFF, 0xFF},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(orvik::ReverseBits(static_cast<std::uint8_t>(row.in)), row.out);
  }
}

TEST(RomCrc, ReverseBitsMirrorsEveryBit) {
  // A wider counter than the byte under test, since an eight-bit one would wrap from 255 to 0 and
  // never end.
  for (unsigned value = 0; value < 256; ++value) {
    const unsigned reversed = orvik::ReverseBits(static_cast<std::uint8_t>(value));
    for (unsigned bit = 0; bit < 8; ++bit) {
      ASSERT_EQ((reversed >> (7 - bit)) & 1u, (value >> bit) & 1u)
          << "value " << value << ", bit " << bit;
    }
  }
}
