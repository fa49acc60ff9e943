#include <orvik/bus/device.h>

#include <filesystem>

#include <orvik/core/rom_crc.h>

namespace orvik::bus {

std::string Describe(const Origin& origin) {
  switch (origin.kind) {
    case SourceKind::kSysfs:
      return (std::filesystem::path(origin.source) / origin.name).string();
    case SourceKind::kOwserver:
      return "owserver " + origin.source + " " + origin.name;
  }
  return origin.source;
}

CheckByteVerdict Verdict(const Device& device) {
  if (!device.check_byte) return CheckByteVerdict::kAbsent;
  return *device.check_byte == ComputeRomCrc(device.bytes) ? CheckByteVerdict::kRight
                                                           : CheckByteVerdict::kWrong;
}

}  // namespace orvik::bus
