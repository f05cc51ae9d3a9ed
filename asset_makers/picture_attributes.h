// What each palette attribute stands for in the game's pictures. The editable ones (the colour
// changer re-colours them) carry everything a player may want to change; the stoplight keeps the
// display's starting colours so that its lamps always read red, yellow and green.
#pragma once

namespace asset_makers::attribute {

constexpr int kBlack = 0;

// Card controls: the tiles of the arrows, buttons and the label plate.
constexpr int kTileFace = 31;
constexpr int kTileHighlight = 32;
constexpr int kTileShadow = 33;
constexpr int kArrow = 34;
constexpr int kArrowShade = 35;
constexpr int kLettering = 36;
constexpr int kOnLamp = 37;
constexpr int kOffLamp = 38;

// Win frames: ring r (1–8, outermost first) is drawn dark in 60 + r and lit in 40 + r.
constexpr int kDarkRing1 = 61;

// Card digits and drawn balls.
constexpr int kDigitWindow = 51;
constexpr int kDigitWindowEdge = 52;
constexpr int kDigitInk = 53;
constexpr int kMatchRed = 54;
constexpr int kBallWhite = 55;
constexpr int kBallShade = 56;
constexpr int kBallColour = 57;
constexpr int kBallInk = 58;

// Stoplight: attributes outside the editable ones, in the display's starting palette.
constexpr int kHousingEdge = 8;   // 21, 21, 21
constexpr int kHousing = 18;      // 8, 8, 8
constexpr int kHousingHood = 20;  // 14, 14, 14
constexpr int kHousingRim = 7;    // 42, 42, 42
constexpr int kSparkle = 15;      // 63, 63, 63
constexpr int kRedRim = 112;      // 28, 0, 0
constexpr int kRedLamp = 40;      // 63, 0, 0
constexpr int kRedGlow = 12;      // 63, 21, 21
constexpr int kRedSparkle = 88;   // 63, 45, 45
constexpr int kYellowRim = 116;   // 28, 28, 0
constexpr int kYellowLamp = 14;   // 63, 63, 21
constexpr int kYellowGlow = 92;   // 63, 63, 45
constexpr int kGreenRim = 120;    // 0, 28, 0
constexpr int kGreenLamp = 10;    // 21, 63, 21
constexpr int kGreenGlow = 96;    // 45, 63, 45

}  // namespace asset_makers::attribute
