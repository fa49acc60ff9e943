#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace orvik {

// The part of an SVG picture that a window shows, rendered once for the window's device
// pixel ratio and kept; rendered again only when that ratio changes, never on every paint.
class BackgroundPicture {
 public:
  // Shows the top-left `seen` logical pixels of the picture, one SVG unit to a pixel.
  BackgroundPicture(QString resource, QSize seen);

  const QPixmap& At(qreal devicePixelRatio);

 private:
  QString resource_;
  QSize seen_;
  QPixmap pixmap_;
};

}  // namespace orvik
