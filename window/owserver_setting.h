#pragma once

#include <QString>
#include <optional>
#include <variant>
#include <vector>

#include <orvik/bus/server_address.h>

namespace orvik {

// The owservers named in the window (the bus menu's "owserver address…"), kept with the
// user's settings from one run to the next: HOST[:PORT] names separated by blanks or
// commas, as ORVIK_OWSERVER takes them. The environment, when it names them, wins.

// As they were written; nothing when none are saved, and the default is read.
std::optional<QString> SavedOwservers();
// Blank names forget them: the default again.
void SaveOwservers(const QString& names);

// Each name in a list of owservers, and what it reads as: an address, or why it is none.
struct OwserverName {
  QString name;
  std::variant<bus::ServerAddress, bus::AddressError> address;
};
std::vector<OwserverName> ReadOwserverNames(const QString& names);

}  // namespace orvik
