#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <string_view>

#include <orvik/core/byte_text.h>

// The text rules of orvik_core, on Qt strings.
namespace orvik {

inline std::u16string_view U16View(const QString& text) {
  return {QStringView(text).utf16(), static_cast<std::size_t>(text.size())};
}

inline std::uint8_t ParseBoxByte(const QString& text) {
  return ParseBoxByte(U16View(text));
}

namespace qt {

// FormatByteText as the QString that the boxes show.
inline QString FormatByteText(std::uint8_t value) {
  return QString::fromStdU16String(orvik::FormatByteText(value));
}

}  // namespace qt
}  // namespace orvik
