// The game's pictures, each drawn as a canvas by the asset tool.
//
// Every small picture is 21 × 17 and keeps its drawing inside columns 1–19 and rows 2–15: the
// game draws pressed buttons one pixel to the right and down of the released ones, clears the
// "Won" box over the quick-pick button's first column and stacks the two bet buttons on one
// shared line, and a black margin makes all of that leave no trace.
#pragma once

#include "asset_makers/picture_canvas.h"

namespace asset_makers {

constexpr int kButtonWidth = 21, kButtonHeight = 17;

Canvas ArrowButton(bool up, bool pressed);
Canvas OnOffButton(bool on);
Canvas QuickPickButton(bool pressed);
// A card digit in its window; matched, the red form that a drawn digit leaves on the cards.
Canvas CardDigitPicture(int digit, bool matched);
// A drawn ball. It rolls in from the right seven pixels a step, so it keeps to the first 14
// columns: the columns a step leaves behind stay black.
Canvas BallPicture(int digit);

// The four cards, put at (11, 31): 292 × 169.
constexpr int kCardPictureX = 11, kCardPictureY = 31;
Canvas CardBackground();
// The stoplight, put at (265, 1): 55 × 19.
constexpr int kStoplightX = 265, kStoplightY = 1;
Canvas Stoplight();

}  // namespace asset_makers
