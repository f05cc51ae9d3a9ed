// What the parts of the font toolbox share with one another and nobody else.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/fontb.h"

namespace fontb::internal {

// Header fields of a font resource (offsets into its 118-byte header).
namespace field {
constexpr int kVersion = 0;
constexpr int kSize = 2;  // 32-bit
constexpr int kType = 66;
constexpr int kPoints = 68;
constexpr int kVerticalResolution = 70;
constexpr int kHorizontalResolution = 72;
constexpr int kAscent = 74;
constexpr int kInternalLeading = 76;
constexpr int kPixelWidth = 86;
constexpr int kPixelHeight = 88;
constexpr int kAverageWidth = 91;
constexpr int kMaximumWidth = 93;
constexpr int kFirstChar = 95;
constexpr int kLastChar = 96;
constexpr int kDefaultChar = 97;
constexpr int kFaceOffset = 105;  // 32-bit
}  // namespace field

// Little-endian numbers of a byte area; the caller has checked that they lie inside it.
inline uint16_t Word(std::span<const uint8_t> bytes, std::size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}
inline uint32_t Long(std::span<const uint8_t> bytes, std::size_t at) {
  return static_cast<uint32_t>(Word(bytes, at)) |
         (static_cast<uint32_t>(Word(bytes, at + 2)) << 16);
}
inline uint16_t HeaderWord(const FontEntry& entry, int at) {
  return Word(entry.header, static_cast<std::size_t>(at));
}
inline int16_t HeaderNumber(const FontEntry& entry, int at) {
  return static_cast<int16_t>(HeaderWord(entry, at));
}
inline uint32_t HeaderLong(const FontEntry& entry, int at) {
  return Long(entry.header, static_cast<std::size_t>(at));
}

// The two layouts of Windows raster fonts. Both share the first 118 bytes of the header; version
// 3.00 has 30 more, and its character table entries hold a 32-bit bitmap offset. Bitmap offsets
// count from the resource's start in both, and the data loaded starts after the 118 bytes, so the
// two differ only in where the character table starts in the data and how long an entry is.
constexpr uint16_t kVersion2 = 0x0200, kVersion3 = 0x0300;
struct CharacterTable {
  std::size_t start = 0;      // from the start of the data after the 118-byte header
  std::size_t entrySize = 4;  // a 2-byte width and a 2- or 4-byte bitmap offset
};
inline bool KnownVersion(const FontEntry& entry) {
  const uint16_t version = HeaderWord(entry, field::kVersion);
  return version == kVersion2 || version == kVersion3;
}
inline CharacterTable CharacterTableOf(const FontEntry& entry) {
  if (HeaderWord(entry, field::kVersion) == kVersion3) return {148 - kHeaderSize, 6};
  return {};
}

// The pitch letter of a registered font: 'P' for proportional, 'F' for fixed.
inline char PitchOf(const FontEntry& entry) {
  return HeaderWord(entry, field::kPixelWidth) == 0 ? 'P' : 'F';
}

// How many 100-byte blocks a font's data takes in FontDataStore: its resource less the header,
// rounded up; none when the resource claims no more than a header.
std::size_t DataBlocksOf(const FontEntry& entry);

// Text in a fixed-length field, padded with spaces or cut.
template <std::size_t N>
std::array<char, N> Padded(std::string_view text) {
  std::array<char, N> out;
  out.fill(' ');
  for (std::size_t i = 0; i < N && i < text.size(); ++i) out[i] = text[i];
  return out;
}
template <std::size_t N>
std::string_view Trimmed(const std::array<char, N>& field) {
  std::size_t n = N;
  while (n > 0 && field[n - 1] == ' ') --n;
  return std::string_view(field.data(), n);
}

// Makes the tables with capacity 10 unless SetFontCapacity has made them.
void EnsureTables();
// Puts the number of a caught platform failure into LastFontError.
void RecordFailure(int number);

// Screen sizes: by the display's mode number, and by the screen mode number of a request's M.
struct ScreenSize {
  int width = 0, height = 0;
};
ScreenSize DisplayModeSize(int displayMode);
ScreenSize ScreenModeSize(int screenMode);

// One parsed request of the request language.
struct FontRequest {
  std::array<char, kFaceNameLength> faceName{};  // spaces: any
  char pitch = ' ';                              // 'F', 'P' or ' ' (any)
  int16_t pointSize = 0;                         // 0: any
  int16_t horizontalResolution = 0;
  int16_t verticalResolution = 0;
  int16_t screenMode = -1;  // -1: the current one
  int16_t pixelHeight = 0;  // 0: any
  int16_t bestFit = 0;      // -1: on
  int16_t fontNumber = 0;   // 0: none
  int16_t memoryOnly = 0;   // -1: on
};

// Reads one request of the request language from pos (which it moves past the request) into
// request, whose fields it first sets back to a request's start; the resolutions carry over from
// the previous request. A faulty request gets font number 1 and LastFontError 2.
void ReadRequest(std::string_view text, std::size_t& pos, FontRequest& request);
// The registry number for a request; LastFontError 3 and font 1 when none fits.
int16_t ChooseFont(const FontRequest& request);

// Makes loaded font n (wrapped into range) current; the error code, 0 when it worked.
int16_t SelectCurrentFont(int16_t n);

}  // namespace fontb::internal
