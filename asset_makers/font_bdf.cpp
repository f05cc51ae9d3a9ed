/*
 * Turns BDF text into the cells of a raster font in two steps. ReadBdf goes through the text line
 * by line, collects one glyph at a time and files it under its code. CellFont then goes over the
 * wanted codes twice: first to find the row count that holds all their ink, then to copy each
 * glyph into a cell of that height. Both count heights from the baseline, while pixel rows count
 * from the top.
 */
#include "asset_makers/font_bdf.h"

#include <algorithm>
#include <climits>
#include <sstream>
#include <stdexcept>

namespace asset_makers {

namespace {

[[noreturn]] void Bad(int line, const std::string& what) {
  throw std::runtime_error("BDF line " + std::to_string(line) + ": " + what);
}

// The value of a hex digit in either case, or -1 for another character, which ReadBdf rejects as a
// bad bitmap row.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

BdfFont ReadBdf(std::string_view text) {
  BdfFont font;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  bool inProperties = false;
  BdfGlyph glyph;
  // Stays -1 for a glyph without an ENCODING, or with a negative one; such a glyph is read through
  // but dropped at ENDCHAR.
  int code = -1;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "STARTPROPERTIES") {
      inProperties = true;
    } else if (key == "ENDPROPERTIES") {
      inProperties = false;
    } else if (inProperties && key == "PIXEL_SIZE") {
      words >> font.pixelSize;
    } else if (inProperties && key == "FONT_ASCENT") {
      words >> font.fontAscent;
    } else if (inProperties && key == "FONT_DESCENT") {
      words >> font.fontDescent;
    } else if (inProperties && key == "WEIGHT_NAME") {
      std::getline(words >> std::ws, font.weightName);
      // The quotes must go, since CellFont compares the name with a bare Bold to choose the
      // weight.
      font.weightName.erase(std::remove(font.weightName.begin(), font.weightName.end(), '"'),
                            font.weightName.end());
    } else if (key == "STARTCHAR") {
      glyph = BdfGlyph{};
      code = -1;
    } else if (key == "ENCODING") {
      if (!(words >> code)) Bad(number, "bad ENCODING");
    } else if (key == "DWIDTH") {
      if (!(words >> glyph.advance)) Bad(number, "bad DWIDTH");
    } else if (key == "BBX") {
      // An empty box is allowed, as a space may have one. The upper limit keeps the pixel count at
      // 65536 or less.
      if (!(words >> glyph.width >> glyph.height >> glyph.x >> glyph.y) || glyph.width < 0 ||
          glyph.height < 0 || glyph.width > 256 || glyph.height > 256) {
        Bad(number, "bad BBX");
      }
    } else if (key == "BITMAP") {
      // The size comes from BBX, so that line must come before BITMAP. Without one the box is 0 ×
      // 0 and no rows are read.
      glyph.pixels.assign(static_cast<std::size_t>(glyph.width * glyph.height), 0);
      for (int r = 0; r < glyph.height; ++r) {
        if (!std::getline(in, line)) Bad(number, "bitmap ends early");
        ++number;
        for (int j = 0; j < glyph.width; ++j) {
          const std::size_t digit = static_cast<std::size_t>(j / 4);
          // Each hex digit holds four columns, the leftmost in its highest bit: column 5 is in
          // digit 1, shifted right by 2. Digits past the width are padding and are not looked at.
          const int v = digit < line.size() ? HexDigit(line[digit]) : -1;
          if (v < 0) Bad(number, "bad bitmap row");
          glyph.pixels[static_cast<std::size_t>(r * glyph.width + j)] = (v >> (3 - j % 4)) & 1;
        }
      }
    } else if (key == "ENDCHAR") {
      // A later glyph with the same code replaces the earlier one.
      if (code >= 0) font.glyphs[code] = glyph;
    }
  }
  if (font.pixelSize <= 0 || font.glyphs.empty()) Bad(number, "no PIXEL_SIZE or no glyphs");
  return font;
}

namespace {

// A glyph's ink: leftmost and rightmost column from the origin, and highest and lowest row as
// heights above the baseline (the row just above it is 0).
struct Ink {
  bool any = false;
  int left = INT_MAX, right = INT_MIN, top = INT_MIN, bottom = INT_MAX;
};

Ink InkOf(const BdfGlyph& g) {
  Ink ink;
  for (int r = 0; r < g.height; ++r) {
    for (int j = 0; j < g.width; ++j) {
      if (!g.pixels[static_cast<std::size_t>(r * g.width + j)]) continue;
      // The bottom row of the box lies at height g.y. With y = -2 and 9 rows, row 0 is at height 6
      // and row 8 at -2.
      const int column = g.x + j, height = g.y + g.height - 1 - r;
      ink.any = true;
      ink.left = std::min(ink.left, column);
      ink.right = std::max(ink.right, column);
      ink.top = std::max(ink.top, height);
      ink.bottom = std::min(ink.bottom, height);
    }
  }
  return ink;
}

}  // namespace

RasterFont CellFont(const BdfFont& bdf, const CellFontStyle& style) {
  const auto fallback = bdf.glyphs.find(style.defaultChar);
  if (fallback == bdf.glyphs.end()) throw std::runtime_error("no default character glyph");
  auto glyphOf = [&](int code) -> const BdfGlyph& {
    const auto it = bdf.glyphs.find(code);
    return it != bdf.glyphs.end() ? it->second : fallback->second;
  };

  int ascent = bdf.fontAscent, descent = bdf.fontDescent;
  for (int code = style.firstChar; code <= style.lastChar; ++code) {
    const Ink ink = InkOf(glyphOf(code));
    if (!ink.any) continue;
    // Height 0 already needs one row above the baseline, hence the + 1; ink down to height -3
    // needs three rows below it.
    ascent = std::max(ascent, ink.top + 1);
    descent = std::max(descent, -ink.bottom);
  }
  const int rows = ascent + descent;

  RasterFont font;
  font.faceName = style.faceName;
  font.copyright = style.copyright;
  font.points = static_cast<uint16_t>(bdf.pixelSize);
  font.ascent = static_cast<uint16_t>(ascent);
  font.internalLeading = static_cast<uint16_t>(std::max(0, rows - bdf.pixelSize));
  font.weight = bdf.weightName == "Bold" ? 700 : 400;
  font.pixelHeight = static_cast<uint16_t>(rows);
  font.pitchAndFamily = static_cast<uint8_t>(style.family | 1);
  font.firstChar = static_cast<uint8_t>(style.firstChar);
  font.lastChar = static_cast<uint8_t>(style.lastChar);
  // The default and break characters are stored relative to the first: with a first character of
  // 32, '_' (95) becomes 63 and the space 0.
  font.defaultChar = static_cast<uint8_t>(style.defaultChar - style.firstChar);
  font.breakChar = static_cast<uint8_t>(' ' - style.firstChar);
  for (int code = style.firstChar; code <= style.lastChar; ++code) {
    const BdfGlyph& g = glyphOf(code);
    const Ink ink = InkOf(g);
    // With an advance of 6 and ink from column -1 to 6, left is -1 and right is 7, so the cell is
    // 8 wide. A glyph without ink keeps its plain advance.
    const int left = ink.any ? std::min(0, ink.left) : 0;
    const int right = ink.any ? std::max(g.advance, ink.right + 1) : g.advance;
    Glyph cell;
    cell.width = right - left;
    cell.pixels.assign(static_cast<std::size_t>(cell.width * rows), 0);
    for (int r = 0; r < g.height; ++r) {
      for (int j = 0; j < g.width; ++j) {
        if (!g.pixels[static_cast<std::size_t>(r * g.width + j)]) continue;
        const int column = g.x + j - left;
        // Height 0 lands in row ascent - 1 and lower ink in the rows after it. The first pass
        // covered the same codes, so the row is within the cell.
        const int row = ascent - 1 - (g.y + g.height - 1 - r);
        cell.pixels[static_cast<std::size_t>(row * cell.width + column)] = 1;
      }
    }
    font.glyphs.push_back(std::move(cell));
  }
  return font;
}

}  // namespace asset_makers
