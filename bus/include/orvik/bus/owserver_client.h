#pragma once

#include <orvik/bus/device.h>
#include <orvik/bus/read_limits.h>
#include <orvik/bus/server_address.h>

namespace orvik::bus {

// The devices that the owserver at ADDRESS lists in its root (uncached, so a device just
// touched to the bus is there), each with the check byte of its address property. A
// server that cannot be reached, stays silent, closes midway or answers with anything but
// the owserver protocol gives one error naming it; a device whose address cannot be read
// gives an error of its own, and the others are still listed.
Listing ReadOwserver(const ServerAddress& address, const ReadLimits& limits = {});

}  // namespace orvik::bus
