#include <orvik/window/font_fit.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QtMath>
#include <algorithm>

namespace orvik {
namespace {

constexpr int kSmallestPixelSize = 6;
constexpr qreal kPointsPerInch = 72;
// Qt's own resolution where there is no screen to ask.
constexpr qreal kFallbackDpi = 96;

// QLineEdit keeps these inside its contents rectangle (its private horizontalMargin) and
// counts one more pixel on the text's width for the cursor; text wider than what is left
// scrolls instead of being centred.
constexpr int kLineEditSideMargin = 2;
constexpr int kLineEditCursorAllowance = 1;

QFont WithPixelSize(QFont font, int pixelSize) {
  font.setPixelSize(pixelSize);
  return font;
}

// The pixel size a font is drawn at, without loading its engine as QFontInfo does: a
// point size is converted at the screen's logical resolution, as QFont does.
qreal RequestedPixelSize(const QFont& font) {
  if (font.pixelSize() > 0) return font.pixelSize();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const qreal dpi = screen ? screen->logicalDotsPerInchY() : kFallbackDpi;
  return qRound(font.pointSizeF() * dpi / kPointsPerInch);
}

// The size found from the overfill at the font's own pixel size `own_pixels`, rounded
// down, and checked: the check takes off what hinting adds at small sizes.
QFont ShrunkToFit(const QFont& font, const FontOverfill& overfill, qreal at_own_size,
                  qreal own_pixels) {
  int size = qMax(kSmallestPixelSize, qFloor(own_pixels / at_own_size));
  while (size > kSmallestPixelSize && overfill(WithPixelSize(font, size)) > 1) --size;
  return WithPixelSize(font, size);
}

}  // namespace

QFont LargestFittingFont(QFont font, const FontOverfill& overfill) {
  const qreal at_own_size = overfill(font);
  if (at_own_size <= 1) return font;
  return ShrunkToFit(font, overfill, at_own_size, QFontInfo(font).pixelSize());
}

QFont LargestFittingFont(QFont font, const FontOverfill& overfill, const QFont& measured_in) {
  const qreal own_pixels = RequestedPixelSize(font);
  const qreal estimate = overfill(measured_in) * own_pixels / RequestedPixelSize(measured_in);
  if (estimate > 1) return ShrunkToFit(font, overfill, estimate, own_pixels);
  const qreal at_own_size = overfill(font);
  if (at_own_size <= 1) return font;
  return ShrunkToFit(font, overfill, at_own_size, own_pixels);
}

QFont InItsOwnFace(const QFont& font, const QString& text) {
  QFont alone = font;
  alone.setStyleStrategy(QFont::NoFontMerging);
  const QFontMetricsF face(alone);
  // The face is picked for the script first asked about: for the Latin script here (the
  // line height), which every text needs, so that a text in another script asks no search
  // of its own.
  face.height();
  const QList<uint> characters = text.toUcs4();
  const bool whole =
      std::all_of(characters.begin(), characters.end(), [&](uint c) { return face.inFontUcs4(c); });
  return whole ? alone : font;
}

qreal LineOverfill(const QFont& font, QSize room, std::span<const QStringView> texts) {
  const QFontMetricsF metrics(font);
  qreal width = 0;
  for (const QStringView view : texts) {
    const QString text = view.toString();
    const QRectF ink = metrics.boundingRect(text);
    width = std::max(width, std::max(metrics.horizontalAdvance(text), ink.right()) -
                                std::min<qreal>(0, ink.left()));
  }
  return std::max(qCeil(width) / qreal(room.width()),
                  qCeil(metrics.height()) / qreal(room.height()));
}

qreal TextOverfill(const QFont& font, QSize room, const QString& text, int flags) {
  const QFontMetricsF metrics(font);
  const QRectF used = metrics.boundingRect(QRectF(QPointF(), room), flags, text);
  return std::max(qCeil(used.width()) / qreal(room.width()),
                  qCeil(used.height()) / qreal(room.height()));
}

QSize LineEditTextRoom(const QLineEdit& edit) {
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.rect = edit.rect();
  option.lineWidth =
      edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
  option.state |= QStyle::State_Sunken;
  const QRect contents = edit.style()
                             ->subElementRect(QStyle::SE_LineEditContents, &option, &edit)
                             .marginsRemoved(edit.textMargins());
  return {contents.width() - 2 * kLineEditSideMargin - kLineEditCursorAllowance, contents.height()};
}

QSize PushButtonTextRoom(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.rect = button.rect();
  option.text = button.text();
  return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).size();
}

}  // namespace orvik
