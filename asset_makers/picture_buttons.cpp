// The arrow, on/off and quick-pick buttons.
#include "asset_makers/picture_attributes.h"
#include "asset_makers/picture_lettering.h"
#include "asset_makers/picture_parts.h"

namespace asset_makers {

namespace {

using namespace attribute;

// The tile that every button is drawn on.
constexpr int kLeft = 1, kTop = 2, kRight = 19, kBottom = 15;
constexpr int kCentreX = 10;

Canvas Tile(bool pressed, int face = kTileFace) {
  Canvas c = MakeCanvas(kButtonWidth, kButtonHeight);
  Bevel(c, kLeft, kTop, kRight, kBottom, pressed, kTileHighlight, kTileShadow, face);
  return c;
}

// A triangle seven rows high, its point up or down, its tip at (tipX, tipY).
void Triangle(Canvas& c, int tipX, int tipY, bool up, int colour) {
  for (int row = 0; row < 7; ++row) {
    const int y = up ? tipY + row : tipY - row;
    FillBox(c, tipX - row, y, tipX + row, y, colour);
  }
}

}  // namespace

Canvas ArrowButton(bool up, bool pressed) {
  Canvas c = Tile(pressed);
  const int shift = pressed ? 1 : 0;  // a pressed button's face sinks down and to the right
  const int tipY = up ? 5 : 11;
  if (!pressed) Triangle(c, kCentreX + 1, tipY + 1, up, kArrowShade);
  Triangle(c, kCentreX + shift, tipY + shift, up, kArrow);
  return c;
}

Canvas OnOffButton(bool on) {
  Canvas c = Tile(!on, on ? kOnLamp : kTileShadow);
  const char* text = on ? "ON" : "OFF";
  const int x = kCentreX - SmallTextWidth(text) / 2;
  DrawSmallText(c, x, 5, text, on ? kTileShadow : kOffLamp);
  return c;
}

Canvas QuickPickButton(bool pressed) {
  Canvas c = Tile(pressed);
  const int shift = pressed ? 1 : 0;
  const int x = kCentreX - SmallTextWidth("QP") / 2;
  if (!pressed) DrawSmallText(c, x + 1, 6, "QP", kTileShadow);
  DrawSmallText(c, x + shift, 5 + shift, "QP", kArrow);
  return c;
}

}  // namespace asset_makers
