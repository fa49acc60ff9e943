#include <orvik/core/text_characters.h>

#include <algorithm>
#include <cstring>

#include <orvik/core/key_filter.h>

namespace orvik {
namespace {

struct KindRange {
  char32_t first;
  char32_t last;
  CharKind kind;
};

constexpr KindRange kNonAsciiKinds[] = {
#include "unicode_char_kinds.inc"
};

constexpr bool InOrder(const KindRange& a, const KindRange& b) {
  return a.last < b.first;
}
static_assert(std::ranges::is_sorted(kNonAsciiKinds, InOrder), "ranges in order, apart");

// The lead byte of UTF-8 tells the length and its own payload bits; the second byte's range
// shuts out overlong forms, surrogates and values above U+10FFFF.
struct Utf8Lead {
  std::uint8_t length = 0;  // 0: no lead byte
  std::uint8_t payload = 0;
  std::uint8_t second_min = 0x80;
  std::uint8_t second_max = 0xBF;
};

constexpr Utf8Lead LeadOf(std::uint8_t byte) {
  if (byte < 0xC2) return {};
  if (byte <= 0xDF) return {2, 0x1F};
  if (byte == 0xE0) return {3, 0x0F, 0xA0};
  if (byte == 0xED) return {3, 0x0F, 0x80, 0x9F};
  if (byte <= 0xEF) return {3, 0x0F};
  if (byte == 0xF0) return {4, 0x07, 0x90};
  if (byte <= 0xF3) return {4, 0x07};
  if (byte == 0xF4) return {4, 0x07, 0x80, 0x8F};
  return {};
}

constexpr unsigned kContinuationBits = 6;
constexpr std::uint8_t kContinuationPayload = 0x3F;

// The character at text[at], or where it stops fitting: the offset of the byte that does
// not, with `units` 0.
struct Utf8Read {
  char32_t c = 0;
  std::uint8_t units = 0;
  std::size_t fault = 0;
};

Utf8Read ReadUtf8(std::string_view text, std::size_t at) {
  const auto byte_at = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  if (byte_at(at) < kFirstNonAscii) return {byte_at(at), 1};
  const Utf8Lead lead = LeadOf(byte_at(at));
  if (lead.length == 0) return {0, 0, at};
  char32_t c = byte_at(at) & lead.payload;
  for (std::size_t k = 1; k < lead.length; ++k) {
    if (at + k >= text.size()) return {0, 0, at};
    const std::uint8_t min = k == 1 ? lead.second_min : 0x80;
    const std::uint8_t max = k == 1 ? lead.second_max : 0xBF;
    if (byte_at(at + k) < min || byte_at(at + k) > max) return {0, 0, at + k};
    c = (c << kContinuationBits) | (byte_at(at + k) & kContinuationPayload);
  }
  return {c, lead.length};
}

}  // namespace

namespace characters_detail {

CharKind NonAsciiKind(char32_t c) {
  const auto* range = std::ranges::lower_bound(kNonAsciiKinds, c, {}, &KindRange::last);
  return range != std::end(kNonAsciiKinds) && range->first <= c ? range->kind : CharKind::kOther;
}

}  // namespace characters_detail

std::optional<std::uint8_t> TypedHexDigitValue(char32_t c) {
  if (c < kFirstNonAscii) return HexDigitValue(c);
  return HexDigitValue(FilterTypedChar(c));
}

std::size_t Utf8Length(std::uint8_t lead) {
  return lead < kFirstNonAscii ? 1 : LeadOf(lead).length;
}

CodePoint NonAsciiCodePointAt(std::string_view text, std::size_t at) {
  const Utf8Read read = ReadUtf8(text, at);
  if (read.units == 0) return {kReplacementCharacter, 1};
  return {read.c, read.units};
}

std::optional<Utf8Fault> FindUtf8Fault(std::string_view bytes) {
  // Most text is ASCII, which is UTF-8 as it is: passed over eight bytes at a time.
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  std::size_t ascii = 0;
  for (std::uint64_t eight; ascii + sizeof eight <= bytes.size(); ascii += sizeof eight) {
    std::memcpy(&eight, bytes.data() + ascii, sizeof eight);
    if (eight & kHighBits) break;
  }
  // The tail after the last whole eight, as the last eight overlapping what was passed.
  if (std::uint64_t eight;
      ascii < bytes.size() && ascii + sizeof eight > bytes.size() && bytes.size() >= sizeof eight) {
    std::memcpy(&eight, bytes.data() + bytes.size() - sizeof eight, sizeof eight);
    if (!(eight & kHighBits)) return std::nullopt;
  }
  while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < kFirstNonAscii) ++ascii;
  if (ascii == bytes.size()) return std::nullopt;
  std::size_t characters = ascii;
  for (std::size_t at = ascii; at < bytes.size(); ++characters) {
    const Utf8Read read = ReadUtf8(bytes, at);
    if (read.units == 0) return Utf8Fault{characters, static_cast<std::uint8_t>(bytes[read.fault])};
    at += read.units;
  }
  return std::nullopt;
}

std::size_t CharacterCount(std::u16string_view text) {
  // Each low surrogate after a high one completes a character already counted.
  std::size_t count = text.size();
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (IsLowSurrogate(text[i]) && IsHighSurrogate(text[i - 1])) --count;
  }
  return count;
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += CodePointAt(text, at).units) ++count;
  return count;
}

}  // namespace orvik
