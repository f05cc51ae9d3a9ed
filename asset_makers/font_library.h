// Writing Windows font libraries: raster font resources in the version 2.00 (or 3.00) layout, in a
// New Executable file (".fon") that other readers of such files accept as well.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace asset_makers {

// One glyph: width × rows pixels, row by row from the top, 1 for a set pixel.
struct Glyph {
  int width = 0;
  std::vector<uint8_t> pixels;
};

// A raster font as the resource header describes it. Glyph k is the character firstChar + k.
struct RasterFont {
  // 0x0200, the layout the game's library uses; 0x0300 has a 148-byte header and character
  // table entries with 32-bit bitmap offsets.
  uint16_t version = 0x0200;
  std::string faceName;
  std::string copyright;  // at most 60 characters are kept
  uint16_t type = 0;      // 0 for a raster font; anything else marks a vector font
  uint16_t points = 0;
  uint16_t verticalResolution = 72, horizontalResolution = 96;
  uint16_t ascent = 0, internalLeading = 0, externalLeading = 0;
  bool italic = false;
  uint16_t weight = 400;
  uint8_t charSet = 0;
  uint16_t pixelWidth = 0;  // 0: proportional
  uint16_t pixelHeight = 0;
  uint8_t pitchAndFamily = 0x21;  // variable pitch (bit 0), Swiss family
  uint8_t firstChar = 32, lastChar = 32, defaultChar = 0, breakChar = 0;
  std::vector<Glyph> glyphs;
};

// The font resource: header, character table (with the closing entry that readers expect),
// glyph bitmaps in 8-column strips, face name.
std::vector<uint8_t> FontResource(const RasterFont& font);

// A font library holding the given font resources in this order, with a font directory.
// description names the fonts for readers that list them.
std::vector<uint8_t> FontLibrary(const std::vector<std::vector<uint8_t>>& resources,
                                 const std::string& moduleName, const std::string& description);

// Where the parts of a library made by FontLibrary lie, for fixtures that forge them.
namespace library_layout {
constexpr std::size_t kNewHeader = 0x80;  // the New Executable header
constexpr std::size_t kResourceTable = kNewHeader + 0x40;
constexpr int kAlignmentShift = 4;
// The 12-byte resource table entry of font resource k (from 0), after the font directory's.
constexpr std::size_t FontEntryAt(std::size_t k) {
  return kResourceTable + 2 + 8 + 12 + 8 + 12 * k;
}
}  // namespace library_layout

}  // namespace asset_makers
