/*
 * Turns bus options into a list of sources, lists the devices found on them and hands each to the
 * shared Answers as a line of output. The arguments are all read before any source is, so a bad
 * one ends the command with an error and no device lines. The notation held by Answers decides how
 * each device is written, and the worst outcome met stays there for the exit status.
 */
#include "bus_listing.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <orvik/bus/device_listing.h>
#include <orvik/bus/sysfs_bus.h>
#include <orvik/core/family_names.h>
#include <orvik/core/rom_code.h>
#include <orvik/core/rom_crc.h>
#include <orvik/core/written_forms.h>
#include "answers.h"
#include "usage.h"
#include "written_form_option.h"

namespace romcrc {
namespace {

namespace bus = orvik::bus;

constexpr std::string_view kColumnGap = "  ";

std::string ByteText(std::uint8_t byte) {
  const std::array bytes = {byte};
  return std::string(orvik::HexBytesText(bytes).view());
}

// Only kWrong dereferences check_byte, since that verdict needs a byte to compare; kAbsent leaves
// the switch for the last line.
std::string VerdictText(const orvik::RomCode& code) {
  switch (code.Verdict()) {
    case orvik::CheckByteVerdict::kRight:
      return "check byte right";
    case orvik::CheckByteVerdict::kWrong:
      return "check byte " + ByteText(*code.check_byte) + " wrong";
    case orvik::CheckByteVerdict::kAbsent:
      break;
  }
  return "no check byte read";
}

void AnswerDevice(const bus::Device& device, Answers& answers) {
  const orvik::RomCode& code = device.code;
  const std::string where = bus::Describe(device.origin);
  // With a notation chosen the line holds the code alone, without verdict, family or origin.
  if (const auto& form = answers.written_form()) {
    answers.Print(orvik::WriteRomCode(code, *form).view());
  } else {
    std::string line =
        std::string(orvik::DeviceTextOf(code).view()) + std::string(kColumnGap) + VerdictText(code);
    if (const auto family = orvik::FamilyName(code.family())) {
      line.append(kColumnGap).append(*family);
    }
    answers.Print(line.append(kColumnGap).append(where));
  }
  // Stands after both branches, as the notation branch prints no verdict. WrongCheckByte raises
  // the exit status to 1 but never lowers a 2 left by an unreadable source.
  if (code.Verdict() == orvik::CheckByteVerdict::kWrong) {
    answers.WrongCheckByte(where + ": check byte " + ByteText(*code.check_byte) +
                           " is wrong, the right one is " + ByteText(code.RightCheckByte()));
  }
}

}  // namespace

bool IsBusOption(std::string_view argument) {
  return OptionValue(argument, kBusOption) || OptionValue(argument, kOwserverOption);
}

void AnswerBusOptions(std::span<const std::string_view> arguments, Answers& answers) {
  std::vector<bus::BusSource> sources;
  // A bus named twice is listed once, where it was first named.
  const auto add = [&sources](bus::BusSource source) {
    if (std::none_of(sources.begin(), sources.end(), [&source](const bus::BusSource& named) {
          return bus::SameSource(named, source);
        })) {
      sources.push_back(std::move(source));
    }
  };
  for (std::string_view argument : arguments) {
    if (IsWrittenFormOption(argument)) {
      if (!TakeWrittenForm(argument, answers)) return;
    } else if (const auto dir = OptionValue(argument, kBusOption)) {
      // An empty value stands for the default sysfs directory.
      add(std::filesystem::path(dir->empty() ? bus::kSysfsDevicesDir : *dir));
    } else if (const auto server = OptionValue(argument, kOwserverOption)) {
      auto address = bus::ParseServerAddress(*server);
      if (const auto* error = std::get_if<bus::AddressError>(&address)) {
        return answers.Fail(std::string(argument) + ": " + error->message);
      }
      add(std::get<bus::ServerAddress>(std::move(address)));
    } else {
      return answers.Fail(std::string(argument) +
                          ": --bus and --owserver take no other arguments; --bus=DIR names a "
                          "directory");
    }
  }
  // Errors do not stop the loop: a listing's devices are answered first, then its errors, and the
  // next listing follows. One error is enough to make the exit status 2.
  for (const bus::Listing& listing : bus::ListDevices(sources)) {
    for (const bus::Device& device : listing.devices) AnswerDevice(device, answers);
    for (const bus::SourceError& error : listing.errors) {
      answers.Fail(error.where + ": " + error.message);
    }
  }
}

}  // namespace romcrc
