#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QStringView>
#include <functional>
#include <span>

QT_BEGIN_NAMESPACE
class QLineEdit;
class QPushButton;
QT_END_NAMESPACE

namespace orvik {

// How far texts in a font overfill their room: the larger of their width over the room's
// and their height over the room's. At most 1 when they fit.
using FontOverfill = std::function<qreal(const QFont&)>;

// The font itself when it fits; otherwise the size below it at which it fits, found from
// one measurement at its own size (text grows in proportion to its size) and checked at
// the size found, a pixel smaller while the check fails. Each size measured loads a font
// engine, the costly part of a window's start. The smallest size is returned when none fits.
QFont LargestFittingFont(QFont font, const FontOverfill& overfill);

// The same, with the first measurement taken in `measured_in`, a font of the same family
// and style at another size whose engine is loaded already (another control's font),
// and scaled to the font's own size. Spares the engine of an own size that does not fit;
// a size that the estimate finds fitting is checked as before.
QFont LargestFittingFont(QFont font, const FontOverfill& overfill, const QFont& measured_in);

// The font drawn in its own face alone, without Qt's merging of other faces for the
// characters it lacks, where that face holds every character of `text`; otherwise the font
// as it is. Merging, Qt picks a face for each script a text is in, and where the font's
// family is missing each pick is a search of the system's fonts; alone, the face picked
// first serves every script.
QFont InItsOwnFace(const QFont& font, const QString& text);

// Each text on one line: its width including the ink that overhangs its advance, and the
// full line height (ascent and descent).
qreal LineOverfill(const QFont& font, QSize room, std::span<const QStringView> texts);

// The text laid out with the label flags (alignment, word wrap).
qreal TextOverfill(const QFont& font, QSize room, const QString& text, int flags);

// The room a line edit gives its text: inside its frame and its own margins, less the
// pixel it keeps for the cursor.
QSize LineEditTextRoom(const QLineEdit& edit);

// The room a push button gives its caption, inside its bevel.
QSize PushButtonTextRoom(const QPushButton& button);

}  // namespace orvik
