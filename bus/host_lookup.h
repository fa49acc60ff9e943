#pragma once

#include <netdb.h>

#include <memory>

#include <orvik/bus/server_address.h>
#include "socket_connection.h"

namespace orvik::bus {

struct AddressListDeleter {
  void operator()(addrinfo* list) const { ::freeaddrinfo(list); }
};
using AddressList = std::unique_ptr<addrinfo, AddressListDeleter>;

// The host's addresses for a TCP connection to the port, within one step: an IP address
// at once, a name through the system's resolver. Throws NetworkError.
AddressList LookUpHost(const ServerAddress& address, const Timing& timing);

}  // namespace orvik::bus
