// Renders the SVG icon into a square PNG of the given size, so that the fixed-size
// icons of the hicolor theme are made from the one drawing instead of being committed.
// Usage: orvik_render_icon INPUT.svg OUTPUT.png SIZE

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <QTextStream>

namespace {

constexpr int kArgumentCount = 4;
constexpr int kLargestSize = 1024;

int Fail(const QString& message) {
  QTextStream(stderr) << "orvik_render_icon: " << message << '\n';
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Runs during the build, where there is no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  if (arguments.size() != kArgumentCount) {
    return Fail(QStringLiteral("usage: orvik_render_icon INPUT.svg OUTPUT.png SIZE"));
  }
  const QString& input = arguments.at(1);
  const QString& output = arguments.at(2);
  bool sizeOk = false;
  const int size = arguments.at(3).toInt(&sizeOk);
  if (!sizeOk || size < 1 || size > kLargestSize) {
    return Fail(QStringLiteral("bad size: %1").arg(arguments.at(3)));
  }

  QSvgRenderer renderer(input);
  if (!renderer.isValid()) {
    return Fail(QStringLiteral("cannot read %1").arg(input));
  }
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter);
  }
  if (!image.save(output, "PNG")) {
    return Fail(QStringLiteral("cannot write %1").arg(output));
  }
  return 0;
}
