// The four lottery cards of the main screen, put at (11, 31).
//
// Each card is a frame of eight rings (the game lights them in a chase when the card wins) round
// a panel of controls: six up arrows, the six digit windows, six down arrows, and the row of the
// on/off button and the quick-pick button, with room between them for the "Won" line that the
// game clears at every play. The digits and the on/off buttons are the game's to draw at
// start-up, so their places stay black here; the arrows and quick-pick buttons are drawn here
// exactly as their own pictures, so that pressing one changes nothing but the moment it is
// pressed.
#include <string>

#include "asset_makers/picture_attributes.h"
#include "asset_makers/picture_parts.h"

namespace asset_makers {

namespace {

using namespace attribute;

constexpr int kWidth = 292, kHeight = 169;

// Where the game puts the bet-down button: its picture on a black box of its own.
struct ScreenBox {
  int x1, y1, x2, y2;
};
constexpr ScreenBox kBetDownBox{0, 16, kButtonWidth - 1, 16 + kButtonHeight - 1};

struct CardPlaces {
  int left, top;   // the frame's ring r is (left + r, top + r)–(left + 143 − r, top + 85 − r)
  int columnX;     // x of position 1; position i is 21 × (i − 1) further right
  int upY, downY;  // the digit windows between them are the game's to draw
  int onOffX, onOffY, quickPickX, quickPickY;
};

constexpr CardPlaces kCards[4] = {
    {10, 30, 19, 39, 73, 19, 90, 124, 90},
    {160, 30, 169, 39, 73, 169, 90, 274, 90},
    {10, 115, 19, 124, 158, 19, 175, 124, 175},
    {160, 115, 169, 124, 158, 169, 176, 274, 175},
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

}  // namespace

Canvas CardBackground() {
  Canvas card = MakeCanvas(kWidth, kHeight);
  const Canvas up = ArrowButton(true, false), down = ArrowButton(false, false);
  const Canvas quickPick = QuickPickButton(false);
  for (int k = 0; k < 4; ++k) {
    const CardPlaces& p = kCards[k];
    for (int i = 0; i < 6; ++i) {
      const int x = p.columnX + 21 * i;
      PutAt(card, up, x, p.upY);
      PutAt(card, down, x, p.downY);
    }
    PutAt(card, quickPick, p.quickPickX, p.quickPickY);
    for (int r = 1; r <= 8; ++r) {
      BoxOutline(card, X(p.left + r), Y(p.top + r), X(p.left + 143 - r), Y(p.top + 85 - r),
                 kDarkRing1 + r - 1);
    }
    // Card 4's on/off button, one line lower than card 3's, has its black box on the innermost
    // ring: the ring ends at the box, which the game fills with the button at start-up.
    FillBox(card, X(p.onOffX), Y(p.onOffY), X(p.onOffX + kButtonWidth - 1),
            Y(p.onOffY + kButtonHeight - 1), 0);
  }
  // The bet-down button's black box reaches onto card 1's corner: the two outer rings end at
  // its edge, as the inner six pass below it, so that nothing of the picture lies under it.
  FillBox(card, X(kCardPictureX), Y(kCardPictureY), X(kBetDownBox.x2), Y(kBetDownBox.y2), 0);
  return card;
}

}  // namespace asset_makers
