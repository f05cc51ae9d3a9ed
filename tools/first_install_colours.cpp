#include "tools/first_install_colours.h"

namespace assets {

Rgb6Colour FirstInstallColour(int attribute) {
  switch (attribute) {
    case 0:
      return {0, 0, 0};  // the background
    case 4:
      return {63, 16, 12};  // win texts
    case 71:
      return {63, 58, 20};  // messages and the bankroll
    default:
      break;
  }
  const int group = attribute / 10, step = attribute % 10;  // step 1–8
  switch (group) {
    case 2:
      return {10 + 6 * step, 10 + 6 * step, 12 + 6 * step};  // the payoff titles' greys
    case 3:
      return {8 + 2 * step, 20 + 3 * step, 40 + 2 * step};  // card faces: blues
    case 4:
      return {63, 44 + 2 * step, 8 + 2 * step};  // lit win rings: gold
    case 5:
      return {40 + 2 * step, 8 + step, 8 + step};  // reds of digits and balls
    case 6:
      return {12 + step, 10 + step, 6 + step};  // dark win rings
    default:
      return {0, 0, 0};
  }
}

}  // namespace assets
