#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The owserver network protocol as OWFS's own client speaks it (module/ownet, ow_message.h):
// every message is a header of six 32-bit big-endian words, then a payload.
namespace orvik::bus::owserver {

inline constexpr std::size_t kHeaderWords = 6;
inline constexpr std::size_t kHeaderBytes = kHeaderWords * sizeof(std::int32_t);

// Of OWFS's msg_classification.
enum class MessageType : std::int32_t {
  kRead = 2,
  kDirall = 7,  // a whole directory in one answer, its entries separated by commas
};

// Control flags.
inline constexpr std::int32_t kPersistentFlag = 0x0004;  // keep the connection for more
inline constexpr std::int32_t kOwnetFlag = 0x0100;       // the client is no owserver itself
// Device names as FF.IIIIIIIIIIII: OWFS's device format "fdi", number 0 in the top byte.
inline constexpr std::int32_t kDeviceFormatShift = 24;
inline constexpr std::int32_t kFormatFamilyDotId = 0 << kDeviceFormatShift;

// The payload length of a keep-alive, which a server sends while it is still at work.
inline constexpr std::int32_t kKeepAlivePayload = -1;
// No answer this client asks for comes near this (a listing of tens of thousands of
// devices fits); a longer one is garbage, never allocated.
inline constexpr std::int32_t kMebibyte = 1 << 20;
inline constexpr std::int32_t kMaxPayload = kMebibyte;

struct Header {
  std::int32_t version = 0;
  std::int32_t payload = 0;      // bytes after the header
  std::int32_t type_or_ret = 0;  // the request's MessageType, or the answer's return value
  std::int32_t flags = 0;
  std::int32_t size = 0;  // bytes the request wants read, or the answer's data size
  std::int32_t offset = 0;
};

using HeaderBytes = std::array<std::byte, kHeaderBytes>;

HeaderBytes EncodeHeader(const Header& header);
Header DecodeHeader(std::span<const std::byte, kHeaderBytes> bytes);

// A request for PATH, which travels with its terminating NUL.
std::vector<std::byte> EncodeRequest(MessageType type, std::string_view path, std::int32_t size);

}  // namespace orvik::bus::owserver
