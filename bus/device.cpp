/*
 * Words a device's origin for display: a joined path for sysfs, host and entry for an owserver.
 */
#include <orvik/bus/device.h>

#include <filesystem>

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

}  // namespace orvik::bus
