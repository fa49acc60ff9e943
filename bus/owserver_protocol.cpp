/*
 * Turns owserver messages into bytes and back; sending and receiving them is left to the caller.
 * EncodeRequest fills a Header, has EncodeHeader write it word by word through PutWord, and
 * appends the path. DecodeHeader takes an answer's header apart through GetWord. Both directions
 * name the six fields in the same order, the order on the wire, so a change to one needs the same
 * change in the other.
 */
#include "owserver_protocol.h"

#include <algorithm>

namespace orvik::bus::owserver {
namespace {

constexpr int kBitsPerByte = 8;
constexpr std::uint32_t kByteMask = 0xFF;

// Shifts rather than copies memory, so the host's byte order does not matter: byte 0 gets the word
// shifted by 24, byte 3 by 0.
void PutWord(std::int32_t value, std::span<std::byte, sizeof(std::int32_t)> bytes) {
  const auto word = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto shift = (bytes.size() - 1 - i) * kBitsPerByte;
    bytes[i] = static_cast<std::byte>((word >> shift) & kByteMask);
  }
}

// 00 00 01 04 gives 260, and FF FF FF FF gives -1, the length that marks a keep-alive.
std::int32_t GetWord(std::span<const std::byte, sizeof(std::int32_t)> bytes) {
  std::uint32_t word = 0;
  for (std::byte byte : bytes) word = (word << kBitsPerByte) | std::to_integer<std::uint32_t>(byte);
  return static_cast<std::int32_t>(word);
}

}  // namespace

HeaderBytes EncodeHeader(const Header& header) {
  const std::array words = {header.version, header.payload, header.type_or_ret,
                            header.flags,   header.size,    header.offset};
  static_assert(words.size() == kHeaderWords);
  HeaderBytes bytes{};
  for (std::size_t i = 0; i < words.size(); ++i) {
    PutWord(words[i],
            std::span(bytes).subspan(i * sizeof(std::int32_t)).first<sizeof(std::int32_t)>());
  }
  return bytes;
}

Header DecodeHeader(std::span<const std::byte, kHeaderBytes> bytes) {
  std::array<std::int32_t, kHeaderWords> words{};
  for (std::size_t i = 0; i < words.size(); ++i) {
    words[i] = GetWord(bytes.subspan(i * sizeof(std::int32_t)).first<sizeof(std::int32_t)>());
  }
  return {words[0], words[1], words[2], words[3], words[4], words[5]};
}

std::vector<std::byte> EncodeRequest(MessageType type, std::string_view path, std::int32_t size) {
  // Version and offset stay 0. The length counts the NUL: "/uncached" has 9 characters and
  // announces 10.
  const Header header{
      .payload = static_cast<std::int32_t>(path.size() + 1),
      .type_or_ret = static_cast<std::int32_t>(type),
      .flags = kOwnetFlag | kPersistentFlag | kFormatFamilyDotId,
      .size = size,
  };
  const HeaderBytes head = EncodeHeader(header);
  std::vector<std::byte> request(head.begin(), head.end());
  std::transform(path.begin(), path.end(), std::back_inserter(request),
                 [](char c) { return static_cast<std::byte>(c); });
  request.push_back(std::byte{0});
  return request;
}

}  // namespace orvik::bus::owserver
