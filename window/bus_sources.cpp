#include "bus_sources.h"

#include <QRegularExpression>
#include <filesystem>
#include <iterator>

#include <orvik/bus/server_address.h>
#include <orvik/bus/sysfs_bus.h>

namespace orvik {
namespace {

std::optional<QString> Variable(const char* name) {
  if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
  return qEnvironmentVariable(name);
}

void AddSysfs(BusSources& buses) {
  const std::optional<QString> named = Variable(kW1DevicesVariable);
  if (named) {
    if (named->isEmpty()) return;
    buses.sources.emplace_back(std::filesystem::path(named->toStdString()));
    buses.quiet.push_back(false);
    return;
  }
  buses.sources.emplace_back(std::filesystem::path(bus::kSysfsDevicesDir));
  buses.quiet.push_back(true);
}

void AddOwservers(BusSources& buses) {
  const std::optional<QString> named = Variable(kOwserverVariable);
  if (!named) {
    buses.sources.emplace_back(bus::ServerAddress{});
    buses.quiet.push_back(true);
    return;
  }
  static const QRegularExpression kSeparators(QStringLiteral("[\\s,]+"));
  for (const QString& name : named->split(kSeparators, Qt::SkipEmptyParts)) {
    const auto parsed = bus::ParseServerAddress(name.toStdString());
    if (const auto* error = std::get_if<bus::AddressError>(&parsed)) {
      buses.errors.push_back(
          {std::string(kOwserverVariable) + " " + name.toStdString(), error->message});
      continue;
    }
    buses.sources.emplace_back(std::get<bus::ServerAddress>(parsed));
    buses.quiet.push_back(false);
  }
}

}  // namespace

BusSources BusSourcesFromEnvironment() {
  BusSources buses;
  AddSysfs(buses);
  AddOwservers(buses);
  return buses;
}

bus::Listing ReadBuses(const BusSources& buses) {
  std::vector<bus::Listing> listings = bus::ListDevices(buses.sources);
  for (std::size_t i = 0; i < listings.size(); ++i) {
    if (buses.quiet[i]) listings[i].errors.clear();
  }
  bus::Listing all = bus::Merge(std::move(listings));
  all.errors.insert(all.errors.begin(), buses.errors.begin(), buses.errors.end());
  return all;
}

}  // namespace orvik
