/*
 * Serves an icon's pixmaps from pre-rendered pixels where it can, and otherwise paints the SVG
 * through a renderer that is created on first use and then kept.
 */
#include "svg_icon_engine.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <utility>

#include "raw_pixels.h"

namespace orvik {

SvgIconEngine::SvgIconEngine(QString resource, QString rendered)
    : resource_(std::move(resource)), rendered_(std::move(rendered)) {}

// Defined here because the header only forward-declares QSvgRenderer, and unique_ptr needs the
// complete type to delete it.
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
  // The name takes a single number, so only square sizes qualify: 32x32 fills in 32, while 24x24
  // is not listed and gets drawn.
  if (!rendered_.isEmpty() && size.width() == size.height() &&
      availableSizes(mode, state).contains(size)) {
    QPixmap rendered = PixmapFromRawPixels(rendered_.arg(size.width()), size);
    if (!rendered.isNull()) return rendered;
  }
  QPixmap pixmap(size);
  // A new pixmap's contents are uninitialised, and the drawing may not cover all of it.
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
  // The renderer is not shared: a clone creates its own when first painted.
  return new SvgIconEngine(resource_, rendered_);
}

}  // namespace orvik
