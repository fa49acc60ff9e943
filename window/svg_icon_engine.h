#pragma once

#include <QIconEngine>
#include <QString>
#include <memory>

QT_BEGIN_NAMESPACE
class QSvgRenderer;
QT_END_NAMESPACE

namespace orvik {

// An icon drawn from an SVG file whenever a size of it is asked for, through the SVG
// module the window links already. QIcon(file.svg) would do the same through Qt's
// icon-engine plugin, which costs the start a plugin search and load whether or not
// anything draws the icon; offscreen nothing does. The sizes that X11 is given at the
// start can come as the build rendered them, which is far cheaper to read than to draw.
class SvgIconEngine : public QIconEngine {
 public:
  // `rendered`, where given, names the raw pixels that the build rendered of each of the
  // sizes below, with %1 for the size in pixels (orvik_render_pixels); a size it lacks
  // is drawn from the SVG.
  explicit SvgIconEngine(QString resource, QString rendered = {});
  ~SvgIconEngine() override;

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  // What Qt's X11 plugin draws into the window's icon property at its start: the sizes of
  // title bars and task bars, not its default's 64 and 128 px, which would only slow the
  // start. Desktops with an icon theme show the installed icon instead.
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
  QIconEngine* clone() const override;

 private:
  // Read when first drawn, then kept: X11 asks for four sizes at once.
  QSvgRenderer& Renderer();

  QString resource_;
  QString rendered_;
  std::unique_ptr<QSvgRenderer> renderer_;
};

}  // namespace orvik
