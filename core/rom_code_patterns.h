#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "rom_code_reading.h"
#include "token_window.h"

// The shapes in which ROM codes stand in text, each matched at one token.
namespace orvik {

struct RomCodeCandidate {
  std::size_t tokens = 0;  // how many tokens, from the one matched at, the code takes
  std::array<RomCodeReading, 4> readings{};
  std::size_t count = 0;
  // A run of digits or of bytes with nothing else to show it is a ROM code: in free text
  // it counts only with a right check byte.
  bool bare = false;
  // A 48-bit ID of 12 digits with no family code given: no code, but worth saying so.
  bool id_without_family = false;

  void Add(const RomCodeReading& reading) { readings[count++] = reading; }
};

// Whether a token can begin any of the shapes: most tokens of free text cannot, which
// spares them the patterns.
bool CanStartRomCode(const Token& token);

// The code whose text begins at the cursor, if any.
std::optional<RomCodeCandidate> MatchRomCode(std::u16string_view text, const TokenCursor& at,
                                             const FindOptions& options);

}  // namespace orvik
