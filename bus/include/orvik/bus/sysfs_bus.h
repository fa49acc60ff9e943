#pragma once

#include <filesystem>
#include <string_view>

#include <orvik/bus/device.h>
#include <orvik/bus/read_limits.h>

namespace orvik::bus {

// Where the Linux w1 subsystem shows the devices it has found.
inline constexpr std::string_view kSysfsDevicesDir = "/sys/bus/w1/devices";

// The devices among the entries of DIR, in the order of their names. An entry named
// FF-IIIIIIIIIIII is a device: its id file gives the whole code with the check byte;
// without one the name gives the seven bytes. The bus masters, and any other names,
// are no devices. A missing or unreadable DIR, a device entry that is no directory and
// an id file that is no regular file or cannot be read are errors.
//
// Listing DIR and reading each entry are steps within LIMITS, as with a server: a tree on
// a file system that stops answering (a network or FUSE mount) ends in an error naming
// where it stopped, with the devices read before it.
Listing ReadSysfsBus(const std::filesystem::path& dir, const ReadLimits& limits = {});

}  // namespace orvik::bus
