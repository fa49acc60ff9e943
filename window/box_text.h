#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <string_view>

#include "byte_text.h"

// The byte text rules of orvik_core, on Qt strings.
namespace orvik {

inline std::uint8_t ReadBoxByte(const QString& text) {
  const QStringView view(text);
  return ParseBoxByte(std::u16string_view(view.utf16(), static_cast<std::size_t>(view.size())));
}

inline QString ByteText(std::uint8_t value) {
  return QString::fromStdU16String(FormatByteText(value));
}

}  // namespace orvik
