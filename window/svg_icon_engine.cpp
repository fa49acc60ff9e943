#include "svg_icon_engine.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <utility>

namespace orvik {

SvgIconEngine::SvgIconEngine(QString resource) : resource_(std::move(resource)) {}

void SvgIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode /*mode*/,
                          QIcon::State /*state*/) {
  QSvgRenderer(resource_).render(painter, rect);
}

QPixmap SvgIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  paint(&painter, pixmap.rect(), mode, state);
  return pixmap;
}

QIconEngine* SvgIconEngine::clone() const {
  return new SvgIconEngine(resource_);
}

}  // namespace orvik
