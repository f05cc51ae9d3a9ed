// Reading bitmap fonts in the BDF text format, and turning one into a raster font of fixed row
// count whose glyphs are whole cells.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "asset_makers/font_library.h"

namespace asset_makers {

struct BdfGlyph {
  int advance = 0;                          // DWIDTH
  int width = 0, height = 0, x = 0, y = 0;  // BBX: ink box and its offset from the origin
  std::vector<uint8_t> pixels;              // width × height, row by row from the top
};

struct BdfFont {
  int pixelSize = 0, fontAscent = 0, fontDescent = 0;
  std::string weightName;
  std::map<int, BdfGlyph> glyphs;  // by code
};

// Throws std::runtime_error, naming the line, when the text is no BDF font.
BdfFont ReadBdf(std::string_view text);

struct CellFontStyle {
  std::string faceName, copyright;
  uint8_t family = 0x20;  // Swiss; 0x10 for Roman
  int firstChar = 32, lastChar = 255;
  int defaultChar = '_';  // drawn for codes the font has no glyph of
};

// Every code from first to last as a cell as high as the tallest glyph above the baseline plus
// the deepest below it. A glyph's cell is its advance, widened where its ink reaches outside it,
// so that nothing of it is cut off; codes without a glyph get the default character's.
RasterFont CellFont(const BdfFont& bdf, const CellFontStyle& style);

}  // namespace asset_makers
