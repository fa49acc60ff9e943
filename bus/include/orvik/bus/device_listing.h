#pragma once

#include <filesystem>
#include <span>
#include <variant>
#include <vector>

#include <orvik/bus/device.h>
#include <orvik/bus/owserver_client.h>
#include <orvik/bus/server_address.h>

namespace orvik::bus {

// A sysfs directory, or an owserver.
using BusSource = std::variant<std::filesystem::path, ServerAddress>;

// Each source's listing, in the order of SOURCES. The owservers are read at the same
// time, so the whole takes about as long as the slowest of them, and never much longer
// than LIMITS.total. Keeps no state of its own: call it from any thread, as often as
// needed, even at the same time.
std::vector<Listing> ListDevices(std::span<const BusSource> sources,
                                 const NetworkLimits& limits = {});

// All of them in one listing: the devices, then the errors, each in the order of SOURCES.
Listing Merge(std::vector<Listing> listings);

}  // namespace orvik::bus
