#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <orvik/bus/device.h>
#include <orvik/bus/owserver_client.h>
#include <orvik/bus/read_limits.h>
#include <orvik/bus/server_address.h>

namespace orvik::bus {

// A sysfs directory, or an owserver.
using BusSource = std::variant<std::filesystem::path, ServerAddress>;

// Whether A and B name the same bus: one directory however its path is spelled
// ("/sys/bus/w1/devices/"), or one host, in any case, and port. Only the names are
// compared; nothing is looked up.
bool SameSource(const BusSource& a, const BusSource& b);

// Where a source's errors say they are: "/sys/bus/w1/devices", "owserver localhost:4304".
std::string SourceName(const BusSource& source);

// The listing of one source, on the calling thread, within LIMITS.
Listing ReadSource(const BusSource& source, const ReadLimits& limits = {});

// Each source's listing, in the order of SOURCES. They are all read at the same time, so
// the whole takes about as long as the slowest of them, and never much longer than
// LIMITS.total. Keeps no state of its own: call it from any thread, as often as needed,
// even at the same time.
std::vector<Listing> ListDevices(std::span<const BusSource> sources, const ReadLimits& limits = {});

// All of them in one listing: the devices, then the errors, each in the order of SOURCES.
Listing Merge(std::vector<Listing> listings);

}  // namespace orvik::bus
