#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace orvik {

// Pictures that the build renders (orvik_render_pixels) are kept as their raw pixels among
// the resources, uncompressed, so that the start reads them in place: nothing parsed,
// drawn or decoded.
inline constexpr QImage::Format kRawPixelFormat = QImage::Format_ARGB32_Premultiplied;

// The raw pixels of `size` in `resource`; null where the resource is missing, compressed
// or of another size.
QPixmap PixmapFromRawPixels(const QString& resource, QSize size);

// The pixels of `image` (in kRawPixelFormat) written to `path`; false when they could not be.
bool WriteRawPixels(const QImage& image, const QString& path);

}  // namespace orvik
