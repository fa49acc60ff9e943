#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "text_tokens.h"

namespace orvik {

// The tokens around a place in the text: a few behind it, a bounded number ahead, read
// from the text as they are first asked for and kept in a ring, so memory stays the same
// however long the text.
class TokenWindow {
 public:
  static constexpr std::size_t kBehind = 4;
  static constexpr std::size_t kAhead = 120;

  explicit TokenWindow(std::u16string_view text, bool skip_lines = false)
      : tokens_(text, skip_lines) {}

  // The token `offset` places from `index`; the end token before the text, past its end, and
  // past the bounds above, so that no pattern can look further.
  const Token& At(std::size_t index, std::ptrdiff_t offset) {
    if (offset > static_cast<std::ptrdiff_t>(kAhead) ||
        offset < -static_cast<std::ptrdiff_t>(kBehind) ||
        static_cast<std::ptrdiff_t>(index) + offset < 0) {
      return end_;
    }
    const std::size_t wanted = index + static_cast<std::size_t>(offset);
    while (read_ <= wanted) {
      if (ended_) return end_;
      Token& slot = ring_[read_ % kCapacity].token;
      tokens_.Next(slot);
      if (slot.kind == TokenKind::kEnd) {
        ended_ = true;
        end_ = slot;
        return end_;
      }
      ++read_;
    }
    return ring_[wanted % kCapacity].token;
  }

 private:
  static constexpr std::size_t kCapacity = 256;
  static_assert(kCapacity > kBehind + kAhead + 1);

  // Room for tokens, left uninitialised: each slot is written before it is read, and
  // clearing them all would cost more than a short text's whole search.
  union Slot {
    Slot() {}
    Token token;
  };
  static_assert(std::is_trivially_destructible_v<Token>);

  TextTokens tokens_;
  std::array<Slot, kCapacity> ring_;
  std::size_t read_ = 0;
  bool ended_ = false;
  Token end_;
};

// A place in the window, which patterns read relative to.
class TokenCursor {
 public:
  TokenCursor(TokenWindow& window, std::size_t index) : window_(window), index_(index) {}
  const Token& operator[](std::ptrdiff_t offset) const { return window_.At(index_, offset); }

 private:
  TokenWindow& window_;
  std::size_t index_;
};

}  // namespace orvik
