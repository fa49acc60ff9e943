// Renders the pictures ahead of their use, through the window's own classes, so that the
// pixels are the ones the window would render: into the raw pixels that the window reads
// back, so that a start neither parses nor draws the SVGs (Form1's background at device
// pixel ratio 1, the window icon at the sizes the window manager is given), and into the
// PNGs of the fixed-size icons that the install puts in the icon theme.
// Usage: orvik_render_pixels background INPUT.svg OUTPUT
//        orvik_render_pixels icon INPUT.svg OUTPUT SIZE
// An OUTPUT that ends in .png is a PNG file; any other, the raw pixels.

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QTextStream>

#include <orvik/window/background_picture.h>
#include <orvik/window/form1_layout.h>

#include "raw_pixels.h"
#include "svg_icon_engine.h"

namespace {

constexpr int kBackgroundArguments = 4;
constexpr int kIconArguments = 5;
constexpr int kLargestIcon = 1024;

int Fail(const QString& message) {
  QTextStream(stderr) << "orvik_render_pixels: " << message << '\n';
  return 1;
}

int Usage() {
  return Fail(
      QStringLiteral("usage: orvik_render_pixels background INPUT.svg OUTPUT\n"
                     "       orvik_render_pixels icon INPUT.svg OUTPUT SIZE"));
}

}  // namespace

int main(int argc, char* argv[]) {
  // Runs during the build, where there is no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  if (arguments.size() < kBackgroundArguments) return Usage();
  const QString& kind = arguments.at(1);
  const QString& input = arguments.at(2);
  const QString& output = arguments.at(3);
  if (!QFile::exists(input)) return Fail(QStringLiteral("no %1").arg(input));

  QImage image;
  if (kind == QLatin1String("background") && arguments.size() == kBackgroundArguments) {
    image = orvik::BackgroundPicture(input, orvik::layout::kClientSize).At(1).toImage();
  } else if (kind == QLatin1String("icon") && arguments.size() == kIconArguments) {
    bool size_ok = false;
    const int size = arguments.at(4).toInt(&size_ok);
    if (!size_ok || size < 1 || size > kLargestIcon) {
      return Fail(QStringLiteral("bad size: %1").arg(arguments.at(4)));
    }
    image =
        orvik::SvgIconEngine(input).pixmap(QSize(size, size), QIcon::Normal, QIcon::Off).toImage();
  } else {
    return Usage();
  }
  if (image.isNull()) return Fail(QStringLiteral("cannot render %1").arg(input));
  const bool written = output.endsWith(QLatin1String(".png"))
                           ? image.save(output, "PNG")
                           : orvik::WriteRawPixels(image, output);
  if (!written) return Fail(QStringLiteral("cannot write %1").arg(output));
  return 0;
}
