#pragma once

#include <QColor>
#include <QPalette>

// Colours read as a viewer sees them: WCAG's relative luminance and contrast ratio.
namespace orvik {

// The stale result must stand apart from the fresh one at least this much (the Fusion
// palette's Button against its Base gives about 1.15).
inline constexpr qreal kStaleFreshContrast = 1.1;
// Text, captions and lines must reach this against what lies behind them (WCAG AA).
inline constexpr qreal kReadableContrast = 4.5;
// Dimmed text, as a placeholder shows, must still reach this (WCAG's ratio for large text
// and for what is not text, below which a result could be taken for an empty box).
inline constexpr qreal kDimmedTextContrast = 3;
static_assert(kDimmedTextContrast < kReadableContrast, "dimmed text is dimmer than text");

// 0 for black to 1 for white, from the linear light of each sRGB channel.
qreal RelativeLuminance(const QColor& colour);

// From 1 (the same luminance) to 21 (black on white), the same either way round.
qreal ContrastRatio(const QColor& one, const QColor& other);

// The result box's background once it is stale, in the palette's group `group`: the
// palette's Button where it stands apart from Base enough, else Base moved towards (or,
// if the text would suffer, away from) the text colour just far enough to stand apart.
QColor StaleResultColour(const QPalette& palette, QPalette::ColorGroup group);

// The result box's text once it is stale, in the palette's group `group`, on the stale
// background: the palette's PlaceholderText, laid over that background, where it stands
// out from it by kDimmedTextContrast; else that colour moved towards Text just far enough.
QColor StaleResultTextColour(const QPalette& palette, QPalette::ColorGroup group);

// Whether the palette writes light text on a dark window: the window's picture must then
// be dark too.
bool HasLightWindowText(const QPalette& palette);

}  // namespace orvik
