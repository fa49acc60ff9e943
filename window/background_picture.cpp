#include <orvik/window/background_picture.h>

#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>
#include <utility>

namespace orvik {

BackgroundPicture::BackgroundPicture(QString resource, QSize seen)
    : resource_(std::move(resource)), seen_(seen) {}

const QPixmap& BackgroundPicture::At(qreal devicePixelRatio) {
  if (!pixmap_.isNull() && pixmap_.devicePixelRatio() == devicePixelRatio) return pixmap_;

  const QRectF seen(QPointF(), seen_);
  QPixmap pixmap(qCeil(seen_.width() * devicePixelRatio), qCeil(seen_.height() * devicePixelRatio));
  pixmap.setDevicePixelRatio(devicePixelRatio);
  pixmap.fill(Qt::transparent);
  // Only the seen corner is drawn: the rest of the picture never reaches a pixel.
  QSvgRenderer renderer(resource_);
  renderer.setViewBox(seen);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, seen);
  painter.end();
  pixmap_ = std::move(pixmap);
  return pixmap_;
}

}  // namespace orvik
