// The first-install colours, chosen with the pictures: blue card panels with gold arrows in a
// bronze frame that lights up gold when the card wins, ivory digit windows that turn red on a
// match, white-centred balls, gold text on black.
#include "asset_makers/first_install_colours.h"

#include <array>

namespace asset_makers {

namespace {

struct Entry {
  int attribute;
  Rgb6Colour colour;
};

constexpr std::array<Entry, 43> kColours = {{
    {0, {0, 0, 0}},      // the background
    {4, {63, 14, 10}},   // "Won $" on the cards: red, which reads on black and on grey buttons
    {71, {63, 56, 18}},  // messages and the bankroll: gold
    // The payoff screen's stacked titles, 21 at the bottom: a deep blue shadow rising to the
    // light grey (50, 50, 50) of 29 on top.
    {21, {4, 3, 14}},
    {22, {8, 6, 20}},
    {23, {12, 10, 26}},
    {24, {17, 15, 31}},
    {25, {23, 21, 36}},
    {26, {29, 28, 40}},
    {27, {36, 35, 44}},
    {28, {43, 43, 47}},
    // Card controls.
    {31, {8, 14, 40}},   // tile face
    {32, {24, 32, 60}},  // tile highlight
    {33, {2, 4, 18}},    // tile shadow
    {34, {63, 52, 10}},  // arrows and the quick-pick lettering: gold
    {35, {36, 20, 0}},   // their shade
    {36, {60, 60, 63}},  // the card names
    {37, {12, 56, 16}},  // the "ON" button
    {38, {50, 10, 8}},   // the "OFF" lettering
    // Lit win rings, outermost first: white gold to orange.
    {41, {63, 63, 44}},
    {42, {63, 60, 30}},
    {43, {63, 56, 16}},
    {44, {63, 50, 6}},
    {45, {63, 44, 0}},
    {46, {63, 37, 0}},
    {47, {60, 29, 0}},
    {48, {56, 21, 0}},
    // Digits and balls.
    {51, {60, 58, 48}},  // digit window: ivory
    {52, {34, 32, 26}},  // its edge
    {53, {6, 6, 20}},    // digit ink
    {54, {58, 4, 4}},    // a matched digit's red
    {55, {63, 63, 62}},  // ball centre
    {56, {8, 14, 38}},   // ball shade
    {57, {16, 30, 63}},  // ball colour
    {58, {4, 4, 12}},    // ball digit
    // Dark win rings: a bronze frame that fades inwards.
    {61, {30, 24, 10}},
    {62, {24, 18, 7}},
    {63, {19, 14, 5}},
    {64, {15, 11, 4}},
    {65, {12, 9, 3}},
    {66, {10, 7, 3}},
    {67, {8, 5, 2}},
    {68, {6, 4, 2}},
}};

}  // namespace

Rgb6Colour FirstInstallColour(int attribute) {
  for (const Entry& e : kColours) {
    if (e.attribute == attribute) return e.colour;
  }
  return {0, 0, 0};
}

}  // namespace asset_makers
