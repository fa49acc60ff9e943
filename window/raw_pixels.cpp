#include "raw_pixels.h"

#include <QFile>
#include <QResource>

namespace orvik {
namespace {

constexpr int kBytesPerPixel = 4;
static_assert(kRawPixelFormat == QImage::Format_ARGB32_Premultiplied, "four bytes a pixel");

}  // namespace

QPixmap PixmapFromRawPixels(const QString& resource, QSize size) {
  const QResource raw(resource);
  const qint64 expected = qint64(size.width()) * size.height() * kBytesPerPixel;
  if (!raw.isValid() || raw.compressionAlgorithm() != QResource::NoCompression ||
      raw.size() != expected) {
    return {};
  }
  // Kept in their format, so that the pixmap shares the program's bytes instead of copying
  // them (Qt would convert an opaque picture).
  return QPixmap::fromImage(QImage(raw.data(), size.width(), size.height(), kRawPixelFormat),
                            Qt::NoFormatConversion);
}

bool WriteRawPixels(const QImage& image, const QString& path) {
  if (image.format() != kRawPixelFormat) return false;
  const QByteArrayView bytes(image.constBits(), image.sizeInBytes());
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush();
}

}  // namespace orvik
