#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include <orvik/bus/device.h>

// What READ gave, or nothing when it outlasts DEADLINE. The read runs on a thread of its
// own that is left behind when it hangs, so that the test fails at its deadline instead
// of hanging with it.
inline std::optional<orvik::bus::Listing> ReadWithin(std::chrono::milliseconds deadline,
                                                     std::function<orvik::bus::Listing()> read) {
  std::promise<orvik::bus::Listing> promise;
  std::future<orvik::bus::Listing> listing = promise.get_future();
  std::thread([promise = std::move(promise), read = std::move(read)]() mutable {
    promise.set_value(read());
  }).detach();
  if (listing.wait_for(deadline) != std::future_status::ready) return std::nullopt;
  return listing.get();
}
