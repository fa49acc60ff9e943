/*
 * Builds a fresh font for each requested point size.
 */
#include "form_font.h"

namespace orvik {

QFont FormFont(qreal pointSize) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setBold(true);
  // Keeps fractions such as 9.6; setPointSize takes whole points.
  font.setPointSizeF(pointSize);
  return font;
}

}  // namespace orvik
