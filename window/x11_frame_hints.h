#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWindow;
QT_END_NAMESPACE

namespace orvik {

// On X11, asks the window manager for a frame that only moves and closes `window`: no
// resizing, minimising, maximising or full screen, in the hints window managers read
// (the Motif hints and the window type). Written over the ones Qt sets when it creates the
// native window, so call it after that and before the window is mapped. Elsewhere it does
// nothing.
void AskForMoveAndCloseOnly(QWindow& window);

}  // namespace orvik
