// The game's font library: its eight fonts, the places the game draws each one, and a contact
// sheet to judge them by eye.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace asset_makers {

constexpr const char* kFontLibraryName = "korvell.fon";
constexpr const char* kFontLicenceName = "korvell-fon-licence.txt";

// A text that must fit into so many pixels from where the game starts it.
struct FitText {
  std::string_view text;
  int room = 0;
};

// One font of the library, in file order: font k of the game is entry k − 1.
struct GameFont {
  std::string_view source;    // its BDF file in assets/fonts
  std::string_view faceName;  // its face name in the library
  bool serif = false;
  std::string_view where;       // where the game draws with it
  int maxRows = 0;              // the cell height its places allow
  std::array<FitText, 2> fits;  // the tightest texts (an empty text is none)
};

std::span<const GameFont> GameFonts();

// The whole font library file, the same bytes on every machine.
std::vector<uint8_t> GameFontLibrary();

// A PNG of every font of dir's font library as the game draws it: its number, what it is for,
// its tightest texts and a sample of its characters, at 1:1 and enlarged. Throws
// std::runtime_error naming the PNG and the reason when it cannot be written.
void WriteFontContactSheet(const std::string& dir, const std::string& pngPath);

}  // namespace asset_makers
