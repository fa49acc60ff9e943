#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <string_view>

#include "byte_text.h"

// The text rules of orvik_core, on Qt strings.
namespace orvik {

inline std::u16string_view U16View(const QString& text) {
  return {QStringView(text).utf16(), static_cast<std::size_t>(text.size())};
}

inline std::uint8_t ReadBoxByte(const QString& text) {
  return ParseBoxByte(U16View(text));
}

inline QString ByteText(std::uint8_t value) {
  return QString::fromStdU16String(FormatByteText(value));
}

}  // namespace orvik
