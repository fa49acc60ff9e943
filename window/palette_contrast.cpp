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

// The first colour on the way from `from` to `target` that stands apart from `against` by
// `ratio`, or `target` itself when none does.
QColor FirstStandingApart(const QColor& from, const QColor& target, const QColor& against,
                          qreal ratio) {
  for (int step = 0; step < kMixSteps; ++step) {
    const QColor mixed = Mixed(from, target, qreal(step) / kMixSteps);
    if (ContrastRatio(mixed, against) >= ratio) return mixed;
  }
  return target;
}

QColor StandingApart(const QColor& base, const QColor& target) {
  return FirstStandingApart(base, target, base, kStaleFreshContrast);
}

// `colour` as it shows over `background`: schemes give the placeholder a half alpha.
QColor LaidOver(const QColor& colour, const QColor& background) {
  return Mixed(background, colour.toRgb(), colour.alphaF());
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

QColor StaleResultTextColour(const QPalette& palette, QPalette::ColorGroup group) {
  const QColor background = StaleResultColour(palette, group);
  const QColor placeholder = LaidOver(palette.color(group, QPalette::PlaceholderText), background);
  return FirstStandingApart(placeholder, palette.color(group, QPalette::Text), background,
                            kDimmedTextContrast);
}

bool HasLightWindowText(const QPalette& palette) {
  return RelativeLuminance(palette.color(QPalette::WindowText)) >
         RelativeLuminance(palette.color(QPalette::Window));
}

}  // namespace orvik
