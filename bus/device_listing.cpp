#include <orvik/bus/device_listing.h>

#include <future>
#include <iterator>

#include <orvik/bus/sysfs_bus.h>

namespace orvik::bus {

std::vector<Listing> ListDevices(std::span<const BusSource> sources, const NetworkLimits& limits) {
  // A thread for each server where one can be had; otherwise get() reads it here.
  constexpr auto kPolicy = std::launch::async | std::launch::deferred;
  std::vector<std::future<Listing>> servers;
  for (const BusSource& source : sources) {
    if (const auto* address = std::get_if<ServerAddress>(&source)) {
      servers.push_back(std::async(kPolicy, ReadOwserver, *address, limits));
    }
  }
  std::vector<Listing> listings;
  auto server = servers.begin();
  for (const BusSource& source : sources) {
    if (const auto* dir = std::get_if<std::filesystem::path>(&source)) {
      listings.push_back(ReadSysfsBus(*dir));
    } else {
      listings.push_back((server++)->get());
    }
  }
  return listings;
}

Listing Merge(std::vector<Listing> listings) {
  Listing all;
  for (Listing& listing : listings) {
    std::move(listing.devices.begin(), listing.devices.end(), std::back_inserter(all.devices));
    std::move(listing.errors.begin(), listing.errors.end(), std::back_inserter(all.errors));
  }
  return all;
}

}  // namespace orvik::bus
