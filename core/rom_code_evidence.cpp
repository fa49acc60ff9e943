#include "rom_code_evidence.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include <orvik/core/family_names.h>

namespace orvik {
namespace {

// No device has family 00 or FF, which a bus of zeros or of ones would give.
constexpr std::uint8_t kNoFamilyZeros = 0x00;
constexpr std::uint8_t kNoFamilyOnes = 0xFF;

// Zero bytes at the serial's most significant end (last in wire order) count for a reading,
// at its least significant end against it.
int ZerosScore(const Reading& reading) {
  const auto serial = std::span(reading.bytes).subspan(1, kRomCodeIdBytes);
  const auto zero = [](std::uint8_t byte) { return byte == 0; };
  const auto leading = std::find_if_not(serial.begin(), serial.end(), zero) - serial.begin();
  if (leading == std::ssize(serial)) return 0;
  const auto trailing = std::find_if_not(serial.rbegin(), serial.rend(), zero) - serial.rbegin();
  return static_cast<int>(trailing - leading);
}

// Field by field where the code is kept, as DecideReading writes its result.
void FillRomCode(const Reading& reading, RomCode& code) {
  // The seven bytes by memcpy of a size known here, which is inlined where copy_n's is a call.
  static_assert(sizeof code.bytes == kRomCodeDataBytes);
  std::memcpy(code.bytes.data(), reading.bytes.data(), sizeof code.bytes);
  code.check_byte =
      reading.has_check_byte ? std::optional(reading.bytes[kRomCodeDataBytes]) : std::nullopt;
  code.reversed = reading.reversed;
  code.notation = reading.notation;
}

// The eight bytes compared as one word.
bool SameBytes(const Reading& a, const Reading& b) {
  static_assert(sizeof a.bytes == sizeof(std::uint64_t));
  return std::bit_cast<std::uint64_t>(a.bytes) == std::bit_cast<std::uint64_t>(b.bytes) &&
         a.has_check_byte == b.has_check_byte;
}

// At most a handful of readings: fixed room, no allocation.
constexpr std::size_t kRoom = 8;
using Candidates = std::array<const Reading*, kRoom>;

}  // namespace

bool IsPlausible(const Reading& reading) {
  const std::uint8_t family = reading.bytes[0];
  return family != kNoFamilyZeros && family != kNoFamilyOnes && FamilyName(family) &&
         ZerosScore(reading) >= 0;
}

void DecideReading(std::span<const Reading> readings, FoundRomCode& found) {
  // Loops of their own over the two or three readings there are: std::any_of's unrolled
  // search costs more to set up than these take.
  Candidates distinct;  // the first `count` are set
  std::size_t count = 0;
  bool any_check_byte = false;
  for (const Reading& reading : readings) {
    bool seen = false;
    for (std::size_t k = 0; k < count && !seen; ++k) seen = SameBytes(*distinct[k], reading);
    if (seen || count == kRoom) continue;
    distinct[count++] = &reading;
    any_check_byte = any_check_byte || reading.has_check_byte;
  }
  // Read the other way round, a code must show it is a device's: its serial's zeros last.
  const auto trusted = [&](const Reading& r) {
    if (count == 1 || (r.own_order && r.sole_record)) return true;
    return IsPlausible(r) && (r.own_order || ZerosScore(r) > 0);
  };

  Candidates candidates;  // the first `left` are set
  std::size_t left = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (distinct[k]->CheckByteIsRight() && trusted(*distinct[k])) candidates[left++] = distinct[k];
  }
  const bool right = left > 0;
  if (!right) {
    // A right check byte that is not trusted is a typo's, and that reading goes; so do the
    // other tools' orders of a wrong one, which nothing speaks for.
    for (std::size_t k = 0; k < count; ++k) {
      const Reading& r = *distinct[k];
      if (r.CheckByteIsRight() || (any_check_byte && !r.own_order)) continue;
      candidates[left++] = &r;
    }
    if (left == 0) candidates[left++] = distinct[0];
  }
  const auto keep = [&](auto&& wanted) {
    std::size_t kept = 0;
    for (std::size_t k = 0; k < left; ++k) {
      if (wanted(*candidates[k])) candidates[kept++] = candidates[k];
    }
    if (kept > 0) left = kept;
    return kept;
  };
  // Several right: what a device could be.
  bool sure = left == 1;
  if (!sure && right) sure = keep([](const Reading& r) { return IsPlausible(r); }) == 1;
  if (!sure) {
    int best = 0;
    for (std::size_t k = 0; k < left; ++k) best = std::max(best, ZerosScore(*candidates[k]));
    if (best > 0) sure = keep([&](const Reading& r) { return ZerosScore(r) == best; }) == 1;
  }
  if (!sure) sure = keep([](const Reading& r) { return r.conventional && r.own_order; }) == 1;

  const Reading& chosen = *candidates[0];
  FillRomCode(chosen, found.code);
  found.right_check_byte = chosen.crc;
  found.uncertain = !sure;
  if (sure) {
    found.other_reading.reset();
  } else {
    FillRomCode(*candidates[1], found.other_reading.emplace());
  }
  found.verdict = !chosen.has_check_byte      ? CheckByteVerdict::kAbsent
                  : chosen.CheckByteIsRight() ? CheckByteVerdict::kRight
                                              : CheckByteVerdict::kWrong;
}

}  // namespace orvik
