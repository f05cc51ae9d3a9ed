// The colours a first installation gives the 43 editable attributes; the pictures are drawn
// with these in mind.
#pragma once

namespace asset_makers {

struct Rgb6Colour {
  int red, green, blue;  // 0–63
};

// The first-install colour of an editable attribute (0, 4, 71, 21–28, 31–38, 41–48, 51–58, 61–68).
Rgb6Colour FirstInstallColour(int attribute);

}  // namespace asset_makers
