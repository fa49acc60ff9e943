#include "bus_sources.h"

#include <QString>
#include <algorithm>
#include <filesystem>
#include <optional>

#include <orvik/bus/server_address.h>
#include <orvik/bus/sysfs_bus.h>

#include "owserver_setting.h"

namespace orvik {
namespace {

// Where a saved owserver that is no address came from.
constexpr char kOwserverSettingName[] = "the saved owserver address";

std::optional<QString> Variable(const char* name) {
  if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
  return qEnvironmentVariable(name);
}

void AddSysfs(WindowBuses& buses) {
  const std::optional<QString> named = Variable(kW1DevicesVariable);
  if (!named) {
    buses.buses.push_back({std::filesystem::path(bus::kSysfsDevicesDir), true});
  } else if (!named->isEmpty()) {
    buses.buses.push_back({std::filesystem::path(named->toStdString()), false});
  }
}

// The environment's owservers, else those saved in the window, else the default.
void AddOwservers(WindowBuses& buses) {
  std::optional<QString> named = Variable(kOwserverVariable);
  std::string where = kOwserverVariable;
  if (!named) {
    named = SavedOwservers();
    where = kOwserverSettingName;
  }
  if (!named) {
    buses.buses.push_back({bus::ServerAddress{}, true});
    return;
  }
  for (OwserverName& name : ReadOwserverNames(*named)) {
    if (auto* address = std::get_if<bus::ServerAddress>(&name.address)) {
      buses.buses.push_back({std::move(*address), false});
    } else {
      buses.errors.push_back({where + " " + name.name.toStdString(),
                              std::get<bus::AddressError>(name.address).message});
    }
  }
}

}  // namespace

WindowBuses BusesFromEnvironment() {
  WindowBuses buses;
  AddSysfs(buses);
  AddOwservers(buses);
  return buses;
}

bus::Listing ReadBus(const WindowBus& bus) {
  bus::Listing listing = bus::ListDevices(std::span(&bus.source, 1)).front();
  // A default bus that is simply not there is no fault; one that is there and fails is.
  if (bus.quiet) {
    std::erase_if(listing.errors, [](const bus::SourceError& error) { return error.absent; });
  }
  return listing;
}

}  // namespace orvik
