// The stoplight, put at (265, 1): three lamps on a dark housing, each lamp lying on its click
// region (x 267–281, 284–299, 303–317 on lines 1–17). Red ends the game, yellow shows the
// payoffs, green plays.
#include "asset_makers/picture_attributes.h"
#include "asset_makers/picture_parts.h"

namespace asset_makers {

namespace {

using namespace attribute;

constexpr int kWidth = 55, kHeight = 19;

struct Lamp {
  int centreX2;  // in half pixels, as FillDisc takes it
  int rim, body, glow;
};

// Lamp centres at screen x 274, 291.5 and 310 on line 10.
constexpr Lamp kLamps[3] = {
    {2 * (274 - kStoplightX) + 1, kRedRim, kRedLamp, kRedGlow},
    {2 * (291 - kStoplightX) + 2, kYellowRim, kYellowLamp, kYellowGlow},
    {2 * (310 - kStoplightX) + 1, kGreenRim, kGreenLamp, kGreenGlow},
};
constexpr int kCentreY2 = 2 * (10 - kStoplightY) + 1;
constexpr int kRadius2 = 15;  // 15 pixels across

void Housing(Canvas& c) {
  // A box with its corners cut round, a light rim along the top.
  FillBox(c, 1, 0, kWidth - 2, kHeight - 1, kHousingEdge);
  FillBox(c, 0, 1, kWidth - 1, kHeight - 2, kHousingEdge);
  FillBox(c, 1, 1, kWidth - 2, kHeight - 2, kHousing);
  FillBox(c, 2, 0, kWidth - 3, 0, kHousingRim);
}

void DrawLamp(Canvas& c, const Lamp& lamp) {
  // The socket's black ring and a hood over the top half.
  FillDisc(c, lamp.centreX2, kCentreY2, kRadius2 + 2, kBlack);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const bool ring = InDisc(x, y, lamp.centreX2, kCentreY2, kRadius2 + 2) &&
                        !InDisc(x, y, lamp.centreX2, kCentreY2, kRadius2);
      if (ring && 2 * y + 1 < kCentreY2 - 4) Plot(c, x, y, kHousingHood);
    }
  }
  FillDisc(c, lamp.centreX2, kCentreY2, kRadius2, lamp.rim);
  FillDisc(c, lamp.centreX2, kCentreY2, kRadius2 - 3, lamp.body);
  FillDisc(c, lamp.centreX2 - 2, kCentreY2 - 2, kRadius2 - 9, lamp.glow);
  FillDisc(c, lamp.centreX2 - 6, kCentreY2 - 6, 2, kSparkle);
}

}  // namespace

Canvas Stoplight() {
  Canvas c = MakeCanvas(kWidth, kHeight);
  Housing(c);
  for (const Lamp& lamp : kLamps) DrawLamp(c, lamp);
  return c;
}

}  // namespace asset_makers
