/*
 * Reads sysfs directories and owservers through one interface, with the variant's alternative
 * choosing the reader. ListDevices starts one reading per source and collects the listings in
 * source order; Merge can then flatten them into one, with errors kept apart from devices.
 */
#include <orvik/bus/device_listing.h>

#include <algorithm>
#include <future>
#include <iterator>

#include <orvik/bus/sysfs_bus.h>

namespace orvik::bus {
namespace {

namespace fs = std::filesystem;

// "/sys/bus/w1/devices/", "/sys/bus/w1/./devices": the path without dots or a last slash.
fs::path Normal(const fs::path& dir) {
  // Normalizing keeps a last slash as an empty filename, which parent_path then drops; "/" has no
  // relative part and stays as it is. Symbolic links are not resolved.
  fs::path normal = dir.lexically_normal();
  if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
  return normal;
}

// Folds only ASCII letters, whatever the locale; passing both ends makes hosts of different length
// unequal.
bool SameHost(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

}  // namespace

bool SameSource(const BusSource& a, const BusSource& b) {
  // Equal indexes mean both hold the same alternative, so the std::get calls on b cannot throw.
  if (a.index() != b.index()) return false;
  if (const auto* dir = std::get_if<fs::path>(&a)) return Normal(*dir) == Normal(std::get<0>(b));
  const auto& server = std::get<ServerAddress>(a);
  const auto& other = std::get<ServerAddress>(b);
  return server.port == other.port && SameHost(server.host, other.host);
}

std::string SourceName(const BusSource& source) {
  if (const auto* dir = std::get_if<fs::path>(&source)) return dir->string();
  return "owserver " + std::get<ServerAddress>(source).Text();
}

Listing ReadSource(const BusSource& source, const ReadLimits& limits) {
  if (const auto* dir = std::get_if<fs::path>(&source)) return ReadSysfsBus(*dir, limits);
  return ReadOwserver(std::get<ServerAddress>(source), limits);
}

std::vector<Listing> ListDevices(std::span<const BusSource> sources, const ReadLimits& limits) {
  // A thread for each source where one can be had; otherwise get() reads it here.
  constexpr auto kPolicy = std::launch::async | std::launch::deferred;
  std::vector<std::future<Listing>> readings;
  for (const BusSource& source : sources) {
    // The references stay valid because no reading outlives this call: get() waits for each, and
    // so does the destructor of a future from std::async.
    readings.push_back(
        std::async(kPolicy, [&source, &limits] { return ReadSource(source, limits); }));
  }
  std::vector<Listing> listings;
  for (std::future<Listing>& reading : readings) listings.push_back(reading.get());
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
