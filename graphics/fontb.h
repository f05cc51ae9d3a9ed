// FONTB: the bitmap font toolbox. It registers the raster fonts of Windows font libraries (".fon",
// New Executable files with font resources in the version 2.00 or 3.00 layout), loads a chosen list
// of them by a small request language, and draws text with them pixel by pixel.
//
// The toolbox never ends the run: every failure, its own and the platform's alike, is recorded
// as a number in LastFontError and the operation goes on or returns.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace fontb {

constexpr int kHeaderSize = 118;  // a font resource's header
constexpr int kBlockSize = 100;   // FontDataStore is made of blocks of this many bytes
// The largest FontDataStore: a forged resource size cannot take the machine's memory.
constexpr std::size_t kMaxDataStoreBytes = std::size_t{4} << 20;
constexpr int kFaceNameLength = 32;
constexpr int kFileNameLength = 66;

// LastFontError codes of the toolbox's own checks; any other value is a platform error number.
enum FontError : int16_t {
  kNoError = 0,
  kCannotOpen = 1,
  kFaultyRequest = 2,
  kNoMatchingFont = 3,
  kNotNewExecutable = 5,
  kBadCapacity = 6,
  kTableFull = 7,
  kNoFonts = 8,
  kNotRasterFont = 10,
  kBadFontNumber = 11,
  kTooLarge = 12,
};

// One registered or loaded font.
struct FontEntry {
  int16_t LoadMark = 0;                          // scratch mark while loading
  std::array<uint8_t, kHeaderSize> header{};     // the resource's header, byte for byte
  std::array<char, kFaceNameLength> faceName{};  // padded with spaces
  std::array<char, kFileNameLength> fileName{};  // padded with spaces
  int16_t memoryFlag = 0;                        // 0 read from a file, 1 already in memory
  uint32_t resourceOffset = 0;                   // file fonts: where the resource starts
  uint16_t dataStart = 0;                        // file fonts: first block in FontDataStore
  uint16_t dataOffset = 0;                       // memory fonts: the character table's offset
  std::span<const uint8_t> image;                // memory fonts: the image, in place of its address
};

// What the font queries tell about a font.
struct FontDetails {
  int16_t fontNumber = 0;
  int16_t ascent = 0;
  int16_t pointSize = 0;
  int16_t pixelWidth = 0;  // 0: proportional
  int16_t pixelHeight = 0;
  int16_t internalLeading = 0;
  int16_t averageWidth = 0;
  int16_t maximumWidth = 0;
  std::array<char, kFileNameLength> fileName{};
  std::array<char, kFaceNameLength> faceName{};
};

// The caller's logical coordinate window: x1 ≠ x2 and y1 ≠ y2 make it valid. The screen kind
// has y growing downwards like the pixels; the other kind has y growing upwards.
struct TextWindow {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool screen = false;
  bool valid = false;
};

// The toolbox's program-wide state. Callers read LastFontError; the rest is the toolbox's own.
struct ToolboxState {
  bool tablesMade = false;  // the first operation that needs the tables makes them
  std::vector<FontEntry> FontRegistry;
  int16_t MaxRegistered = 0, RegisteredCount = 0;
  std::vector<FontEntry> LoadedFonts;  // entry k − 1 is loaded font k
  int16_t MaxLoaded = 0, LoadedCount = 0;
  std::vector<int16_t> LoadOrder;      // the registry number chosen for each request
  std::vector<uint8_t> FontDataStore;  // blocks numbered from 1
  uint16_t NextFreeBlock = 1;
  int16_t LastFontError = 0;

  // The current font, as UseFont took it.
  int16_t CurrentFont = 0;
  FontEntry currentEntry;
  int16_t firstChar = 0, lastChar = 0, defaultChar = 0;
  uint16_t glyphRows = 0;
  std::size_t tableStart = 0, entrySize = 4;  // its character table's layout in its data
  bool currentIsMemoryFont = false;
  std::size_t currentData = 0;        // file fonts: where its character table starts in the store
  std::size_t currentDataLength = 0;  // how many bytes of data it has from there
  std::span<const uint8_t> currentImageData;  // memory fonts: the image from its character table

  int16_t FontColour = 0;
  bool colourSet = false;
  int16_t direction = 0;
  bool directionSet = false;
  bool charMapping = true;
  TextWindow window;

  // Goes up with every change of the tables, so that a caller can tell they are as it left them.
  uint64_t generation = 0;
};

extern ToolboxState toolbox;

// Everything back to a fresh program's: no tables, no fonts, no drawing state.
void ResetFontToolbox();

// Registry and loading.
void SetFontCapacity(int16_t maxRegistered, int16_t maxLoaded);
int16_t AddFontsFromFile(std::string_view fileName);
// A font image already in memory (header, character table, bitmaps); the caller keeps it alive
// while the font is registered or loaded.
int16_t AddFontFromMemory(std::span<const uint8_t> image);
void ForgetFonts();
int16_t LoadFontsBySpec(std::string_view requestText);
void QueryRegisteredFont(int16_t n, FontDetails& details);
struct FontCounts {
  int16_t registered = 0, loaded = 0;
};
FontCounts QueryFontCounts();
struct FontCapacity {
  int16_t maxRegistered = 0, maxLoaded = 0;
};
FontCapacity QueryFontCapacity();

// Drawing.
void UseFont(int16_t n);
void SetFontColour(int16_t c);
void SetFontDirection(int16_t d);
void SetFontCharMapping(int16_t flag);
void SetFontWindow(float x1, float y1, float x2, float y2, bool screen);
// Draws text with its first glyph's top-left corner at (x, y) and moves (x, y) to the point after
// the last glyph; returns the sum of the glyph widths.
int32_t DrawFontText(float& x, float& y, std::string_view text);
int32_t MeasureFontText(std::string_view text);
void QueryCurrentFont(FontDetails& details);

}  // namespace fontb
