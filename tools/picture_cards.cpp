// The four lottery cards of the main screen, put at (11, 31).
//
// Each card is a frame of eight rings (the game lights them in a chase when the card wins) round
// a panel of controls: six up arrows, the six digit windows, six down arrows, and the row of the
// on/off button, the name plate and the quick-pick button. The game draws the digits and the
// on/off buttons itself at start-up; the arrows and quick-pick buttons are drawn here exactly as
// their own pictures, so that pressing one changes nothing but the moment it is pressed.
#include <string>

#include "tools/picture_attributes.h"
#include "tools/picture_lettering.h"
#include "tools/picture_parts.h"

namespace assets {

namespace {

using namespace attribute;

constexpr int kWidth = 292, kHeight = 169;

struct CardPlaces {
  int left, top;  // the frame's ring r is (left + r, top + r)–(left + 143 − r, top + 85 − r)
  int columnX;    // x of position 1; position i is 21 × (i − 1) further right
  int upY, digitY, downY;
  int onOffX, onOffY, quickPickX, quickPickY;
};

constexpr CardPlaces kCards[4] = {
    {10, 30, 19, 39, 56, 73, 19, 90, 124, 90},
    {160, 30, 169, 39, 56, 73, 169, 90, 274, 90},
    {10, 115, 19, 124, 141, 158, 19, 175, 124, 175},
    {160, 115, 169, 124, 141, 158, 169, 176, 274, 175},
};

// Screen coordinates to the picture's.
int X(int screenX) {
  return screenX - kCardPictureX;
}
int Y(int screenY) {
  return screenY - kCardPictureY;
}

void PutAt(Canvas& card, const Canvas& picture, int screenX, int screenY) {
  Blit(card, picture, X(screenX), Y(screenY));
}

// The name plate fills the space between the on/off and quick-pick buttons, which is also where
// a winning card's "Won" line goes.
void NamePlate(Canvas& card, const CardPlaces& p, int number) {
  const int x1 = p.onOffX + 23, x2 = p.quickPickX - 2;
  const int y1 = p.quickPickY + 2, y2 = p.quickPickY + 15;
  Bevel(card, X(x1), Y(y1), X(x2), Y(y2), false, kTileHighlight, kTileShadow, kTileFace);
  const std::string name = "CARD " + std::to_string(number);
  const int textX = (x1 + x2 + 1) / 2 - SmallTextWidth(name) / 2;
  DrawSmallText(card, X(textX), Y(y1 + 4), name, kLettering);
  // A gold diamond at each end.
  for (int side = 0; side < 2; ++side) {
    const int cx = side == 0 ? x1 + 7 : x2 - 7, cy = y1 + 7;
    for (int d = 0; d <= 2; ++d) {
      FillBox(card, X(cx - (2 - d)), Y(cy - d), X(cx + (2 - d)), Y(cy - d), kArrow);
      FillBox(card, X(cx - (2 - d)), Y(cy + d), X(cx + (2 - d)), Y(cy + d), kArrow);
    }
  }
}

Canvas EmptyDigitWindow() {
  Canvas c = CardDigitPicture(0, false);
  FillBox(c, 2, 3, 18, 14, kDigitWindow);
  return c;
}

}  // namespace

Canvas CardBackground() {
  Canvas card = MakeCanvas(kWidth, kHeight);
  const Canvas up = ArrowButton(true, false), down = ArrowButton(false, false);
  const Canvas quickPick = QuickPickButton(false), window = EmptyDigitWindow();
  const Canvas off = OnOffButton(false);
  for (int k = 0; k < 4; ++k) {
    const CardPlaces& p = kCards[k];
    for (int i = 0; i < 6; ++i) {
      const int x = p.columnX + 21 * i;
      PutAt(card, up, x, p.upY);
      PutAt(card, window, x, p.digitY);
      PutAt(card, down, x, p.downY);
    }
    PutAt(card, off, p.onOffX, p.onOffY);
    PutAt(card, quickPick, p.quickPickX, p.quickPickY);
    NamePlate(card, p, k + 1);
    // The frame last: card 4's on/off button reaches down onto the innermost ring.
    for (int r = 1; r <= 8; ++r) {
      BoxOutline(card, X(p.left + r), Y(p.top + r), X(p.left + 143 - r), Y(p.top + 85 - r),
                 kDarkRing1 + r - 1);
    }
  }
  return card;
}

}  // namespace assets
