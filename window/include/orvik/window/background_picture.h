#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace orvik {

// The part of an SVG picture that a window shows, rendered once for the window's device
// pixel ratio and kept; rendered again only when that ratio changes, never on every paint.
class BackgroundPicture {
 public:
  // Shows the top-left `seen` logical pixels of the picture, one SVG unit to a pixel. At
  // device pixel ratio 1 the pixels are taken from `rendered_at_1`, where given: a
  // resource of the raw pixels that the build rendered (orvik_render_pixels), stored
  // uncompressed; one that is missing or of another size is rendered instead.
  BackgroundPicture(QString resource, QSize seen, QString rendered_at_1 = {});

  const QPixmap& At(qreal devicePixelRatio);

 private:
  QPixmap Rendered(qreal devicePixelRatio) const;
  QPixmap RenderedByTheBuild() const;

  QString resource_;
  QSize seen_;
  QString rendered_at_1_;
  QPixmap pixmap_;
};

}  // namespace orvik
