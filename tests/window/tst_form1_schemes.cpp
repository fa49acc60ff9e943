// Form1 under the colour schemes a desktop ships, through the real window: the result's
// stale and fresh backgrounds must be told apart and carry its text, and the captions and
// the bracket must stand out from the picture behind them. The schemes are Debian qt6ct's
// (/usr/share/qt6ct/colors/*.conf, copied here so that the test needs no qt6ct), set as
// the application palette as qt6ct sets them, and Fusion's own.

#include <QLabel>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>

#include <orvik/window/palette_contrast.h>
#include "form_driver.h"

namespace {

using orvik::ContrastRatio;
using orvik::kDimmedTextContrast;
using orvik::kReadableContrast;
using orvik::kStaleFreshContrast;

// One colour a role, in the order of QPalette::ColorRole, as qt6ct writes them; and the
// stale result's background that the window must show under it, written out: the scheme's
// Button where it stands apart from Base, else Base moved just far enough apart (towards
// the text, or away from it where the text would suffer).
struct Scheme {
  // Serves both as the test row's label and as the key that SchemeNamed looks up, so it must be
  // unique in the table.
  const char* name;
  // One string holds a whole colour group, its entries parted by exactly a comma and a space. The
  // adjacent literals are joined, so each continued line has to end with that separator inside its
  // quotes.
  const char* active;
  const char* inactive;
  const char* disabled;
  // Written as plain 0xrrggbb with no alpha byte; AddSchemeRows turns it into an opaque QColor.
  QRgb stale;
};

// By role order the second entry of a group is Button, the seventh Text and the tenth Base. In
// dusk's active group Button and Base are both #7f7f7f, a ratio of 1, so the expected stale
// background is Base moved towards the black text, #777777. In airy Button #dcdcdc already differs
// enough from Base #c8c8c8 and is expected unchanged.
constexpr Scheme kQt6ctSchemes[] = {
    {"airy",
     "#ff000000, #ffdcdcdc, #ffdcdcdc, #ff5e5c5b, #ff646464, #ffe1e1e1, #ff000000, #ff0a0a0a, "
     "#ff0a0a0a, #ffc8c8c8, #ffffffff, #ffe7e4e0, #ff0986d3, #ff0a0a0a, #ff0986d3, #ffa70b06, "
     "#ff5c5b5a, #ffffffff, #ff646464, #ff050505, #80000000",
     "#ff323232, #ffb4b4b4, #ffdcdcdc, #ff5e5c5b, #ff646464, #ffe1e1e1, #ff323232, #ff323232, "
     "#ff323232, #ff969696, #ffc8c8c8, #ffe7e4e0, #ff0986d3, #ff323232, #ff0986d3, #ffa70b06, "
     "#ff5c5b5a, #ffffffff, #ff646464, #ff323232, #80000000",
     "#ffffffff, #ff424245, #ffdcdcdc, #ff5e5c5b, #ff646464, #ffe1e1e1, #ff808080, #ffffffff, "
     "#ff808080, #ff969696, #ffc8c8c8, #ffe7e4e0, #ff0986d3, #ff808080, #ff0986d3, #ffa70b06, "
     "#ff5c5b5a, #ffffffff, #ff646464, #ffffffff, #80000000",
     0xdcdcdc /* Button */},
    {"darker",
     "#ffffffff, #ff424245, #ff979797, #ff5e5c5b, #ff302f2e, #ff4a4947, #ffffffff, #ffffffff, "
     "#ffffffff, #ff3d3d3d, #ff222020, #ffe7e4e0, #ff12608a, #fff9f9f9, #ff0986d3, #ffa70b06, "
     "#ff5c5b5a, #ffffffff, #ff3f3f36, #ffffffff, #80ffffff",
     "#ffffffff, #ff424245, #ff979797, #ff5e5c5b, #ff302f2e, #ff4a4947, #ffffffff, #ffffffff, "
     "#ffffffff, #ff3d3d3d, #ff222020, #ffe7e4e0, #ff12608a, #fff9f9f9, #ff0986d3, #ffa70b06, "
     "#ff5c5b5a, #ffffffff, #ff3f3f36, #ffffffff, #80ffffff",
     "#ff808080, #ff424245, #ff979797, #ff5e5c5b, #ff302f2e, #ff4a4947, #ff808080, #ffffffff, "
     "#ff808080, #ff3d3d3d, #ff222020, #ffe7e4e0, #ff12608a, #ff808080, #ff0986d3, #ffa70b06, "
     "#ff5c5b5a, #ffffffff, #ff3f3f36, #ffffffff, #80ffffff",
     0x464646},
    {"dusk",
     "#ff000000, #ff7f7f7f, #ffffffff, #ffcbc7c4, #ff7f7f7f, #ffb8b5b2, #ff000000, #ffffffff, "
     "#ff000000, #ff7f7f7f, #ff7f7f7f, #ff707070, #ff308cc6, #ffffffff, #ff0000ff, #ffff00ff, "
     "#ff7f7f7f, #ff000000, #ff7f7f7f, #ff000000, #80000000",
     "#ff000000, #ff7f7f7f, #ffffffff, #ffcbc7c4, #ff7f7f7f, #ffb8b5b2, #ff000000, #ffffffff, "
     "#ff000000, #ff7f7f7f, #ff7f7f7f, #ff707070, #ff308cc6, #ffffffff, #ff0000ff, #ffff00ff, "
     "#ff7f7f7f, #ff000000, #ff7f7f7f, #ff000000, #80000000",
     "#ffbebebe, #ff7f7f7f, #ffffffff, #ffcbc7c4, #ff7f7f7f, #ffb8b5b2, #ffbebebe, #ffffffff, "
     "#ffbebebe, #ff7f7f7f, #ff7f7f7f, #ffb1aeab, #ff7f7f7f, #ffffffff, #ff0000ff, #ffff00ff, "
     "#ff7f7f7f, #ff000000, #ff7f7f7f, #ff000000, #80000000",
     0x777777},
    {"ia_ora",
     "#ff000000, #ffeff3f7, #ffffffff, #ffe9e7e3, #ffc7cbce, #ffa0a0a4, #ff000000, #ffffffff, "
     "#ff000000, #ffeff3f7, #ffeff3f7, #ffb8bbbe, #ff4965ae, #ffffffff, #ff0000ff, #ffff00ff, "
     "#ffeff3f7, #ff000000, #ffffffdc, #ff000000, #80000000",
     "#ff000000, #ffeff3f7, #ffffffff, #ffe9e7e3, #ffc7cbce, #ffa0a0a4, #ff000000, #ffffffff, "
     "#ff000000, #ffeff3f7, #ffeff3f7, #ffb8bbbe, #ff4965ae, #ffffffff, #ff0000ff, #ffff00ff, "
     "#ffeff3f7, #ff000000, #ffffffdc, #ff000000, #80000000",
     "#ff808080, #ffeff3f7, #ffffffff, #ffe9e7e3, #ffc7cbce, #ffa0a0a4, #ff808080, #ffffffff, "
     "#ff808080, #ffeff3f7, #ffeff3f7, #ffb8bbbe, #ff4965ae, #ff808080, #ff0000ff, #ffff00ff, "
     "#ffeff3f7, #ff000000, #ffffffdc, #ff000000, #80000000",
     0xe4e8eb},
    {"sand",
     "#ff000000, #ffffffdc, #ff979797, #ff5e5c5b, #ff302f2e, #ff4a4947, #ff000000, #ff000000, "
     "#ff000000, #ffffffdc, #ffffffdc, #ffe7e4e0, #ff5f5b5d, #fff9f9f9, #ff0986d3, #ffa70b06, "
     "#ffffffdc, #ff000000, #ff3f3f36, #ff000000, #80000000",
     "#ff000000, #ffffffdc, #ff979797, #ff5e5c5b, #ff302f2e, #ff4a4947, #ff000000, #ff000000, "
     "#ff000000, #ffffffdc, #ffffffdc, #ffe7e4e0, #ff5f5b5d, #fff9f9f9, #ff0986d3, #ffa70b06, "
     "#ffffffdc, #ff000000, #ff3f3f36, #ff000000, #80000000",
     "#ff4a4947, #ffffffdc, #ff979797, #ff5e5c5b, #ff302f2e, #ff4a4947, #ff4a4947, #ff4a4947, "
     "#ff4a4947, #ffffffdc, #ffffffdc, #ffe7e4e0, #ff5f5b5d, #fff9f9f9, #ff0986d3, #ffa70b06, "
     "#ffffffdc, #ff000000, #ff3f3f36, #ff000000, #80000000",
     0xf3f3d2},
    {"simple",
     "#ff000000, #ffefebe7, #ffffffff, #ffcbc7c4, #ff9f9d9a, #ffb8b5b2, #ff000000, #ffffffff, "
     "#ff000000, #ffffffff, #ffefebe7, #ffb1aeab, #ff308cc6, #ffffffff, #ff0000ff, #ffff0000, "
     "#fff7f5f3, #ff000000, #ffffffdc, #ff000000, #80000000",
     "#ff000000, #ffefebe7, #ffffffff, #ffcbc7c4, #ff9f9d9a, #ffb8b5b2, #ff000000, #ffffffff, "
     "#ff000000, #ffffffff, #ffefebe7, #ffb1aeab, #ff308cc6, #ffffffff, #ff0000ff, #ffff0000, "
     "#fff7f5f3, #ff000000, #ffffffdc, #ff000000, #80000000",
     "#ffbebebe, #ffefebe7, #ffffffff, #ffcbc7c4, #ff9f9d9a, #ffb8b5b2, #ffbebebe, #ffffffff, "
     "#ffbebebe, #ffefebe7, #ffefebe7, #ffb1aeab, #ff9f9d9a, #ffffffff, #ff0000ff, #ffff0000, "
     "#fff7f5f3, #ff000000, #ffffffdc, #ff000000, #80000000",
     0xefebe7 /* Button */},
    {"waves",
     "#ffb0b0b0, #ff010b2c, #ff979797, #ff5e5c5b, #ff302f2e, #ff4a4947, #ffb0b0b0, #ffb0b0b0, "
     "#ffb0b0b0, #ff010b2c, #ff010b2c, #ffb0b0b0, #ff302f2e, #ffb0b0b0, #ff0986d3, #ffa70b06, "
     "#ff5c5b5a, #ffffffff, #ff0a0a0a, #ffffffff, #80b0b0b0",
     "#ffb0b0b0, #ff010b2c, #ff979797, #ff5e5c5b, #ff302f2e, #ff4a4947, #ffb0b0b0, #ffb0b0b0, "
     "#ffb0b0b0, #ff010b2c, #ff010b2c, #ffb0b0b0, #ff302f2e, #ffb0b0b0, #ff0986d3, #ffa70b06, "
     "#ff5c5b5a, #ffffffff, #ff0a0a0a, #ffffffff, #80b0b0b0",
     "#ff808080, #ff010b2c, #ff979797, #ff5e5c5b, #ff302f2e, #ff4a4947, #ff808080, #ff808080, "
     "#ff808080, #ff00071d, #ff00071d, #ffb0b0b0, #ff00071d, #ff808080, #ff0986d3, #ffa70b06, "
     "#ff5c5b5a, #ffffffff, #ff0a0a0a, #ffffffff, #80b0b0b0",
     0x0f1836},
};

// Fills all three colour groups, so that no role is left to a default palette that could differ
// from one desktop to another.
QPalette PaletteOf(const Scheme& scheme) {
  QPalette palette;
  const std::pair<QPalette::ColorGroup, const char*> groups[] = {
      {QPalette::Active, scheme.active},
      {QPalette::Inactive, scheme.inactive},
      {QPalette::Disabled, scheme.disabled}};
  for (const auto& [group, colours] : groups) {
    const QStringList names = QString::fromLatin1(colours).split(QStringLiteral(", "));
    // The loop below takes the name at each role's index, so a list with an entry too few or too
    // many would run out of names or shift colours. Q_ASSERT checks this only in builds that keep
    // assertions.
    Q_ASSERT(names.size() == QPalette::NColorRoles);
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      // Nine-character names are read as #AARRGGBB, alpha first: #80000000 is black at alpha 128
      // of 255, not an opaque colour.
      palette.setColor(group, QPalette::ColorRole(role), QColor::fromString(names.at(role)));
    }
  }
  return palette;
}

// The name must be one in the table, because the search result is dereferenced directly. Comparing
// with a string_view compares characters, not pointers. The reference points into the constant
// table and so stays valid for the whole run.
const Scheme& SchemeNamed(std::string_view name) {
  return *std::find_if(std::begin(kQt6ctSchemes), std::end(kQt6ctSchemes),
                       [&](const Scheme& scheme) { return scheme.name == name; });
}

// The palette is returned by value, so it outlives the style object, which is destroyed on return.
QPalette FusionPalette() {
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  return fusion->standardPalette();
}

// Turns a rectangle in widget coordinates into pixels of a grabbed image, which has more pixels
// than the widget on a scaled display. At a ratio of 2, a 100 by 20 area at (3, 3) becomes 200 by
// 40 at (6, 6).
QRect DeviceRect(const QImage& image, const QRect& area) {
  const qreal ratio = image.devicePixelRatio();
  return {QPoint(qRound(area.left() * ratio), qRound(area.top() * ratio)),
          QSize(qRound(area.width() * ratio), qRound(area.height() * ratio))};
}

// Where `shown` differs from `behind` inside `area` (device pixels): the ink put on top.
std::optional<QRect> InkBetween(const QImage& shown, const QImage& behind, const QRect& area) {
  // Stays empty when no pixel differs, which callers treat as a failure: text that cannot be seen.
  // Otherwise it grows to the bounding box: differences at (5, 4) and (9, 7) give a rectangle 5
  // wide and 4 high. The area must lie inside both images.
  std::optional<QRect> ink;
  // QRect's bottom and right are the last row and column inside it, hence the inclusive bounds
  // here and in the loops below.
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (shown.pixel(x, y) == behind.pixel(x, y)) continue;
      ink = ink ? ink->united(QRect(x, y, 1, 1)) : QRect(x, y, 1, 1);
    }
  }
  return ink;
}

// The colour of the ink: of its pixels, the one that stands out most from what lies
// behind it (the middle of a stroke, where no edge blends it with the picture).
QColor InkColour(const QImage& shown, const QImage& behind, const QRect& ink) {
  QColor colour;
  // A contrast ratio is never below 1, so starting from 0 lets the first pixel win and gives a
  // valid colour for any rectangle that is not empty.
  qreal best = 0;
  for (int y = ink.top(); y <= ink.bottom(); ++y) {
    for (int x = ink.left(); x <= ink.right(); ++x) {
      const qreal contrast = ContrastRatio(shown.pixelColor(x, y), behind.pixelColor(x, y));
      if (contrast <= best) continue;
      best = contrast;
      colour = shown.pixelColor(x, y);
    }
  }
  return colour;
}

// The least contrast between `colour` and any pixel of `image` inside `area`.
qreal LeastContrast(const QColor& colour, const QImage& image, const QRect& area) {
  // 21 is the highest ratio there is, black against white, so the first pixel can only lower it or
  // leave it equal. An empty area would return 21.
  qreal least = 21;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      least = std::min(least, ContrastRatio(colour, image.pixelColor(x, y)));
    }
  }
  return least;
}

QString Ratio(qreal ratio) {
  return QString::number(ratio, 'f', 2);
}

}  // namespace

// QtTest runs each private slot as a test, pairing it with the slot of the same name ending in
// _data, which supplies its rows. The one driver is shared by all of them, so each row that opens
// the window starts it afresh and cleanup stops it.
class TestForm1Schemes : public QObject {
  Q_OBJECT

 private slots:
  void cleanup();

  void contrastRatio_data();
  void contrastRatio();
  void staleAndFreshAreToldApart_data();
  void staleAndFreshAreToldApart();
  void staleTextIsThePlaceholderColour_data();
  void staleTextIsThePlaceholderColour();
  void captionsStandOutFromThePicture_data();
  void captionsStandOutFromThePicture();
  void pictureFollowsThePalette();

 private:
  static void AddSchemeRows();
  FormDriver driver_;
};

// QtTest calls this after every row, also after a failed one. That matters because QVERIFY and
// QCOMPARE return from the test at once, so a test cannot be relied on to tidy up at its own end.
void TestForm1Schemes::cleanup() {
  driver_.Stop();
  // The application palette is global; an empty one drops the row's scheme, so the next test
  // starts from the default colours.
  QApplication::setPalette(QPalette());
}

// Shared by two tests, so it may be called only from a _data slot, where columns and rows can be
// added. The captions test fetches just the palette and ignores the other column.
void TestForm1Schemes::AddSchemeRows() {
  QTest::addColumn<QPalette>("palette");
  QTest::addColumn<QColor>("staleBackground");
  QTest::newRow("Fusion") << FusionPalette() << QColor(0xef, 0xef, 0xef);  // its Button
  for (const Scheme& scheme : kQt6ctSchemes) {
    // The QColor constructor ignores the alpha of a QRgb and makes the colour opaque. The table's
    // values have a zero there, and the comparison with the painted background would otherwise
    // fail.
    QTest::newRow(scheme.name) << PaletteOf(scheme) << QColor(scheme.stale);
  }
}

void TestForm1Schemes::contrastRatio_data() {
  QTest::addColumn<QColor>("one");
  QTest::addColumn<QColor>("other");
  QTest::addColumn<qreal>("expected");
  // This row and the next swap the two colours: the ratio must not depend on which is the text.
  // White has luminance 1 and black 0, so it is (1 + 0.05) / (0 + 0.05) = 21.
  QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
  QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
  QTest::newRow("a colour on itself")
      << QColor(0x30, 0x8c, 0xc6) << QColor(0x30, 0x8c, 0xc6) << 1.0;
  // The usual example of grey text just short of the readable ratio.
  QTest::newRow("#777777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
  QTest::newRow("Fusion's button on its base")
      << QColor(0xef, 0xef, 0xef) << QColor(Qt::white) << 1.14;
  // Shows why darker's expected stale background is #464646 and not its Button: at 1.08 the two
  // can hardly be told apart.
  QTest::newRow("darker: Button on Base")
      << QColor(0x42, 0x42, 0x45) << QColor(0x3d, 0x3d, 0x3d) << 1.08;
  // Green carries 0.7152 of the luminance, so the ratio is (0.7152 + 0.05) / 0.05, about 15.30.
  // Equal weights for the three channels would give far less.
  QTest::newRow("pure green weighs most") << QColor(Qt::green) << QColor(Qt::black) << 15.3;
}

void TestForm1Schemes::contrastRatio() {
  QFETCH(QColor, one);
  QFETCH(QColor, other);
  QFETCH(qreal, expected);
  const qreal ratio = ContrastRatio(one, other);
  // The expected values are rounded to two decimals, so the tolerance is one unit of the last.
  QVERIFY2(qAbs(ratio - expected) < 0.01, qPrintable(Ratio(ratio)));
}

void TestForm1Schemes::staleAndFreshAreToldApart_data() {
  AddSchemeRows();
}

// Grabs the result box twice, once after a calculation and once after an input has been edited,
// then compares the backgrounds and the painted text of the two images.
void TestForm1Schemes::staleAndFreshAreToldApart() {
  QFETCH(QPalette, palette);
  QFETCH(QColor, staleBackground);
  // The palette is set before the window starts, so the window is built under the scheme;
  // pictureFollowsThePalette covers a change at run time.
  QApplication::setPalette(palette);
  QVERIFY(driver_.Start());
  QLineEdit* result = driver_.Box(orvik::layout::kRowBoxes);

  driver_.Type("021cb801000000");
  driver_.ClickButton();
  const QImage fresh = result->grab().toImage();
  const QColor fresh_background = driver_.ShownResultBackground();
  // Editing an input makes the result stale without calculating again. The box still reads A2, as
  // checked below, so the two images differ in their colours and not in their text.
  driver_.Box(1)->setFocus(Qt::TabFocusReason);
  driver_.Press(keys::kBackspace);
  const QImage stale = result->grab().toImage();
  const QColor stale_background = driver_.ShownResultBackground();
  QCOMPARE(result->text(), "A2");

  // A fresh result must be painted on the scheme's own Base; only the stale one gets a colour of
  // its own.
  QCOMPARE(fresh_background, palette.color(QPalette::Active, QPalette::Base));
  QCOMPARE(stale_background, staleBackground);
  const qreal apart = ContrastRatio(stale_background, fresh_background);
  QVERIFY2(apart >= kStaleFreshContrast,
           qPrintable(QStringLiteral("stale %1 on fresh %2: %3")
                          .arg(stale_background.name(), fresh_background.name(), Ratio(apart))));

  // The result's text, as painted, on either background: readable when fresh; dimmed when
  // stale, a cue that is no shade of a background, yet clear of the background.
  const QRect inside = DeviceRect(fresh, result->rect().adjusted(3, 3, -3, -3));
  // Slot 0 holds the fresh text's contrast and slot 1 the stale text's, in the order of the array
  // below; the last comparison relies on it.
  std::array<qreal, 2> text_contrast{};
  const std::array shown = {std::tuple("fresh", fresh, fresh_background, kReadableContrast),
                            std::tuple("stale", stale, stale_background, kDimmedTextContrast)};
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const auto& [name, image, background, least] = shown[i];
    // Stands for the box without its text: the same size and format, filled with the background
    // alone, so whatever differs from it is text.
    QImage plain(image.size(), image.format());
    plain.fill(background);
    const std::optional<QRect> ink = InkBetween(image, plain, inside);
    // Fails when the text is painted in exactly the background's colour, or not at all.
    QVERIFY2(ink, name);
    text_contrast[i] = ContrastRatio(InkColour(image, plain, *ink), background);
    QVERIFY2(text_contrast[i] >= least,
             qPrintable(QStringLiteral("text on %1: %2").arg(name, Ratio(text_contrast[i]))));
  }
  // Meeting both minimums is not enough: the stale text must also be fainter than the fresh text,
  // or the dimming would say nothing.
  QVERIFY2(text_contrast[1] < text_contrast[0],
           qPrintable(QStringLiteral("stale text %1, fresh %2")
                          .arg(Ratio(text_contrast[1]), Ratio(text_contrast[0]))));

  // The same for the window in the background, from the colours the box paints with.
  const QPalette colours = result->palette();
  // The box still shows a stale result, so its palette's Base is the stale background, set against
  // the scheme's Base, which a fresh one has. The inactive group needs its own check because a
  // scheme may change it: airy's Base is #c8c8c8 when active and #969696 when inactive.
  const qreal inactive_apart = ContrastRatio(colours.color(QPalette::Inactive, QPalette::Base),
                                             palette.color(QPalette::Inactive, QPalette::Base));
  QVERIFY2(inactive_apart >= kStaleFreshContrast, qPrintable(Ratio(inactive_apart)));
  const qreal inactive_dimmed = ContrastRatio(colours.color(QPalette::Inactive, QPalette::Base),
                                              colours.color(QPalette::Inactive, QPalette::Text));
  QVERIFY2(inactive_dimmed >= kDimmedTextContrast, qPrintable(Ratio(inactive_dimmed)));
}

// The placeholder colour where it reaches the ratio, laid over the stale background; where
// a scheme's falls short (dusk's and waves'), the first colour towards the text that does.
// Read from the window as it shows a stale result: the colour its text is painted in, and
// the background as painted.
void TestForm1Schemes::staleTextIsThePlaceholderColour_data() {
  QTest::addColumn<QPalette>("palette");
  QTest::addColumn<QColor>("expected");
  // Alpha 128 lets 127/255 of the background through: 239 * 127 / 255 is about 119, which is 0x77
  // in each channel.
  QTest::newRow("Fusion: #80000000 on #efefef") << FusionPalette() << QColor(0x77, 0x77, 0x77);
  QTest::newRow("airy: #80000000 on #dcdcdc")
      << PaletteOf(SchemeNamed("airy")) << QColor(0x6e, 0x6e, 0x6e);
  // White laid over the background this time: 70 * 127 / 255 + 255 * 128 / 255 is about 163, or
  // 0xa3.
  QTest::newRow("darker: #80ffffff on #464646")
      << PaletteOf(SchemeNamed("darker")) << QColor(0xa3, 0xa3, 0xa3);
  // Black at alpha 128 over 119 leaves 59, or 0x3b, whose 2.50 is too low. The text is black, so
  // the colour darkens further, to #2e2e2e.
  QTest::newRow("dusk: #3b3b3b gives 2.50 on #777777")
      << PaletteOf(SchemeNamed("dusk")) << QColor(0x2e, 0x2e, 0x2e);
  // Here the text is lighter than the background, so the correction goes upwards, and a single
  // step in each channel is enough: #606473 becomes #616574.
  QTest::newRow("waves: #606473 gives 2.96 on #0f1836")
      << PaletteOf(SchemeNamed("waves")) << QColor(0x61, 0x65, 0x74);
}

void TestForm1Schemes::staleTextIsThePlaceholderColour() {
  QFETCH(QPalette, palette);
  QFETCH(QColor, expected);
  QApplication::setPalette(palette);
  QVERIFY(driver_.Start());
  QLineEdit* result = driver_.Box(orvik::layout::kRowBoxes);
  driver_.Type("021cb801000000");
  driver_.ClickButton();
  driver_.Box(1)->setFocus(Qt::TabFocusReason);
  driver_.Press(keys::kBackspace);

  // Read from the palette and not from pixels, because the edges of painted glyphs are blended and
  // an exact colour could not be relied on.
  const QColor dimmed = result->palette().color(QPalette::Active, QPalette::Text);
  QCOMPARE(dimmed.name(), expected.name());
  const qreal ratio = ContrastRatio(dimmed, driver_.ShownResultBackground());
  QVERIFY2(ratio >= kDimmedTextContrast, qPrintable(Ratio(ratio)));
}

void TestForm1Schemes::captionsStandOutFromThePicture_data() {
  AddSchemeRows();
}

// Grabs the form with and without its captions. The difference gives each caption's ink, and the
// second image shows what lies behind it.
void TestForm1Schemes::captionsStandOutFromThePicture() {
  QFETCH(QPalette, palette);
  QApplication::setPalette(palette);
  QVERIFY(driver_.Start());
  driver_.Button()->setFocus();
  orvik::Form1& form = driver_.Form();

  const QImage shown = form.grab().toImage();
  const QList<QLabel*> labels = form.findChildren<QLabel*>();
  // Ties the labels found to the captions laid out, so that a caption missing from the form, or a
  // label that is no caption, cannot slip by.
  QCOMPARE(labels.size(), int(orvik::layout::kCaptions.size()));
  // Hiding the labels uncovers the picture beneath them; they are shown again once it has been
  // grabbed.
  for (QLabel* label : labels) label->hide();
  const QImage picture = form.grab().toImage();
  for (QLabel* label : labels) label->show();

  for (const QLabel* label : labels) {
    const std::optional<QRect> ink =
        InkBetween(shown, picture, DeviceRect(shown, label->geometry()));
    QVERIFY2(ink, qPrintable(label->objectName()));
    const QColor colour = InkColour(shown, picture, *ink);
    // The picture may vary behind a caption, and InkColour picks the pixel that stands out most.
    // Taking the worst pixel over the whole ink rectangle makes the caption readable everywhere,
    // not just at its best spot.
    const qreal least = LeastContrast(colour, picture, *ink);
    QVERIFY2(
        least >= kReadableContrast,
        qPrintable(
            QStringLiteral("%1 in %2: %3").arg(label->objectName(), colour.name(), Ratio(least))));
  }

  // The bracket's lines against the picture on either side of them.
  const qreal ratio = shown.devicePixelRatio();
  // Distance from the line to the points compared with it, in widget coordinates; it must be
  // enough to clear the line's own width.
  constexpr int kBeside = 2;
  for (const QLine& line : orvik::layout::kBracketLines) {
    // A vertical line is compared with the points to its left and right, any other with those
    // above and below, so the lines are expected to be level or upright.
    const QPoint across = line.dx() == 0 ? QPoint(kBeside, 0) : QPoint(0, kBeside);
    // Samples the seven inner eighths and leaves out the ends, where another line of the bracket
    // could meet this one and be taken for the picture.
    for (int step = 1; step < 8; ++step) {
      // Multiplying before dividing keeps rounding to one step: for a length of 20 at step 3, 60 /
      // 8 rounds to 8, while 20 / 8 rounded first and then tripled would give 9.
      const QPoint on = line.p1() + (line.p2() - line.p1()) * step / 8;
      const QColor colour = shown.pixelColor(on * ratio);
      // Each side is checked by itself, so a line that stands out on one side only still fails.
      for (const QPoint& beside : {on + across, on - across}) {
        const qreal contrast = ContrastRatio(colour, shown.pixelColor(beside * ratio));
        QVERIFY2(contrast >= kReadableContrast, qPrintable(QStringLiteral("bracket at %1,%2: %3")
                                                               .arg(on.x())
                                                               .arg(on.y())
                                                               .arg(Ratio(contrast))));
      }
    }
  }
}

// A scheme chosen while the program runs: the picture changes with it.
void TestForm1Schemes::pictureFollowsThePalette() {
  QVERIFY(driver_.Start());
  // Grabs the form anew on each call and reads the luminance of one point near its top left
  // corner, scaled to device pixels.
  const auto sky = [this] {
    const QImage image = driver_.Form().grab().toImage();
    return orvik::RelativeLuminance(image.pixelColor(QPoint(4, 4) * image.devicePixelRatio()));
  };
  const qreal day = sky();
  QApplication::setPalette(PaletteOf(SchemeNamed("darker")));
  // Lets the pending events of the palette change be handled before the next grab.
  QCoreApplication::processEvents();
  const qreal night = sky();
  // Back to the default palette before any check, since the last comparison calls sky() again and
  // expects the first luminance: nothing of the dark scheme may linger in the picture.
  QApplication::setPalette(QPalette());
  QCoreApplication::processEvents();
  // The limits lie far apart, so the test asks for a plainly light and a plainly dark picture, not
  // for exact shades. It counts on the default palette being a light one.
  QVERIFY2(day > 0.5 && night < 0.05, qPrintable(QStringLiteral("%1 %2").arg(day).arg(night)));
  QCOMPARE(sky(), day);
}

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestForm1Schemes)
#include "tst_form1_schemes.moc"
