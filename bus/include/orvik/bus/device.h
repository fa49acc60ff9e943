#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <orvik/core/rom_code.h>

namespace orvik::bus {

enum class SourceKind {
  kSysfs,     // a directory of the Linux w1 subsystem, /sys/bus/w1/devices
  kOwserver,  // an OWFS owserver on the network
};

// Where a device was seen.
struct Origin {
  SourceKind kind = SourceKind::kSysfs;
  // The sysfs directory as given, or the owserver as HOST:PORT.
  std::string source;
  // The device's entry there: the sysfs name "28-0000056b3c1d", or the owserver path
  // "/28.1D3C6B050000".
  std::string name;
};

// "/sys/bus/w1/devices/28-0000056b3c1d", "owserver localhost:4304 /28.1D3C6B050000".
std::string Describe(const Origin& origin);

// The code as the source gave it: its check byte right or not. Wrong means a bad read (a noisy
// bus, a fake part, a key touched too briefly); absent, a sysfs name without its id file.
struct Device {
  RomCode code;
  Origin origin;
};

// What could not be read, and where: "/sys/bus/w1/devices", "owserver localhost:4304".
struct SourceError {
  std::string where;
  std::string message;  // English, lower case
  // The source is not there at all: no such directory, or nothing listens at the address
  // (the connection was refused). Where a source is only tried, this is no fault to show.
  bool absent = false;
};

// What one source, or several, gave: every device that could be read, and an error for
// each part that could not. A source that cannot be read at all has no devices and one
// error, never just an empty list.
struct Listing {
  std::vector<Device> devices;
  std::vector<SourceError> errors;
};

}  // namespace orvik::bus
