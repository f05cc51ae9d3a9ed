/*
 * Draws straight into one shared framebuffer of palette attributes. The drawing calls check the
 * attribute before writing any pixel, keep their writes inside the screen and then raise the
 * change count. Printing, clearing and filled boxes also report the area they affect to the
 * screen-words functions, while lines, outlines and single pixels do not.
 */
#include "platform/display.h"

#include <algorithm>
#include <cstdlib>

#include "platform/error.h"
#include "platform/screen_words.h"
#include "platform/starting_palette.h"
#include "platform/text_font.h"

namespace platform {

namespace display {
DisplayState state;
}  // namespace display

using display::state;

static void CheckAttribute(int attribute) {
  if (attribute < 0 || attribute > 255) Fail(kIllegalFunctionCall);
}

// Unlike ClearScreen, this also puts the starting palette back, so colours set earlier are lost.
void SetGraphicsMode() {
  state.mode = kGraphicsModeNumber;
  state.palette = StartingPalette();
  state.pixels.fill(0);
  state.cursorRow = state.cursorColumn = 1;
  AllWordsCovered();
  ++state.changes;
}

void ClearScreen() {
  state.pixels.fill(0);
  state.cursorRow = state.cursorColumn = 1;
  AllWordsCovered();
  ++state.changes;
}

int DisplayModeNumber() {
  return state.mode;
}

void SetPaletteEntry(int attribute, int64_t colour) {
  CheckAttribute(attribute);
  // Must come before the mask test: -1 has every bit set and would fail there.
  if (colour == -1) return;
  // Each colour byte may use only its low six bits: 63 passes as full red, 64 fails.
  if ((colour & ~int64_t{0x3F3F3F}) != 0) Fail(kIllegalFunctionCall);
  state.palette[attribute] =
      Rgb6{static_cast<uint8_t>(colour & 0x3F), static_cast<uint8_t>((colour >> 8) & 0x3F),
           static_cast<uint8_t>((colour >> 16) & 0x3F)};
  ++state.changes;
}

static void Plot(int x, int y, uint8_t attribute) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
  state.pixels[y * kScreenWidth + x] = attribute;
}

static void FillClipped(int x1, int y1, int x2, int y2, uint8_t attribute) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  y2 = std::min(y2, kScreenHeight - 1);
  // Clipping leaves the ends crossed when nothing is visible: x from 330 to 340 becomes 330 to
  // 319.
  if (x1 > x2 || y1 > y2) return;  // wholly off the screen
  for (int y = y1; y <= y2; ++y) {
    std::fill_n(state.pixels.begin() + y * kScreenWidth + x1, x2 - x1 + 1, attribute);
  }
}

// Bresenham's line, both endpoints included.
static void Line(int x1, int y1, int x2, int y2, uint8_t attribute) {
  if (x1 == x2 || y1 == y2) {
    FillClipped(x1, y1, x2, y2, attribute);
    return;
  }
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  // dy is negative, so err weighs steps in x against steps in y. From (0,0) to (3,1) it starts at
  // 2 and the pixels are (0,0), (1,0), (2,1), (3,1).
  int err = dx + dy;
  for (;;) {
    Plot(x1, y1, attribute);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void DrawLine(int x1, int y1, int x2, int y2, int attribute, LineKind kind) {
  CheckAttribute(attribute);
  const auto a = static_cast<uint8_t>(attribute);
  switch (kind) {
    case LineKind::Line:
      Line(x1, y1, x2, y2, a);
      break;
    case LineKind::Box:
      // Each side is clipped by itself, so a side off the screen is missing rather than drawn
      // along the edge.
      FillClipped(x1, y1, x2, y1, a);
      FillClipped(x1, y2, x2, y2, a);
      FillClipped(x1, y1, x1, y2, a);
      FillClipped(x2, y1, x2, y2, a);
      break;
    case LineKind::FilledBox:
      FillClipped(x1, y1, x2, y2, a);
      WordsCovered({x1, y1, x2, y2});
      break;
  }
  ++state.changes;
}

void PlotPixel(int x, int y, int attribute) {
  CheckAttribute(attribute);
  Plot(x, y, static_cast<uint8_t>(attribute));
  ++state.changes;
}

void PrintAt(int row, int column, int attribute, std::string_view text) {
  constexpr int kRows = kScreenHeight / 8, kColumns = kScreenWidth / 8;
  if (row < 1 || row > kRows || column < 1 || column > kColumns) Fail(kIllegalFunctionCall);
  CheckAttribute(attribute);
  const int firstRow = row, firstColumn = column;
  for (unsigned char code : text) {
    if (column > kColumns) {  // the text runs on at the start of the next row
      column = 1;
      // There is no scrolling: text running past the last row starts that row again, over what is
      // there.
      row = std::min(row + 1, kRows);
    }
    const auto& glyph = TextGlyph(code);
    const int left = (column - 1) * 8, top = (row - 1) * 8;
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        const bool set = (glyph[r] & (0x80 >> c)) != 0;
        state.pixels[(top + r) * kScreenWidth + left + c] =
            set ? static_cast<uint8_t>(attribute) : uint8_t{0};
      }
    }
    ++column;
  }
  if (!text.empty()) {
    // A text that ran on to the next rows holds them across the screen.
    const bool ranOn = row != firstRow;
    // column is now one past the last character. "AB" from column 3 ends with column 5, giving
    // pixels 16 to 31.
    WordsShown({ranOn ? 0 : (firstColumn - 1) * 8, (firstRow - 1) * 8,
                ranOn ? kScreenWidth - 1 : column * 8 - 9, row * 8 - 1},
               text);
  }
  // Even an empty text moves the cursor, which stops at the last row.
  state.cursorRow = std::min(row + 1, kRows);
  state.cursorColumn = 1;
  ++state.changes;
}

}  // namespace platform
