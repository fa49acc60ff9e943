// What the window shows, checked on its pixels. CTest runs this at QT_SCALE_FACTOR 1
// and 2: the fonts are fitted in logical pixels and must hold at both.

#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QSvgRenderer>
#include <QTest>
#include <QtMath>
#include <optional>

#include <orvik/window/background_picture.h>
#include <orvik/window/font_fit.h>
#include "form_driver.h"

namespace {

constexpr int kInk = 110;  // grey level below which a pixel is text (black on pale)

// The bounding box, in device pixels, of the ink inside `area` (logical pixels): the
// pixels darker than `ink` grey.
std::optional<QRect> InkIn(const QImage& image, const QRect& area, int ink_grey = kInk) {
  const qreal ratio = image.devicePixelRatio();
  const QRect device(QPoint(qRound(area.left() * ratio), qRound(area.top() * ratio)),
                     QSize(qRound(area.width() * ratio), qRound(area.height() * ratio)));
  std::optional<QRect> ink;
  for (int y = device.top(); y <= device.bottom(); ++y) {
    for (int x = device.left(); x <= device.right(); ++x) {
      if (qGray(image.pixel(x, y)) >= ink_grey) continue;
      ink = ink ? ink->united(QRect(x, y, 1, 1)) : QRect(x, y, 1, 1);
    }
  }
  return ink;
}

QRect DeviceRect(const QImage& image, const QRect& area) {
  const qreal ratio = image.devicePixelRatio();
  return {QPoint(qRound(area.left() * ratio), qRound(area.top() * ratio)),
          QSize(qRound(area.width() * ratio), qRound(area.height() * ratio))};
}

// Clipped text is cut at the edge of its area, so its ink reaches that edge.
bool StrictlyInside(const QRect& ink, const QRect& area) {
  return ink.left() > area.left() && ink.top() > area.top() && ink.right() < area.right() &&
         ink.bottom() < area.bottom();
}

QString Describe(const QRect& rect) {
  return QStringLiteral("%1,%2 %3x%4")
      .arg(rect.x())
      .arg(rect.y())
      .arg(rect.width())
      .arg(rect.height());
}

}  // namespace

class TestForm1Look : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void boxTextShowsWhole_data();
  void boxTextShowsWhole();
  void captionShowsWhole_data();
  void captionShowsWhole();
  void fontsAreTheFormFont_data();
  void fontsAreTheFormFont();
  void largestFittingFont_data();
  void largestFittingFont();
  void largestFittingFontMeasuredInAnother_data();
  void largestFittingFontMeasuredInAnother();
  void inItsOwnFace_data();
  void inItsOwnFace();
  void backgroundIsRenderedOncePerRatio();
  void backgroundRenderedByTheBuild_data();
  void backgroundRenderedByTheBuild();
  void windowShowsThePictureAndTheBracket();
  void windowIconIsTheDrawing_data();
  void windowIconIsTheDrawing();

 private:
  FormDriver driver_;
};

void TestForm1Look::init() {
  QVERIFY(driver_.Start());
  driver_.Button()->setFocus();  // no cursor in any box
}

void TestForm1Look::cleanup() {
  driver_.Stop();
}

void TestForm1Look::boxTextShowsWhole_data() {
  QTest::addColumn<QString>("text");
  for (const char* text : {"88", "FF", "WW", "DD", "00", "A2", "B"}) QTest::newRow(text) << text;
}

void TestForm1Look::boxTextShowsWhole() {
  QFETCH(QString, text);
  // Bypasses the filter: W is the widest letter, not a hex digit.
  for (int number = 1; number <= orvik::layout::kRowBoxes; ++number)
    driver_.Box(number)->setText(text);
  driver_.Button()->setFocus();  // the focus jumped along the boxes, selecting their text
  for (int number = 1; number <= orvik::layout::kRowBoxes; ++number) {
    QLineEdit* box = driver_.Box(number);
    const QImage image = box->grab().toImage();
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    const QRect inside = box->rect().adjusted(frame, frame, -frame, -frame);
    // A stale result is dimmed: its ink is what comes near the box's text colour, a quarter
    // of the way from it to the background.
    const QPalette& colours = box->palette();
    const auto ink = InkIn(image, inside,
                           (qGray(colours.color(QPalette::Base).rgb()) +
                            3 * qGray(colours.color(QPalette::Text).rgb())) /
                               4);
    QVERIFY2(ink, qPrintable(box->objectName() + " shows no text"));
    QVERIFY2(StrictlyInside(*ink, DeviceRect(image, inside)),
             qPrintable(
                 QStringLiteral("%1: ink %2 reaches the edge of %3")
                     .arg(box->objectName(), Describe(*ink), Describe(DeviceRect(image, inside)))));
    // Nothing scrolled out of sight: the ink is about as wide as the text.
    const qreal textWidth = box->fontMetrics().horizontalAdvance(text) * image.devicePixelRatio();
    QVERIFY2(ink->width() > 0.7 * textWidth, qPrintable(box->objectName()));
  }
}

void TestForm1Look::captionShowsWhole_data() {
  QTest::addColumn<QString>("name");
  for (const char* name : {"Label1", "Label2", "Label3", "Command1"}) QTest::newRow(name) << name;
}

void TestForm1Look::captionShowsWhole() {
  QFETCH(QString, name);
  QWidget* control = driver_.Form().findChild<QWidget*>(name);
  QVERIFY(control);
  // Labels are transparent: look at them on the window, over the picture.
  const QImage image = driver_.Form().grab().toImage();
  QRect area = control->geometry();
  if (qobject_cast<QPushButton*>(control)) {
    const int frame = control->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    area.adjust(frame, frame, -frame, -frame);
  }
  const auto ink = InkIn(image, area);
  QVERIFY2(ink, "no caption to be seen");
  QVERIFY2(StrictlyInside(*ink, DeviceRect(image, area)),
           qPrintable(QStringLiteral("ink %1 reaches the edge of %2")
                          .arg(Describe(*ink), Describe(DeviceRect(image, area)))));
  if (name == "Label1") {  // "Family code" on two lines
    const qreal line = QFontMetricsF(control->font()).height() * image.devicePixelRatio();
    QVERIFY2(ink->height() > line, "the caption does not wrap onto two lines");
  }
}

void TestForm1Look::fontsAreTheFormFont_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<qreal>("designPoints");
  for (int number = 1; number <= orvik::layout::kRowBoxes; ++number) {
    const QString name = QStringLiteral("Text%1").arg(number);
    QTest::newRow(qPrintable(name)) << name << 18.0;
  }
  QTest::newRow("Command1") << "Command1" << 12.0;
  QTest::newRow("Label1") << "Label1" << 9.6;
  QTest::newRow("Label2") << "Label2" << 10.8;
  QTest::newRow("Label3") << "Label3" << 12.0;
}

void TestForm1Look::fontsAreTheFormFont() {
  QFETCH(QString, name);
  QFETCH(qreal, designPoints);
  const QWidget* control = driver_.Form().findChild<QWidget*>(name);
  QVERIFY(control);
  const QFont font = control->font();
  QCOMPARE(font.family(), "MS Sans Serif");
  QCOMPARE(font.styleHint(), QFont::SansSerif);
  const QFontInfo shown(font);
  QVERIFY(shown.bold());
  // At the design size, or shrunk to fit; never larger.
  QFont design = font;
  design.setPointSizeF(designPoints);
  const int designPixels = QFontInfo(design).pixelSize();
  QVERIFY2(
      shown.pixelSize() <= designPixels,
      qPrintable(QStringLiteral("%1 px, designed %2 px").arg(shown.pixelSize()).arg(designPixels)));
  QVERIFY(shown.pixelSize() >= designPixels / 2);
}

void TestForm1Look::largestFittingFont_data() {
  // A font of 24 px whose text fills its room exactly at `largestFitting` px, growing as
  // the size to the power `growth`: 1 in proportion, as outlines do; below 1 wider than
  // that at small sizes, as hinting makes them.
  QTest::addColumn<int>("largestFitting");
  QTest::addColumn<qreal>("growth");
  QTest::addColumn<int>("expected");
  QTest::addColumn<int>("measurements");
  QTest::newRow("fits at its own size: unchanged") << 100 << 1.0 << 24 << 1;
  QTest::newRow("fits one pixel below") << 23 << 1.0 << 23 << 2;
  QTest::newRow("fits at half its size") << 12 << 1.0 << 12 << 2;
  QTest::newRow("fits at a third of its size") << 8 << 1.0 << 8 << 2;
  QTest::newRow("fits only at the smallest size: not checked") << 6 << 1.0 << 6 << 1;
  QTest::newRow("fits at no size: the smallest") << 0 << 1.0 << 6 << 1;
  QTest::newRow("wider at small sizes: a pixel less than in proportion") << 15 << 0.8 << 15 << 3;
  // The price of not searching: where text narrows faster than its size, a size that fits
  // but is not the largest.
  QTest::newRow("narrower at small sizes: fits, if smaller") << 15 << 1.2 << 13 << 2;
}

void TestForm1Look::largestFittingFont() {
  QFETCH(int, largestFitting);
  QFETCH(qreal, growth);
  QFETCH(int, expected);
  QFETCH(int, measurements);
  QFont font;
  font.setPixelSize(24);
  int measured = 0;
  const QFont fitted = orvik::LargestFittingFont(font, [&](const QFont& candidate) {
    ++measured;
    if (largestFitting == 0) return qreal(1000);
    return qPow(qreal(QFontInfo(candidate).pixelSize()) / largestFitting, growth);
  });
  QCOMPARE(fitted.pixelSize(), expected);
  // Each size measured loads a font engine: one measurement and a check, not a search.
  QCOMPARE(measured, measurements);
}

void TestForm1Look::largestFittingFontMeasuredInAnother_data() {
  // The same 24 px font, first measured in one of 16 px whose engine is loaded already.
  QTest::addColumn<int>("largestFitting");
  QTest::addColumn<qreal>("growth");
  QTest::addColumn<int>("expected");
  QTest::addColumn<int>("measurements");
  QTest::addColumn<bool>("ownSizeMeasured");
  QTest::newRow("fits at its own size: checked there") << 100 << 1.0 << 24 << 2 << true;
  QTest::newRow("fits one pixel below: own size never loaded") << 23 << 1.0 << 23 << 2 << false;
  QTest::newRow("fits at half its size") << 12 << 1.0 << 12 << 2 << false;
  QTest::newRow("fits at a third of its size") << 8 << 1.0 << 8 << 2 << false;
  QTest::newRow("fits at no size: the smallest") << 0 << 1.0 << 6 << 1 << false;
  QTest::newRow("wider at small sizes: measured nearer, found at once")
      << 15 << 0.8 << 15 << 2 << false;
  QTest::newRow("narrower at small sizes: fits, if smaller") << 15 << 1.2 << 14 << 2 << false;
  // Estimated to fit, but wider at its own size than in proportion: shrunk from there.
  QTest::newRow("estimate fits, own size does not") << 23 << 1.2 << 22 << 3 << true;
}

void TestForm1Look::largestFittingFontMeasuredInAnother() {
  QFETCH(int, largestFitting);
  QFETCH(qreal, growth);
  QFETCH(int, expected);
  QFETCH(int, measurements);
  QFETCH(bool, ownSizeMeasured);
  constexpr int kOwnSize = 24;
  QFont font;
  font.setPixelSize(kOwnSize);
  QFont loaded;
  loaded.setPixelSize(16);
  QList<int> measured;
  const QFont fitted = orvik::LargestFittingFont(
      font,
      [&](const QFont& candidate) {
        measured.append(candidate.pixelSize());
        if (largestFitting == 0) return qreal(1000);
        return qPow(qreal(candidate.pixelSize()) / largestFitting, growth);
      },
      loaded);
  QCOMPARE(fitted.pixelSize(), expected);
  QCOMPARE(measured.size(), measurements);
  QCOMPARE(measured.front(), loaded.pixelSize());
  QCOMPARE(measured.contains(kOwnSize), ownSizeMeasured);
}

void TestForm1Look::inItsOwnFace_data() {
  // Alone where its face holds the whole text; a character that no face has keeps Qt's
  // merging, so that a face that has it may still draw it.
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("alone");
  const QString unheld = QString::fromUcs4(U"\U0010FFFD");  // private use: in no font
  QTest::newRow("Latin letters") << "Family code" << true;
  QTest::newRow("hexadecimal digits") << "0123456789ABCDEF" << true;
  QTest::newRow("a character no face has") << unheld << false;
  QTest::newRow("one among Latin letters") << "ID " + unheld << false;
}

void TestForm1Look::inItsOwnFace() {
  QFETCH(QString, text);
  QFETCH(bool, alone);
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setBold(true);
  font.setPixelSize(16);
  const QFont drawn = orvik::InItsOwnFace(font, text);
  QCOMPARE(bool(drawn.styleStrategy() & QFont::NoFontMerging), alone);
  // Otherwise the same font.
  QFont merged = drawn;
  merged.setStyleStrategy(font.styleStrategy());
  QCOMPARE(merged, font);
}

void TestForm1Look::backgroundIsRenderedOncePerRatio() {
  orvik::BackgroundPicture picture(QStringLiteral(":/orvik/background.svg"), QSize(392, 174));
  const QPixmap& single = picture.At(1);
  QCOMPARE(single.size(), QSize(392, 174));
  const qint64 singleKey = single.cacheKey();
  QCOMPARE(picture.At(1).cacheKey(), singleKey);

  const QPixmap& doubled = picture.At(2);
  QCOMPARE(doubled.size(), QSize(784, 348));
  QCOMPARE(doubled.devicePixelRatio(), 2.0);
  const qint64 doubledKey = doubled.cacheKey();
  QVERIFY(doubledKey != singleKey);
  QCOMPARE(picture.At(2).cacheKey(), doubledKey);

  // Hills drawn, not a blank: bluer at the foot than at the sky.
  const QImage image = picture.At(2).toImage();
  const QColor foot = image.pixelColor(20, 340);
  QVERIFY2(foot.blue() > foot.red() + 40, qPrintable(foot.name()));
}

void TestForm1Look::backgroundRenderedByTheBuild_data() {
  // At ratio 1 the pixels come from the resource where it holds the picture's size, and
  // show what the SVG renders to; otherwise the SVG is rendered.
  QTest::addColumn<QString>("picture");
  QTest::addColumn<QString>("rendered");
  QTest::addColumn<QSize>("seen");
  QTest::addColumn<QString>("shows");
  const QString day = QStringLiteral(":/orvik/background.svg");
  const QString night = QStringLiteral(":/orvik/background_night.svg");
  const QString dayRendered = QStringLiteral(":/orvik/rendered/background.argb32");
  const QString nightRendered = QStringLiteral(":/orvik/rendered/background_night.argb32");
  const QSize form(392, 174);
  QTest::newRow("by day") << day << dayRendered << form << day;
  QTest::newRow("by night") << night << nightRendered << form << night;
  QTest::newRow("read, not rendered") << day << nightRendered << form << night;
  QTest::newRow("no such resource: rendered")
      << day << ":/orvik/rendered/none.argb32" << form << day;
  QTest::newRow("rendered at another size: rendered")
      << day << dayRendered << QSize(391, 174) << day;
  QTest::newRow("not raw pixels (the SVG itself): rendered") << day << day << QSize(1, 1) << day;
}

void TestForm1Look::backgroundRenderedByTheBuild() {
  QFETCH(QString, picture);
  QFETCH(QString, rendered);
  QFETCH(QSize, seen);
  QFETCH(QString, shows);
  const QImage expected = orvik::BackgroundPicture(shows, seen).At(1).toImage();
  orvik::BackgroundPicture read(picture, seen, rendered);
  const QPixmap& shown = read.At(1);
  QCOMPARE(shown.devicePixelRatio(), 1.0);
  // Qt keeps an opaque picture without its alpha channel: the pixels are what count.
  QCOMPARE(shown.toImage().convertToFormat(expected.format()), expected);
}

void TestForm1Look::windowShowsThePictureAndTheBracket() {
  const QImage image = driver_.Form().grab().toImage();
  const qreal ratio = image.devicePixelRatio();
  const auto at = [&](int x, int y) {
    return image.pixelColor(qRound(x * ratio), qRound(y * ratio));
  };
  const QColor foot = at(4, 170);
  QVERIFY2(foot.blue() > foot.red() + 40, qPrintable(foot.name()));
  const QColor line = driver_.Form().palette().color(QPalette::WindowText);
  const QPoint onTheBracket[] = {{72, 48}, {320, 48}, {100, 40}, {300, 40}, {72, 41}, {320, 55}};
  for (const QPoint& point : onTheBracket) {
    QVERIFY2(at(point.x(), point.y()) == line, qPrintable(at(point.x(), point.y()).name()));
  }
  const QPoint offTheBracket[] = {{168, 40}, {240, 40 - 2}, {72, 60}, {60, 40}};
  for (const QPoint& point : offTheBracket) QVERIFY(qGray(at(point.x(), point.y()).rgb()) > kInk);
}

void TestForm1Look::windowIconIsTheDrawing_data() {
  // The sizes the window manager is given come as the build rendered them; any other is
  // drawn when asked for. Either way, the pixels of the SVG.
  QTest::addColumn<int>("size");
  for (const int size : {16, 32, 48, 64, 20})
    QTest::newRow(qPrintable(QString::number(size))) << size;
}

void TestForm1Look::windowIconIsTheDrawing() {
  QFETCH(int, size);
  QImage drawing(size, size, QImage::Format_ARGB32_Premultiplied);
  drawing.fill(Qt::transparent);
  QPainter painter(&drawing);
  painter.setRenderHint(QPainter::Antialiasing);
  QSvgRenderer(QStringLiteral(":/orvik/icon.svg")).render(&painter, QRectF(drawing.rect()));
  painter.end();
  const QImage shown = driver_.Form().windowIcon().pixmap(QSize(size, size), 1.0).toImage();
  QCOMPARE(shown.convertToFormat(drawing.format()), drawing);
}

QTEST_MAIN(TestForm1Look)
#include "tst_form1_look.moc"
