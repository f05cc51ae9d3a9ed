// The 320 × 200, 256-colour display: a framebuffer of palette attributes and the palette.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int kGraphicsModeNumber = 19;
constexpr int kTextModeNumber = 3;

// One palette entry: 6-bit levels, 0–63.
struct Rgb6 {
  uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(Rgb6, Rgb6) = default;
};

struct DisplayState {
  std::array<uint8_t, kScreenWidth * kScreenHeight> pixels{};  // row by row from the top
  std::array<Rgb6, 256> palette{};
  int mode = kTextModeNumber;
  int cursorRow = 1, cursorColumn = 1;  // of PrintAt, 1-based
  uint64_t changes = 0;                 // counts drawing and palette changes, for the backends
};

namespace display {
extern DisplayState state;
}  // namespace display

void SetGraphicsMode();
void ClearScreen();
int DisplayModeNumber();

// colour = red + 256 × green + 65536 × blue, each 0–63; −1 changes nothing; any other bit set is
// "Illegal function call", as is an attribute outside 0–255.
void SetPaletteEntry(int attribute, int64_t colour);

enum class LineKind { Line, Box, FilledBox };
// A line, box outline or filled box, endpoints included; off-screen parts are not drawn.
void DrawLine(int x1, int y1, int x2, int y2, int attribute, LineKind kind);
// Off-screen points are ignored.
void PlotPixel(int x, int y, int attribute);
// Text in the 8 × 8 character font from cell (row, column), rows 1–25 and columns 1–40; each cell
// is drawn on colour 0. The cursor then goes to column 1 of the next row.
void PrintAt(int row, int column, int attribute, std::string_view text);

inline uint8_t PixelAt(int x, int y) {
  return display::state.pixels[y * kScreenWidth + x];
}

}  // namespace platform
