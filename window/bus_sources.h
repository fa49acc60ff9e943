#pragma once

#include <QFuture>
#include <vector>

#include <orvik/bus/device.h>
#include <orvik/bus/device_listing.h>

namespace orvik {

// The environment variables that name the window's buses. Unset, each gives its default;
// set and empty, none of that kind.
//   ORVIK_W1_DEVICES  the Linux w1 devices directory (default /sys/bus/w1/devices)
//   ORVIK_OWSERVER    owservers as HOST[:PORT], separated by blanks or commas (default:
//                     those saved in the window's owserver address…, else localhost:4304)
inline constexpr char kW1DevicesVariable[] = "ORVIK_W1_DEVICES";
inline constexpr char kOwserverVariable[] = "ORVIK_OWSERVER";

struct WindowBus {
  bus::BusSource source;
  // A default says nothing when it is not there, since most machines have neither a w1
  // bus nor an owserver of their own; a bus the user named, or a default that is there
  // and fails (a local owserver that never answers), does.
  bool quiet = false;
};

struct WindowBuses {
  std::vector<WindowBus> buses;  // each once, in the order first named
  // The names in ORVIK_OWSERVER that are no server address.
  std::vector<bus::SourceError> errors;
};

WindowBuses BusesFromEnvironment();

// What the bus gave; a quiet one's "not there" left out. Call it from any thread.
bus::Listing ReadBus(const WindowBus& bus);

// ReadBus on a thread of its own, which nothing waits for: the window may close, and the
// process end, while a silent server still holds the read. Every bus gets its thread at
// once, so that each answers within its own limits however many there are.
QFuture<bus::Listing> StartReading(const WindowBus& bus);

}  // namespace orvik
