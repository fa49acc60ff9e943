#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QStringView>
#include <functional>
#include <span>

class QLineEdit;
class QPushButton;

namespace orvik {

using FontFits = std::function<bool(const QFont&)>;

// The font itself when it fits; otherwise the largest pixel size below it that does,
// found by measuring, never guessed. The smallest size tried is returned when none fits.
QFont LargestFittingFont(QFont font, const FontFits& fits);

// Whether each text, on one line, fits the room: its width including the ink that
// overhangs its advance, and the full line height (ascent and descent).
bool LineFits(const QFont& font, QSize room, std::span<const QStringView> texts);

// Whether the text, laid out with the label flags (alignment, word wrap), fits the room.
bool TextFits(const QFont& font, QSize room, const QString& text, int flags);

// The room a line edit gives its text: inside its frame and its own margins, less the
// pixel it keeps for the cursor.
QSize LineEditTextRoom(const QLineEdit& edit);

// The room a push button gives its caption, inside its bevel.
QSize PushButtonTextRoom(const QPushButton& button);

}  // namespace orvik
