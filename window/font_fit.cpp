#include <orvik/window/font_fit.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QtMath>
#include <algorithm>

namespace orvik {
namespace {

constexpr int kSmallestPixelSize = 6;

// QLineEdit keeps these inside its contents rectangle (its private horizontalMargin) and
// counts one more pixel on the text's width for the cursor; text wider than what is left
// scrolls instead of being centred.
constexpr int kLineEditSideMargin = 2;
constexpr int kLineEditCursorAllowance = 1;

QFont WithPixelSize(QFont font, int pixelSize) {
  font.setPixelSize(pixelSize);
  return font;
}

}  // namespace

QFont LargestFittingFont(QFont font, const FontFits& fits) {
  if (fits(font)) return font;
  // Binary search over the pixel sizes below the font's own: a handful of measurements.
  int fitting = kSmallestPixelSize;
  int tooLarge = QFontInfo(font).pixelSize();
  while (tooLarge - fitting > 1) {
    const int middle = (fitting + tooLarge) / 2;
    (fits(WithPixelSize(font, middle)) ? fitting : tooLarge) = middle;
  }
  return WithPixelSize(font, fitting);
}

bool LineFits(const QFont& font, QSize room, std::span<const QStringView> texts) {
  const QFontMetricsF metrics(font);
  if (qCeil(metrics.height()) > room.height()) return false;
  return std::all_of(texts.begin(), texts.end(), [&](QStringView view) {
    const QString text = view.toString();
    const QRectF ink = metrics.boundingRect(text);
    const qreal width =
        std::max(metrics.horizontalAdvance(text), ink.right()) - std::min<qreal>(0, ink.left());
    return qCeil(width) <= room.width();
  });
}

bool TextFits(const QFont& font, QSize room, const QString& text, int flags) {
  const QFontMetricsF metrics(font);
  const QRectF used = metrics.boundingRect(QRectF(QPointF(), room), flags, text);
  return qCeil(used.width()) <= room.width() && qCeil(used.height()) <= room.height();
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
