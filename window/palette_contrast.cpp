#include <orvik/window/palette_contrast.h>

#include <QtMath>
#include <algorithm>
#include <array>

namespace orvik {
namespace {

// Base is moved towards a colour in these steps; 64 keep each step below the smallest
// difference a viewer sees.
constexpr int kMixSteps = 64;

qreal LinearChannel(qreal encoded) {
  return encoded <= 0.04045 ? encoded / 12.92 : qPow((encoded + 0.055) / 1.055, 2.4);
}

QColor Mixed(const QColor& from, const QColor& to, qreal amount) {
  const auto channel = [amount](int a, int b) { return qRound(a + (b - a) * amount); };
  return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                channel(from.blue(), to.blue()));
}

// The first colour on the way from `base` to `target` that stands apart from `base`
// enough, or `target` itself when none does.
QColor StandingApart(const QColor& base, const QColor& target) {
  for (int step = 1; step < kMixSteps; ++step) {
    const QColor mixed = Mixed(base, target, qreal(step) / kMixSteps);
    if (ContrastRatio(mixed, base) >= kStaleFreshContrast) return mixed;
  }
  return target;
}

}  // namespace

qreal RelativeLuminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * LinearChannel(rgb.redF()) + 0.7152 * LinearChannel(rgb.greenF()) +
         0.0722 * LinearChannel(rgb.blueF());
}

qreal ContrastRatio(const QColor& one, const QColor& other) {
  // The list form returns values; the two-argument one, references to the temporaries.
  const auto [darker, lighter] = std::minmax({RelativeLuminance(one), RelativeLuminance(other)});
  return (lighter + 0.05) / (darker + 0.05);
}

QColor StaleResultColour(const QPalette& palette, QPalette::ColorGroup group) {
  const QColor base = palette.color(group, QPalette::Base);
  const QColor text = palette.color(group, QPalette::Text);
  const auto carries_text = [&](const QColor& colour) {
    return ContrastRatio(colour, text) >= kReadableContrast;
  };
  const QColor button = palette.color(group, QPalette::Button);
  if (ContrastRatio(button, base) >= kStaleFreshContrast) return button;

  // Towards the text first, which keeps the look of the palette; away from it where the
  // text and Base are too close for that.
  const QColor away = RelativeLuminance(text) > RelativeLuminance(base) ? Qt::black : Qt::white;
  const std::array candidates = {StandingApart(base, text), StandingApart(base, away)};
  const auto found = std::find_if(candidates.begin(), candidates.end(), carries_text);
  return found != candidates.end() ? *found : candidates.front();
}

bool HasLightWindowText(const QPalette& palette) {
  return RelativeLuminance(palette.color(QPalette::WindowText)) >
         RelativeLuminance(palette.color(QPalette::Window));
}

}  // namespace orvik
