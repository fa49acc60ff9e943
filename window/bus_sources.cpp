#include "bus_sources.h"

#include <QPromise>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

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
      // A server named again is read once, where it was first named.
      const bus::BusSource source = std::move(*address);
      if (std::none_of(buses.buses.begin(), buses.buses.end(), [&source](const WindowBus& known) {
            return bus::SameSource(known.source, source);
          })) {
        buses.buses.push_back({source, false});
      }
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
  bus::Listing listing = bus::ReadSource(bus.source);
  // A default bus that is simply not there is no fault; one that is there and fails is.
  if (bus.quiet) {
    std::erase_if(listing.errors, [](const bus::SourceError& error) { return error.absent; });
  }
  return listing;
}

QFuture<bus::Listing> StartReading(const WindowBus& bus) {
  auto promise = std::make_shared<QPromise<bus::Listing>>();
  promise->start();
  QFuture<bus::Listing> listing = promise->future();
  try {
    std::thread([promise, bus] {
      promise->addResult(ReadBus(bus));
      promise->finish();
    }).detach();
  } catch (const std::system_error& error) {
    promise->addResult(bus::Listing{
        {}, {{bus::SourceName(bus.source), "cannot start reading: " + error.code().message()}}});
    promise->finish();
  }
  return listing;
}

}  // namespace orvik
