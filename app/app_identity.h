#pragma once

namespace orvik {

// Name, version and desktop entry of the program, as the desktop and the window system
// see it (the class of the window is taken from the name). Call before any window exists.
void SetApplicationIdentity();

}  // namespace orvik
