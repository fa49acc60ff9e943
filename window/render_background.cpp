// Renders a background picture of Form1 at device pixel ratio 1 into the raw pixels that
// BackgroundPicture reads back, so that a start at that ratio neither parses nor draws the
// SVG. It draws through BackgroundPicture itself: the pixels are the ones the window
// would render.
// Usage: orvik_render_background INPUT.svg OUTPUT

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

#include <orvik/window/background_picture.h>
#include <orvik/window/form1_layout.h>

namespace {

constexpr int kArgumentCount = 3;

int Fail(const QString& message) {
  QTextStream(stderr) << "orvik_render_background: " << message << '\n';
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Runs during the build, where there is no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  if (arguments.size() != kArgumentCount) {
    return Fail(QStringLiteral("usage: orvik_render_background INPUT.svg OUTPUT"));
  }
  const QSize seen = orvik::layout::kClientSize;
  if (!QFile::exists(arguments.at(1))) return Fail(QStringLiteral("no %1").arg(arguments.at(1)));

  orvik::BackgroundPicture picture(arguments.at(1), seen);
  const QImage image = picture.At(1).toImage();
  if (image.format() != orvik::BackgroundPicture::kPixelFormat || image.size() != seen) {
    return Fail(QStringLiteral("cannot render %1").arg(arguments.at(1)));
  }
  QFile output(arguments.at(2));
  if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      output.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()) !=
          image.sizeInBytes() ||
      !output.flush()) {
    return Fail(QStringLiteral("cannot write %1: %2").arg(arguments.at(2), output.errorString()));
  }
  return 0;
}
