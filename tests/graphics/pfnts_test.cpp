// PFNTS: the game folder's font library, font numbers, where the text stands, failures.
#include "graphics/pfnts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "graphics/fontb.h"
#include "platform/display.h"
#include "platform/error.h"
#include "platform/files.h"
#include "tests/support/font_fixtures.h"
#include "tests/support/platform_errors.h"

namespace {

using namespace testing_support;
using graphics::PFNTS;

// The tests put a font library into the game folder, draw with PFNTS and read the screen back.
// Each font's height differs from its neighbours', so the number of lit rows tells which font was
// drawn, and the lowest row tells where it stood. PFNTS shares the global toolbox and the display
// with the tests, so some of them disturb the toolbox or change the file between two texts and
// expect the same or the new picture. The screen has to be cleared before each measurement, since
// older pixels would count as well.
FixtureFontDesign Tall(uint16_t height) {
  FixtureFontDesign design;
  design.face = std::to_string(height).insert(0, 1, 'H');
  design.pixelHeight = height;
  return design;
}

std::vector<FixtureFontDesign> Heights(int count) {
  std::vector<FixtureFontDesign> fonts;
  // Font k is 4 + k pixels high: font 1 has 5 rows and font 12 has 16.
  for (int k = 1; k <= count; ++k) fonts.push_back(Tall(static_cast<uint16_t>(4 + k)));
  return fonts;
}

class Pfnts : public FontToolboxTest {
 protected:
  // The rows that a text drawn standing on line y covers.
  std::pair<int, int> RowsOf(int font, int y, const std::string& text = "T") {
    // LitBounds spans everything lit, so text left from an earlier call would stretch the rows.
    platform::ClearScreen();
    PFNTS(10, y, font, 15, text);
    const auto box = LitBounds();
    return {box.y1, box.y2};
  }
};

TEST_F(Pfnts, TheGlyphCellsStandOnTheLineAboveY) {
  Write("lib.fon", FixtureLibrary({Tall(13)}));
  // Every fixture glyph has its top row set, and 'T' reaches the bottom row in its left column.
  EXPECT_EQ(RowsOf(1, 30), std::make_pair(17, 29));
  EXPECT_EQ(platform::PixelAt(10, 17), 15);
  EXPECT_EQ(platform::PixelAt(10, 29), 15);
  EXPECT_EQ(platform::PixelAt(10, 30), 0);
}

TEST_F(Pfnts, FontNumbersWrapAroundTheLibrarysFonts) {
  Write("three.fon", FixtureLibrary(Heights(3)));  // heights 5, 6, 7
  // Numbers above the count wrap: 4 becomes 1, and 300 = 99 * 3 + 3 becomes 3. Numbers below 1 do
  // not wrap but give the first font: wrapping -4 backwards would reach font 2, with height 6.
  struct {
    int font, height;
  } table[] = {{1, 5}, {2, 6}, {3, 7}, {4, 5}, {5, 6}, {0, 5}, {-4, 5}, {300, 7}};
  for (const auto& row : table) {
    const auto rows = RowsOf(row.font, 100);
    EXPECT_EQ(rows.second - rows.first + 1, row.height) << "font " << row.font;
    EXPECT_EQ(rows.second, 99);
  }
}

TEST_F(Pfnts, OnlyTheFirstTenFontsOfALibraryAreLoaded) {
  Write("twelve.fon", FixtureLibrary(Heights(12)));  // heights 5 to 16
  // Wrapping goes by the ten loaded fonts, not the twelve in the file: 11 becomes font 1 with 5
  // rows and 12 becomes font 2 with 6, so the heights 15 and 16 cannot be reached.
  for (auto [font, height] : {std::pair{10, 14}, std::pair{11, 5}, std::pair{12, 6}}) {
    const auto rows = RowsOf(font, 60);
    EXPECT_EQ(rows.second - rows.first + 1, height) << "font " << font;
  }
  EXPECT_EQ(fontb::QueryFontCounts().loaded, 10);
}

TEST_F(Pfnts, ColourIsTheAbsoluteValueAndTheEmptyTextDrawsNothing) {
  Write("lib.fon", FixtureLibrary({Tall(8)}));
  PFNTS(10, 50, 1, -71, "A");
  EXPECT_EQ(platform::PixelAt(10, 42), 71);
  platform::ClearScreen();
  PFNTS(10, 50, 1, 4, "");
  EXPECT_EQ(CountLit(), 0);
}

TEST_F(Pfnts, DrawsLikeTheToolboxDrivenByHand) {
  const auto design = Tall(9);
  Write("lib.fon", FixtureLibrary({Tall(7), design}));
  PFNTS(33, 77, 2, 13, "Korvell 1.25");
  // The pixels are copied because the second drawing goes into the same screen buffer.
  const std::vector<uint8_t> byPfnts(platform::display::state.pixels.begin(),
                                     platform::display::state.pixels.end());
  // The reset removes the fonts PFNTS left behind, so the second picture depends only on the calls
  // below.
  fontb::ResetFontToolbox();
  platform::ClearScreen();
  fontb::SetFontCapacity(10, 10);
  ASSERT_EQ(fontb::AddFontsFromFile("LIB.FON"), 2);
  fontb::LoadFontsBySpec("N1/N2");
  fontb::UseFont(2);
  fontb::SetFontColour(13);
  // DrawFontText takes the top of the cell where PFNTS takes the line below it, so the font's
  // height comes off: 77 - 9 = 68.
  float x = 33, y = 77 - 9;
  fontb::DrawFontText(x, y, "Korvell 1.25");
  EXPECT_TRUE(std::equal(byPfnts.begin(), byPfnts.end(), platform::display::state.pixels.begin()));
}

TEST_F(Pfnts, KeptFontsDrawTheSameAsFreshlyLoadedOnes) {
  Write("lib.fon", FixtureLibrary(Heights(4)));
  auto drawAll = [] {
    platform::ClearScreen();
    // Seven numbers on four fonts cover 0, each font itself and the wrapped 5 and 6, each in its
    // own colour and place.
    for (int font = 0; font <= 6; ++font)
      PFNTS(5 + 40 * font, 30 + 20 * font, font, 1 + font, "Aq");
    return std::vector<uint8_t>(platform::display::state.pixels.begin(),
                                platform::display::state.pixels.end());
  };
  const auto first = drawAll();
  const auto kept = drawAll();
  // The second round could use the fonts already in the tables; after this reset the third has to
  // load them again.
  fontb::ResetFontToolbox();
  const auto fresh = drawAll();
  EXPECT_EQ(first, kept);
  EXPECT_EQ(first, fresh);
}

TEST_F(Pfnts, ALibraryChangedOnDiskTakesEffectAtTheNextCall) {
  Write("lib.fon", FixtureLibrary({Tall(6)}));
  EXPECT_EQ(RowsOf(1, 50).first, 44);
  // The file name stays the same, so the name alone cannot decide whether kept fonts are still
  // valid. The first row moves from 50 - 6 = 44 to 50 - 12 = 38.
  Write("lib.fon", FixtureLibrary({Tall(12)}));
  EXPECT_EQ(RowsOf(1, 50).first, 38);
  // Another library that comes first in the folder's listing is taken instead.
  Write("a.fon", FixtureLibrary({Tall(9)}));
  EXPECT_EQ(RowsOf(1, 50).first, 41);
}

TEST_F(Pfnts, ToolboxCallsBetweenTextsDoNotChangeWhatPfntsDraws) {
  Write("lib.fon", FixtureLibrary({Tall(6), Tall(10)}));
  EXPECT_EQ(RowsOf(2, 50).first, 40);
  fontb::SetFontCapacity(2, 2);  // someone else empties the tables
  EXPECT_EQ(RowsOf(2, 50).first, 40);
  // This leaves only the 6-pixel font loaded. If PFNTS trusted the table, font 2 would wrap to it
  // and start at row 44 instead of 40.
  fontb::LoadFontsBySpec("N1");
  EXPECT_EQ(RowsOf(2, 50).first, 40);
}

struct Unusable {
  const char* name;
  std::vector<uint8_t> bytes;
};

TEST_F(Pfnts, AFolderWithoutAUsableFontLibraryIsAnIllegalFunctionCall) {
  // The first case is a folder with no library at all.
  EXPECT_EQ(ErrorNumberOf([] { PFNTS(1, 20, 1, 15, "A"); }), platform::kIllegalFunctionCall);

  FixtureFontDesign vector = Tall(8);
  vector.type = 1;
  FixtureFontDesign version1 = Tall(8);
  version1.version = 0x0100;
  const std::string text = "FONTS=Helv, Tms Rmn, Courier and more fonts in this list\n";
  const Unusable libraries[] = {
      {"vector.fon", FixtureLibrary({vector, vector})},
      {"version1.fon", FixtureLibrary({version1})},  // a layout the toolbox does not read
      {"text.fon", std::vector<uint8_t>(text.begin(), text.end())},
      {"empty.fon", {}},
  };
  for (const auto& library : libraries) {
    // Each library gets a folder of its own; in a shared one, PFNTS could pick a file from an
    // earlier round.
    TempFolder own;
    platform::SetGameFolder(own.Path().string());
    WriteFileBytes(own.Path() / library.name, library.bytes);
    EXPECT_EQ(ErrorNumberOf([] { PFNTS(1, 20, 1, 15, "A"); }), platform::kIllegalFunctionCall)
        << library.name;
    // The call has to fail before it draws anything.
    EXPECT_EQ(CountLit(), 0);
  }
}

TEST_F(Pfnts, TheLibraryIsFoundWhateverTheLetterCaseOfItsName) {
  Write("Game.FoN", FixtureLibrary({Tall(8)}));
  PFNTS(10, 50, 1, 15, "x");
  EXPECT_EQ(LitBounds().y2, 49);
}

}  // namespace
