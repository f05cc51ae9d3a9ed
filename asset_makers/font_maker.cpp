// The game's font library: Adobe's Helvetica and Times bitmaps (freely licensed, from Debian's
// xfonts-75dpi; assets/fonts), each a face made for its pixel size, so every glyph is legible at
// 1:1 on the 320 × 200 screen. The sizes follow the places the game draws them.
#include "asset_makers/font_maker.h"

#include <span>
#include <stdexcept>

#include "asset_makers/asset_makers.h"
#include "asset_makers/file_writer.h"
#include "asset_makers/font_bdf.h"
#include "asset_makers/font_library.h"
#include "asset_makers/font_sources.h"

namespace asset_makers {

namespace {

// An entry's position is the font's number less one, and GameFontLibrary writes the resources in
// this order, so moving an entry renumbers the fonts. That function takes just source, faceName
// and serif from here; the rest describes where a font must fit. A room counts both end columns:
// the "Won $" amounts start at x 45 and may reach x 124, so they have 124 − 45 + 1 = 80 pixels.
constexpr GameFont kGameFonts[] = {
    {"sans-8.bdf",
     "Korvell Sans",
     false,
     "bankroll at (265, 31); payoff help lines; colour changer labels, button marks, help lines",
     12,
     {{{"First select a color to change. Then select > color is reset to black.", 316},
       {"$  1234.5", 55}}}},
    {"sans-bold-10.bdf",
     "Korvell Sans",
     false,
     "\"Won $\" amounts at (45, 107) in the box up to x 124; HELP and EXIT labels",
     14,
     {{{"Won $ 21263.01", 80}, {"HELP", 38}}}},
    {"serif-bold-18.bdf",
     "Korvell Serif",
     true,
     "colour changer title at (57, 23)",
     22,
     {{{"Halvorn Color Change", 194}, {}}}},
    {"sans-bold-14.bdf",
     "Korvell Sans",
     false,
     "payoff screen: jackpot line on y 20, bet line, stacked titles",
     19,
     {{{"Your BET Per Card is  $ .25", 260}, {"The Korvell Lottery", 158}}}},
    {"sans-bold-18.bdf",
     "Korvell Sans",
     false,
     "main screen message line at (24, 30), x 24-260",
     29,
     {{{"Turn Card On; To PLAY!", 237}, {}}}},
    {"sans-bold-24.bdf",
     "Korvell Sans",
     false,
     "colour changer messages at (4, 200)",
     49,
     {{{"Nothing Has Changed !", 297}, {}}}},
    {"sans-bold-8.bdf",
     "Korvell Sans",
     false,
     "caption \"Select Color\" at (13, 57), left of the bars at x 70",
     20,
     {{{"Select Color", 56}, {"___________", 57}}}},
    {"sans-bold-12.bdf",
     "Korvell Sans",
     false,
     "\"Save Color\" at (220, 136) in the Save button",
     18,
     {{{"Save Color", 72}, {"__________", 77}}}},
};

// Goes into every font resource; its 53 characters are within the 60 that a resource keeps, so it
// is stored whole.
constexpr const char* kCopyright = "Copyright 1984-1989, 1994 Adobe Systems Incorporated.";

}  // namespace

std::span<const GameFont> GameFonts() {
  return kGameFonts;
}

// Each BDF text is parsed by ReadBdf, made into a raster font by CellFont in the style set here
// and encoded by FontResource; FontLibrary then joins the results.
std::vector<uint8_t> GameFontLibrary() {
  std::vector<std::vector<uint8_t>> resources;
  for (const GameFont& f : kGameFonts) {
    CellFontStyle style;
    style.faceName = f.faceName;
    style.copyright = kCopyright;
    // The Windows family codes, held in the upper four bits of the pitch and family byte: 0x10 is
    // Roman, 0x20 is Swiss.
    style.family = f.serif ? 0x10 : 0x20;
    resources.push_back(FontResource(CellFont(ReadBdf(FontSourceFile(f.source)), style)));
  }
  // The description repeats the face names by hand, so a face renamed or added in kGameFonts must
  // be changed here too.
  return FontLibrary(resources, "KORVELL", "FONTRES 133,96,72 : Korvell Sans, Korvell Serif");
}

static void WriteFile(const std::string& path, std::string_view bytes) {
  WriteWholeFile(path, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// The library, and beside it the licence of its glyphs.
void WriteFontLibrary(const std::string& dir) {
  const auto library = GameFontLibrary();
  // The length is passed explicitly because the library is binary: a view made from the pointer
  // alone would end at the first zero byte.
  WriteFile(dir + "/" + kFontLibraryName,
            std::string_view(reinterpret_cast<const char*>(library.data()), library.size()));
  WriteFontLicence(dir);
}

void WriteFontLicence(const std::string& dir) {
  WriteFile(dir + "/" + kFontLicenceName, FontSourceFile("LICENSE.txt"));
}

}  // namespace asset_makers
