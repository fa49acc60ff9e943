#include "host_lookup.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "error_text.h"

namespace orvik::bus {
namespace {

struct LookupResult {
  int result = 0;
  int error = 0;  // errno, for EAI_SYSTEM
  AddressList list;
};

LookupResult GetAddressInfo(const std::string& host, const std::string& port, int flags) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV | flags;
  addrinfo* list = nullptr;
  const int result = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &list);
  return {result, errno, AddressList(list)};
}

// A name lookup on a thread of its own. getaddrinfo has no timeout but the resolver's
// (seconds per name server, mDNS more), so when the step is over the thread is left to
// finish alone; it shares the result with this waiter, and the last to go frees it.
// Nothing when the time is over.
std::optional<LookupResult> LookUpNameWithin(const std::string& host, const std::string& port,
                                             Clock::time_point until) {
  struct Shared {
    std::mutex mutex;
    std::condition_variable finished;
    std::optional<LookupResult> result;
  };
  auto shared = std::make_shared<Shared>();
  std::thread([shared, host, port] {
    LookupResult result = GetAddressInfo(host, port, 0);
    const std::lock_guard lock(shared->mutex);
    shared->result = std::move(result);
    shared->finished.notify_one();
  }).detach();
  std::unique_lock lock(shared->mutex);
  if (!shared->finished.wait_until(lock, until, [&] { return shared->result.has_value(); })) {
    return std::nullopt;
  }
  return std::move(shared->result);
}

// A name under .invalid, which RFC 6761 reserves for names that never resolve: resolvers
// are to answer it at once, and a name server asked anyway may hang or, behind a search
// domain or a server that answers every name, give an address.
bool IsUnderInvalid(std::string_view host) {
  constexpr std::string_view kInvalid = "invalid";
  if (host.ends_with('.')) host.remove_suffix(1);
  if (host.size() < kInvalid.size()) return false;
  const std::string_view last = host.substr(host.size() - kInvalid.size());
  const auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
  };
  return std::equal(last.begin(), last.end(), kInvalid.begin(), same) &&
         (host.size() == kInvalid.size() || host[host.size() - kInvalid.size() - 1] == '.');
}

}  // namespace

AddressList LookUpHost(const ServerAddress& address, const Timing& timing) {
  const std::string port = std::to_string(address.port);
  LookupResult found = GetAddressInfo(address.host, port, AI_NUMERICHOST);
  if (found.result == EAI_NONAME && !IsUnderInvalid(address.host)) {
    const Clock::time_point step_end = Clock::now() + timing.limits.step;
    auto named = LookUpNameWithin(address.host, port, std::min(step_end, timing.end));
    if (!named && step_end > timing.end) {
      throw NetworkError("not done within " + DurationText(timing.limits.total));
    }
    if (!named) {
      throw NetworkError("cannot find " + address.host + " within " +
                         DurationText(timing.limits.step));
    }
    found = std::move(*named);
  }
  if (found.result != 0) {
    throw NetworkError("cannot find " + address.host + ": " +
                       (found.result == EAI_SYSTEM ? ErrnoText(found.error)
                                                   : LowerFirst(gai_strerror(found.result))));
  }
  return std::move(found.list);
}

}  // namespace orvik::bus
