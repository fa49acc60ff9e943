#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <array>
#include <cstdint>
#include <variant>

#include <orvik/bus/server_address.h>
#include <orvik/core/rom_crc.h>
#include <orvik/window/form1.h>

#include "rom_crc.h"

// Each of Orvik's libraries at work in the parent's program; 0 when all of them are.
int main(int argc, char* argv[]) {
  constexpr std::array<std::uint8_t, 7> kRom = {0x02, 0x1C, 0xB8, 0x01, 0x00, 0x00, 0x00};
  const bool core = orvik::ComputeRomCrc(kRom) == 0xA2 && kParentsOwnRomCrcHeader == 1;
  const bool bus =
      std::holds_alternative<orvik::bus::ServerAddress>(orvik::bus::ParseServerAddress("pi:4305"));

  QApplication app(argc, argv);
  const orvik::Form1 form;
  // The window's resources are linked in with the library, not left behind in Orvik's tree.
  const bool window = form.findChild<QLineEdit*>(QStringLiteral("Text1")) != nullptr &&
                      QFile::exists(QStringLiteral(":/orvik/background.svg"));
  return core && bus && window ? 0 : 1;
}
