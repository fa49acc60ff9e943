#pragma once

// The parent's own header of the same name as one of Orvik's: Orvik's must not shadow it.
inline constexpr int kParentsOwnRomCrcHeader = 1;
