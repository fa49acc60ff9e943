#include <orvik/core/rom_crc.h>
#include <array>
#include <cstdint>

#include "rom_crc.h"

int main() {
  constexpr std::array<std::uint8_t, 7> kRom = {0x02, 0x1C, 0xB8, 0x01, 0x00, 0x00, 0x00};
  return orvik::ComputeRomCrc(kRom) == 0xA2 && kParentsOwnRomCrcHeader == 1 ? 0 : 1;
}
