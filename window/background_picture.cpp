#include <orvik/window/background_picture.h>

#include <QPainter>
#include <QResource>
#include <QSvgRenderer>
#include <QtMath>
#include <utility>

namespace orvik {
namespace {

// Qt's raster engine splits a fill of 96 spans or more (a rectangle of as many rows) among
// a pool of threads that it starts on first use. For this picture that was three threads
// started, and waited for, before the first paint: 3-4 ms of the start, for work that one
// thread does in about one. Drawn in bands of 64 device rows, no fill reaches that, and
// the picture comes out the same to the pixel.
constexpr int kBandRows = 64;

constexpr int kBytesPerPixel = 4;
static_assert(BackgroundPicture::kPixelFormat == QImage::Format_ARGB32_Premultiplied);

}  // namespace

BackgroundPicture::BackgroundPicture(QString resource, QSize seen, QString rendered_at_1)
    : resource_(std::move(resource)), seen_(seen), rendered_at_1_(std::move(rendered_at_1)) {}

const QPixmap& BackgroundPicture::At(qreal devicePixelRatio) {
  if (!pixmap_.isNull() && pixmap_.devicePixelRatio() == devicePixelRatio) return pixmap_;
  pixmap_ = devicePixelRatio == 1 ? RenderedByTheBuild() : QPixmap();
  if (pixmap_.isNull()) pixmap_ = Rendered(devicePixelRatio);
  return pixmap_;
}

QPixmap BackgroundPicture::Rendered(qreal devicePixelRatio) const {
  const QRectF seen(QPointF(), seen_);
  QPixmap pixmap(qCeil(seen_.width() * devicePixelRatio), qCeil(seen_.height() * devicePixelRatio));
  pixmap.setDevicePixelRatio(devicePixelRatio);
  pixmap.fill(Qt::transparent);
  // Only the seen corner is drawn: the rest of the picture never reaches a pixel.
  QSvgRenderer renderer(resource_);
  renderer.setViewBox(seen);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  for (int top = 0; top < pixmap.height(); top += kBandRows) {
    painter.setClipRect(
        QRectF(0, top / devicePixelRatio, seen.width(), kBandRows / devicePixelRatio));
    renderer.render(&painter, seen);
  }
  painter.end();
  return pixmap;
}

// The program's own bytes, read in place: nothing parsed, drawn or decoded.
QPixmap BackgroundPicture::RenderedByTheBuild() const {
  if (rendered_at_1_.isEmpty()) return {};
  const QResource rendered(rendered_at_1_);
  const qint64 expected = qint64(seen_.width()) * seen_.height() * kBytesPerPixel;
  if (!rendered.isValid() || rendered.compressionAlgorithm() != QResource::NoCompression ||
      rendered.size() != expected) {
    return {};
  }
  return QPixmap::fromImage(QImage(rendered.data(), seen_.width(), seen_.height(), kPixelFormat));
}

}  // namespace orvik
