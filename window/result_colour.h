#pragma once

#include <QColor>
#include <QPalette>

namespace orvik {

// Stale: an input box changed since the last calculation. Fresh: set by the calculation.
enum class ResultState { Stale, Fresh };

// Taken from the palette every time, so the result box follows the system colours:
// stale shows as the button face, fresh as the background of text boxes.
inline QColor ResultColour(const QPalette& palette, QPalette::ColorGroup group, ResultState state) {
  return palette.color(group, state == ResultState::Fresh ? QPalette::Base : QPalette::Button);
}

}  // namespace orvik
