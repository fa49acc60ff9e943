#pragma once

#include <array>
#include <cstddef>
#include <type_traits>

#include "text_tokens.h"

namespace orvik {

// The tokens around a place in the text: a few behind it, a bounded number ahead, read from
// the tokenizer as they are first asked for and kept in a ring, so memory stays the same
// however long the text. The shapes read tokens only through it, whatever the text's encoding.
class TokenWindow {
 public:
  // As far as a shape looks back (labels, a JSON key, a check byte before a label) and ahead
  // (a C array or list spread over lines).
  static constexpr std::size_t kBehind = 16;
  static constexpr std::size_t kAhead = 120;

  template <typename Unit>
  explicit TokenWindow(TextTokens<Unit>& tokens)
      : tokens_(&tokens), next_([](void* source, Token& token) {
          static_cast<TextTokens<Unit>*>(source)->Next(token);
        }) {}

  // The token `offset` places from `index`; the end token before the text, past its end, and
  // past the bounds above, so that no shape can look further.
  const Token& At(std::size_t index, std::ptrdiff_t offset) {
    // Most asks are for a token read already, within the bounds. One before the text wraps
    // round to more than were ever read, so the first test turns it away too.
    const std::size_t wanted = index + static_cast<std::size_t>(offset);
    if (wanted < read_ && static_cast<std::size_t>(offset + kBehindOffset) <= kSpan) {
      return ring_[wanted % kCapacity].token;
    }
    if (offset > static_cast<std::ptrdiff_t>(kAhead) ||
        offset < -static_cast<std::ptrdiff_t>(kBehind) ||
        static_cast<std::ptrdiff_t>(index) + offset < 0) {
      return end_;
    }
    while (read_ <= wanted) {
      if (ended_) return end_;
      Token& slot = ring_[read_ % kCapacity].token;
      next_(tokens_, slot);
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
  static constexpr std::ptrdiff_t kBehindOffset = kBehind;
  static constexpr std::size_t kSpan = kBehind + kAhead;

  // Room for tokens, left uninitialised: each slot is written before it is read, and
  // clearing them all would cost more than a short text's whole search.
  union Slot {
    Slot() {}
    Token token;
  };
  static_assert(std::is_trivially_destructible_v<Token>);

  void* tokens_;
  void (*next_)(void*, Token&);
  std::array<Slot, kCapacity> ring_;
  std::size_t read_ = 0;
  bool ended_ = false;
  Token end_;
};

// A place in the window, which shapes read relative to.
class TokenCursor {
 public:
  TokenCursor(TokenWindow& window, std::size_t index) : window_(window), index_(index) {}
  const Token& operator[](std::ptrdiff_t offset) const { return window_.At(index_, offset); }
  std::size_t index() const { return index_; }

 private:
  TokenWindow& window_;
  std::size_t index_;
};

}  // namespace orvik
