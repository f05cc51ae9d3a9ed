// The card digits, their red forms and the drawn balls.
#include "asset_makers/picture_attributes.h"
#include "asset_makers/picture_lettering.h"
#include "asset_makers/picture_parts.h"

namespace asset_makers {

using namespace attribute;

Canvas CardDigitPicture(int digit, bool matched) {
  Canvas c = MakeCanvas(kButtonWidth, kButtonHeight);
  const int frame = matched ? kMatchRed : kDigitWindowEdge;
  BoxOutline(c, 1, 2, 19, 15, frame);
  FillBox(c, 2, 3, 18, 14, matched ? kMatchRed : kDigitWindow);
  if (matched) FillBox(c, 3, 3, 17, 14, kMatchRed);
  DrawBigDigit(c, 7, 4, digit, matched ? kDigitWindow : kDigitInk);
  return c;
}

Canvas BallPicture(int digit) {
  Canvas c = MakeCanvas(kButtonWidth, kButtonHeight);
  // A ball 14 pixels across in columns 0–13 and rows 2–15: a coloured shell, shaded at the lower
  // right, round a white face that carries the digit.
  constexpr int kCx2 = 14, kCy2 = 18, kR2 = 14;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      if (!InDisc(x, y, kCx2, kCy2, kR2)) continue;
      Plot(c, x, y, InDisc(x, y, kCx2 - 3, kCy2 - 3, kR2) ? kBallColour : kBallShade);
    }
  }
  FillDisc(c, kCx2, kCy2, 11, kBallWhite);
  Plot(c, 3, 3, kBallWhite);
  Plot(c, 2, 4, kBallWhite);
  DrawSmallText(c, 5, 5, std::string(1, static_cast<char>('0' + digit)), kBallInk);
  return c;
}

}  // namespace asset_makers
