// The drawing half of the font toolbox: the current font, colour and direction, the character
// mapping, the text window, and the glyph drawer that puts one character on the screen.
//
// A glyph whose character table entry or bitmap lies outside its font's data draws nothing: the
// numbers in a font are never trusted to stay inside it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "graphics/fontb.h"
#include "graphics/fontb_internal.h"
#include "platform/display.h"
#include "platform/error.h"

namespace fontb {

using namespace internal;

namespace {

// Codes 128–255 as drawn with the mapping on: their nearest character of the fonts' own set,
// or "_" where there is none.
constexpr std::array<uint8_t, 128> kMapping = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 0x70, 0x66,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0x5F, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    0x5F, 0x5F, 0x5F, 0xA6, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0xDF, 0x5F, 0xB6, 0x5F, 0x5F, 0xB5, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0xD8, 0x5F, 0x5F,
    0x5F, 0xB1, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0xB0, 0xB7, 0xB7, 0x5F, 0x6E, 0xB2, 0x5F, 0x5F,
};

struct Steps {
  int pixelX, pixelY, rowX, rowY;
};

Steps StepsOf(int16_t direction) {
  switch (direction) {
    case 1:
      return {0, -1, 1, 0};
    case 2:
      return {-1, 0, 0, -1};
    case 3:
      return {0, 1, -1, 0};
    default:
      return {1, 0, 0, 1};
  }
}

// The current font's data from its character table on, never reaching past what exists.
std::span<const uint8_t> CurrentFontData() {
  if (toolbox.currentIsMemoryFont) return toolbox.currentImageData;
  const auto& store = toolbox.FontDataStore;
  if (toolbox.currentData >= store.size()) return {};
  const std::size_t length =
      std::min(toolbox.currentDataLength, store.size() - toolbox.currentData);
  return std::span<const uint8_t>(store).subspan(toolbox.currentData, length);
}

int MappedCode(unsigned char c) {
  return toolbox.charMapping && c >= 128 ? kMapping[c - 128] : c;
}

// The character table entry of a code: its width and bitmap offset, or nothing when the entry
// lies outside the font's data.
struct GlyphEntry {
  bool present = false;
  uint16_t width = 0;
  uint32_t bitmapOffset = 0;
};

GlyphEntry EntryOf(std::span<const uint8_t> data, int code) {
  const int index = toolbox.firstChar <= code && code <= toolbox.lastChar ? code - toolbox.firstChar
                                                                          : toolbox.defaultChar;
  if (index < 0) return {};
  const std::size_t entry = toolbox.entrySize;
  const std::size_t at = toolbox.tableStart + entry * static_cast<std::size_t>(index);
  if (at > data.size() || entry > data.size() - at) return {};
  return GlyphEntry{true, Word(data, at), entry == 6 ? Long(data, at + 2) : Word(data, at + 2)};
}

// A pen position as a whole pixel, whatever the caller's number.
int64_t WholePixel(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int64_t>(std::nearbyint(std::clamp(v, -1e9, 1e9)));
}

// The logical window maps its corners onto the screen's corners; without one, positions are
// pixels.
struct Pen {
  int64_t x = 0, y = 0;
};

Pen ToPixels(float x, float y, ScreenSize screen) {
  const TextWindow& w = toolbox.window;
  if (!w.valid) return {WholePixel(x), WholePixel(y)};
  const double left = std::min(w.x1, w.x2), right = std::max(w.x1, w.x2);
  const double top = std::min(w.y1, w.y2), bottom = std::max(w.y1, w.y2);
  const double px = (x - left) * (screen.width - 1) / (right - left);
  const double py = w.screen ? (y - top) * (screen.height - 1) / (bottom - top)
                             : (bottom - y) * (screen.height - 1) / (bottom - top);
  return {WholePixel(px), WholePixel(py)};
}

void ToLogical(Pen pen, ScreenSize screen, float& x, float& y) {
  const TextWindow& w = toolbox.window;
  if (!w.valid) {
    x = static_cast<float>(pen.x);
    y = static_cast<float>(pen.y);
    return;
  }
  const double left = std::min(w.x1, w.x2), right = std::max(w.x1, w.x2);
  const double top = std::min(w.y1, w.y2), bottom = std::max(w.y1, w.y2);
  x = static_cast<float>(left + static_cast<double>(pen.x) * (right - left) / (screen.width - 1));
  const double fromTop = static_cast<double>(pen.y) * (bottom - top) / (screen.height - 1);
  y = static_cast<float>(w.screen ? top + fromTop : bottom - fromTop);
}

// Draws the glyph of a code with its top-left corner at the pen; returns its width.
int DrawGlyph(std::span<const uint8_t> data, int code, Pen pen, const Steps& steps) {
  const GlyphEntry glyph = EntryOf(data, code);
  if (!glyph.present) return 0;
  const int width = glyph.width, rows = toolbox.glyphRows;
  const std::size_t strips = (static_cast<std::size_t>(width) + 7) / 8;
  if (glyph.bitmapOffset < kHeaderSize) return width;
  const std::size_t bitmap = glyph.bitmapOffset - std::size_t{kHeaderSize};
  const std::size_t bytes = strips * static_cast<std::size_t>(rows);
  if (bitmap > data.size() || bytes > data.size() - bitmap) return width;

  // A glyph wholly off the screen needs no look at its bits.
  const int64_t endX = pen.x + int64_t{width - 1} * steps.pixelX + int64_t{rows - 1} * steps.rowX;
  const int64_t endY = pen.y + int64_t{width - 1} * steps.pixelY + int64_t{rows - 1} * steps.rowY;
  if (std::max(pen.x, endX) < 0 || std::min(pen.x, endX) >= platform::kScreenWidth ||
      std::max(pen.y, endY) < 0 || std::min(pen.y, endY) >= platform::kScreenHeight) {
    return width;
  }
  for (std::size_t s = 0; s < strips; ++s) {
    for (int r = 0; r < rows; ++r) {
      const uint8_t bits = data[bitmap + s * static_cast<std::size_t>(rows) + r];
      if (bits == 0) continue;
      for (int b = 0; b < 8; ++b) {
        const int j = static_cast<int>(s) * 8 + b;
        if (j >= width) break;
        if ((bits & (0x80 >> b)) == 0) continue;
        const int64_t x = pen.x + int64_t{j} * steps.pixelX + int64_t{r} * steps.rowX;
        const int64_t y = pen.y + int64_t{j} * steps.pixelY + int64_t{r} * steps.rowY;
        if (x < 0 || y < 0 || x >= platform::kScreenWidth || y >= platform::kScreenHeight) continue;
        platform::PlotPixel(static_cast<int>(x), static_cast<int>(y), toolbox.FontColour);
      }
    }
  }
  return width;
}

}  // namespace

namespace internal {

int16_t SelectCurrentFont(int16_t n) {
  if (toolbox.LoadedCount <= 0) return kNoFonts;
  const int16_t k = n <= 0 ? 1 : static_cast<int16_t>((n - 1) % toolbox.LoadedCount + 1);
  const FontEntry& font = toolbox.LoadedFonts[static_cast<std::size_t>(k - 1)];
  toolbox.CurrentFont = k;
  toolbox.currentEntry = font;
  toolbox.firstChar = font.header[field::kFirstChar];
  toolbox.lastChar = font.header[field::kLastChar];
  toolbox.defaultChar = font.header[field::kDefaultChar];
  toolbox.glyphRows = HeaderWord(font, field::kPixelHeight);
  const CharacterTable table = CharacterTableOf(font);
  toolbox.tableStart = table.start;
  toolbox.entrySize = table.entrySize;
  toolbox.currentIsMemoryFont = font.memoryFlag != 0;
  if (toolbox.currentIsMemoryFont) {
    toolbox.currentImageData = font.dataOffset <= font.image.size()
                                   ? font.image.subspan(font.dataOffset)
                                   : font.image.last(0);
  } else {
    toolbox.currentData =
        static_cast<std::size_t>(std::max(font.dataStart, uint16_t{1}) - 1) * kBlockSize;
    toolbox.currentDataLength = DataBlocksOf(font) * kBlockSize;
  }
  return kNoError;
}

}  // namespace internal

void UseFont(int16_t n) {
  toolbox.LastFontError = kNoError;
  EnsureTables();
  toolbox.LastFontError = SelectCurrentFont(n);
}

void SetFontColour(int16_t c) {
  toolbox.LastFontError = kNoError;
  toolbox.FontColour = static_cast<int16_t>(std::abs(int{c}) > 32767 ? 32767 : std::abs(int{c}));
  toolbox.colourSet = true;
}

void SetFontDirection(int16_t d) {
  toolbox.LastFontError = kNoError;
  toolbox.direction = d >= 1 && d <= 3 ? d : 0;
  toolbox.directionSet = true;
}

void SetFontCharMapping(int16_t flag) {
  toolbox.LastFontError = kNoError;
  toolbox.charMapping = flag != 1;
}

void SetFontWindow(float x1, float y1, float x2, float y2, bool screen) {
  toolbox.LastFontError = kNoError;
  toolbox.window = TextWindow{x1, y1, x2, y2, screen, x1 != x2 && y1 != y2};
}

int32_t DrawFontText(float& x, float& y, std::string_view text) {
  toolbox.LastFontError = kNoError;
  EnsureTables();
  if (toolbox.LoadedCount <= 0) {
    toolbox.LastFontError = kNoFonts;
    return 0;
  }
  if (!toolbox.colourSet) SetFontColour(15);
  if (!toolbox.directionSet) SetFontDirection(0);
  const ScreenSize screen = DisplayModeSize(platform::DisplayModeNumber());
  if (screen.width == 0) return 0;

  // The display keeps no logical window of its own, so there is none to switch off for the
  // drawing and on again after it: the mapping in and out is all there is to do.
  Pen pen = ToPixels(x, y, screen);
  const Steps steps = StepsOf(toolbox.direction);
  const auto data = CurrentFontData();
  int64_t total = 0;
  for (const char c : text) {
    int width = 0;
    try {
      width = DrawGlyph(data, MappedCode(static_cast<unsigned char>(c)), pen, steps);
    } catch (const platform::PlatformError& e) {
      // A colour the display refuses: the glyph is skipped and the text goes on.
      RecordFailure(e.Number());
      width = EntryOf(data, MappedCode(static_cast<unsigned char>(c))).width;
    }
    pen.x += int64_t{width} * steps.pixelX;
    pen.y += int64_t{width} * steps.pixelY;
    total += width;
  }
  ToLogical(pen, screen, x, y);
  return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

int32_t MeasureFontText(std::string_view text) {
  toolbox.LastFontError = kNoError;
  EnsureTables();
  if (toolbox.LoadedCount <= 0) {
    toolbox.LastFontError = kNoFonts;
    return -1;
  }
  const auto data = CurrentFontData();
  int64_t total = 0;
  for (const char c : text) total += EntryOf(data, MappedCode(static_cast<unsigned char>(c))).width;
  return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

}  // namespace fontb
