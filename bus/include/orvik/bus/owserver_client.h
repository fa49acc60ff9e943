#pragma once

#include <chrono>

#include <orvik/bus/device.h>
#include <orvik/bus/server_address.h>

namespace orvik::bus {

struct NetworkLimits {
  // Connecting, sending a request, and waiting for each piece of an answer may take this
  // long. A keep-alive from the server starts the wait afresh.
  std::chrono::milliseconds step{3000};
  // The whole listing of one server, keep-alives included, may take this long.
  std::chrono::milliseconds total{10000};
};

// The devices that the owserver at ADDRESS lists in its root (uncached, so a device just
// touched to the bus is there), each with the check byte of its address property. A
// server that cannot be reached, stays silent, closes midway or answers with anything but
// the owserver protocol gives one error naming it; a device whose address cannot be read
// gives an error of its own, and the others are still listed.
Listing ReadOwserver(const ServerAddress& address, const NetworkLimits& limits = {});

}  // namespace orvik::bus
