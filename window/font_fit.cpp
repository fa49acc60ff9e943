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

QFont LargestFittingFont(QFont font, const FontOverfill& overfill) {
  const qreal at_own_size = overfill(font);
  if (at_own_size <= 1) return font;
  // Rounded down, and the check below takes off what hinting adds at small sizes.
  int size = qMax(kSmallestPixelSize, qFloor(QFontInfo(font).pixelSize() / at_own_size));
  while (size > kSmallestPixelSize && overfill(WithPixelSize(font, size)) > 1) --size;
  return WithPixelSize(font, size);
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
