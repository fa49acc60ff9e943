#pragma once

#include <QString>
#include <vector>

#include <orvik/bus/device.h>
#include <orvik/bus/device_listing.h>

namespace orvik {

// The environment variables that name the window's buses. Each unset gives the default;
// set and empty, none of that kind.
//   ORVIK_W1_DEVICES  the Linux w1 devices directory (default /sys/bus/w1/devices)
//   ORVIK_OWSERVER    owservers as HOST[:PORT], blank- or comma-separated (default
//                     localhost:4304)
inline constexpr char kW1DevicesVariable[] = "ORVIK_W1_DEVICES";
inline constexpr char kOwserverVariable[] = "ORVIK_OWSERVER";

struct BusSources {
  std::vector<bus::BusSource> sources;
  // One for each source: a default, which says nothing when it cannot be read, since most
  // machines have neither a w1 bus nor an owserver of their own; what the user named does.
  std::vector<bool> quiet;
  // A name in ORVIK_OWSERVER that is no server address.
  std::vector<bus::SourceError> errors;
};

BusSources BusSourcesFromEnvironment();

// Everything the sources gave, the quiet ones' errors left out.
bus::Listing ReadBuses(const BusSources& sources);

}  // namespace orvik
