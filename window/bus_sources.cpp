#include "bus_sources.h"

#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <optional>

#include <orvik/bus/server_address.h>
#include <orvik/bus/sysfs_bus.h>

namespace orvik {
namespace {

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

void AddOwservers(WindowBuses& buses) {
  const std::optional<QString> named = Variable(kOwserverVariable);
  if (!named) {
    buses.buses.push_back({bus::ServerAddress{}, true});
    return;
  }
  static const QRegularExpression kSeparators(QStringLiteral("[\\s,]+"));
  for (const QString& name : named->split(kSeparators, Qt::SkipEmptyParts)) {
    auto parsed = bus::ParseServerAddress(name.toStdString());
    if (auto* address = std::get_if<bus::ServerAddress>(&parsed)) {
      buses.buses.push_back({std::move(*address), false});
    } else {
      buses.errors.push_back({std::string(kOwserverVariable) + " " + name.toStdString(),
                              std::get<bus::AddressError>(parsed).message});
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
