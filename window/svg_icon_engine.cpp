#include "svg_icon_engine.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <utility>

namespace orvik {

SvgIconEngine::SvgIconEngine(QString resource) : resource_(std::move(resource)) {}

SvgIconEngine::~SvgIconEngine() = default;

QSvgRenderer& SvgIconEngine::Renderer() {
  if (!renderer_) renderer_ = std::make_unique<QSvgRenderer>(resource_);
  return *renderer_;
}

void SvgIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode /*mode*/,
                          QIcon::State /*state*/) {
  Renderer().render(painter, rect);
}

QPixmap SvgIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  paint(&painter, pixmap.rect(), mode, state);
  return pixmap;
}

QList<QSize> SvgIconEngine::availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) {
  return {{16, 16}, {32, 32}, {48, 48}};
}

QIconEngine* SvgIconEngine::clone() const {
  return new SvgIconEngine(resource_);
}

}  // namespace orvik
