#include <orvik/window/background_picture.h>

#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>
#include <utility>

#include "raw_pixels.h"

namespace orvik {
namespace {

// Qt's raster engine splits a fill of 96 spans or more (a rectangle of as many rows) among
// a pool of threads that it starts on first use. For this picture that means threads
// started, and waited for, before the first paint, for work that one thread does sooner.
// Drawn in bands of 64 device rows, no fill reaches that, and the picture comes out the
// same to the pixel.
constexpr int kBandRows = 64;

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

QPixmap BackgroundPicture::RenderedByTheBuild() const {
  return rendered_at_1_.isEmpty() ? QPixmap() : PixmapFromRawPixels(rendered_at_1_, seen_);
}

}  // namespace orvik
