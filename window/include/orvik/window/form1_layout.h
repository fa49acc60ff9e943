#pragma once

#include <QLine>
#include <QRect>
#include <QSize>
#include <array>

// Where each control of Form1 stands, in logical pixels, and the point size of its font.
namespace orvik::layout {

inline constexpr QSize kClientSize{392, 174};

// The seven input boxes and the result box stand in one row, the result box last.
inline constexpr int kInputBoxes = 7;
inline constexpr int kRowBoxes = kInputBoxes + 1;
inline constexpr int kFirstBoxX = 8;
inline constexpr int kBoxPitch = 48;
inline constexpr int kBoxY = 64;
inline constexpr QSize kBoxSize{41, 29};
inline constexpr int kResultBoxIndex = kInputBoxes;

// index 0 is Text1, kResultBoxIndex is Text8.
constexpr QRect BoxRect(int index) {
  return {kFirstBoxX + index * kBoxPitch, kBoxY, kBoxSize.width(), kBoxSize.height()};
}

inline constexpr QRect kButtonRect{144, 104, 105, 33};

inline constexpr qreal kBoxFontPoints = 18;
inline constexpr qreal kButtonFontPoints = 12;

struct Caption {
  const char* name;
  const char16_t* text;
  QRect rect;
  qreal points;
  bool wraps;
};

// "Family code" over box 1, "CRC" over the result, "ID" in the gap of the bracket; only
// "Family code" takes two lines. Index k is Label(k + 1).
inline constexpr std::array<Caption, 3> kCaptions = {{
    {"Label1", u"Family code", {BoxRect(0).left(), 32, 49, 33}, 9.6, true},
    {"Label2", u"CRC", {BoxRect(kResultBoxIndex).left(), 40, 41, 25}, 10.8, false},
    {"Label3", u"ID", {176, 32, 41, 17}, 12, false},
}};

// The bracket over the six ID boxes, Line1 ... Line4: two ticks and a top run, open where
// "ID" stands.
inline constexpr int kBracketLeft = 72;
inline constexpr int kBracketRight = 320;
inline constexpr int kBracketTop = 40;
inline constexpr int kBracketTickBottom = 56;
inline constexpr int kBracketGapLeft = 160;
inline constexpr int kBracketGapRight = 232;
inline constexpr std::array<QLine, 4> kBracketLines = {{
    {kBracketLeft, kBracketTickBottom, kBracketLeft, kBracketTop},
    {kBracketRight, kBracketTickBottom, kBracketRight, kBracketTop},
    {kBracketLeft, kBracketTop, kBracketGapLeft, kBracketTop},
    {kBracketGapRight, kBracketTop, kBracketRight, kBracketTop},
}};

}  // namespace orvik::layout
