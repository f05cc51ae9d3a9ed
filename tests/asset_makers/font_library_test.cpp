// The game's own font library, as korvell-assets writes it: its fonts, that every text fits the
// place the game draws it in, and that FreeType reads the same fonts from it.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_WINFONTS_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asset_makers/font_maker.h"
#include "graphics/fontb.h"
#include "graphics/pfnts.h"
#include "platform/display.h"
#include "tests/support/font_fixtures.h"
#include "tests/support/game_screen.h"
#include "tests/support/program_runs.h"

namespace {

using namespace testing_support;
using fontb::toolbox;

class GameLibrary : public FontToolboxTest {
 protected:
  void SetUp() override {
    // gtest calls only the overriding SetUp, so the base's has to be called from here.
    FontToolboxTest::SetUp();
    MakeGameFolder(folder.Path());
  }
  fs::path Library() const { return folder.Path() / asset_makers::kFontLibraryName; }
};

// Takes off the spaces that pad a face name at its end; a text of nothing but spaces becomes
// empty.
std::string Trim(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

TEST_F(GameLibrary, TheToolWritesTheSameBytesEveryTimeWithTheLicenceBeside) {
  // The file is compared with a library built in this process, so bytes that changed from one
  // making to the next would fail here.
  EXPECT_EQ(ReadFileBytes(Library()), asset_makers::GameFontLibrary());
  const auto licence = ReadFileBytes(folder.Path() / asset_makers::kFontLicenceName);
  const std::string text(licence.begin(), licence.end());
  EXPECT_NE(text.find("Copyright 1984-1989, 1994 Adobe Systems Incorporated."), std::string::npos);
  EXPECT_NE(text.find("Permission to use, copy, modify, distribute and sell"), std::string::npos);
}

TEST_F(GameLibrary, HoldsEightProportionalFontsForTheWholeCharacterSet) {
  const auto fonts = asset_makers::GameFonts();
  // Both counts are asserted, not expected, because the loop below indexes the registry and the
  // list up to the eighth entry.
  ASSERT_EQ(fontb::AddFontsFromFile(asset_makers::kFontLibraryName), 8);
  ASSERT_EQ(fonts.size(), 8u);
  for (int16_t k = 1; k <= 8; ++k) {
    // Fonts are numbered from 1, the registry and the list from 0.
    const auto& entry = toolbox.FontRegistry[k - 1];
    fontb::FontDetails d;
    fontb::QueryRegisteredFont(k, d);
    SCOPED_TRACE("font " + std::to_string(k));
    EXPECT_EQ(Trim({d.faceName.data(), d.faceName.size()}), fonts[k - 1].faceName);
    // A Windows font header gives a width of 0 when the characters differ in width.
    EXPECT_EQ(d.pixelWidth, 0);
    EXPECT_LE(d.pixelHeight, fonts[k - 1].maxRows);
    // Bytes 95 to 97 of a Windows font header are its first, last and default characters. The
    // default is kept as a distance from the first: '_' is 95, so the byte is 95 - 32 = 63.
    EXPECT_EQ(entry.header[95], 32);
    EXPECT_EQ(entry.header[96], 255);
    EXPECT_EQ(entry.header[97], '_' - 32);
  }
}

// Where the game and the colour changer draw, and the box each text must stay in.
struct Place {
  // The font and the point are handed to PFNTS as they are; x1, y1, x2 and y2 are the first and
  // last columns and rows that may be lit, edges included.
  int font, x, y;
  const char* text;
  int x1, y1, x2, y2;
};

// The underscore rows of fonts 7 and 8 share the point and box of the words before them, so the
// words and the line under them must both fit.
const Place kPlaces[] = {
    {1, 265, 31, "$  1234.5", 265, 1, 319, 30},  // bankroll: "$ " and the amount's text
    {0, 265, 31, "$ -12345.5", 265, 1, 319, 30},
    {0, 50, 165, "Sound Effects..ON or Off..Right Mouse Yellow Lite", 50, 151, 319, 164},
    {0, 70, 180, "HELP...If you got this far esc to EXIT!!!", 70, 166, 319, 179},
    {1, 4, 180, "First select a color to change. Then select > color is reset to black.", 1, 151,
     300, 179},
    {1, 4, 200, "Mix your colors to your taste. Then Save Color or EXIT without change.", 1, 181,
     300, 199},
    {1, 3, 118, "GREEN", 1, 100, 44, 120},  // left of the minus buttons
    {1, 53, 86, "_", 46, 76, 64, 94},       // inside the minus button
    {1, 185, 92, "+", 179, 76, 197, 94},    // inside the plus button
    {2, 45, 107, "Won $ 21263.01", 42, 90, 124, 106},
    {2, 11, 23, "HELP", 6, 5, 48, 24},
    {2, 259, 23, "EXIT", 253, 5, 296, 24},
    {3, 57, 23, "Halvorn Color Change", 57, 1, 250, 28},
    {4, 30, 20, "JACKPOT TOTAL  $ 1234567.89", 30, 0, 319, 19},
    {4, 60, 40, "Your BET Per Card is  $ .25", 60, 21, 319, 39},
    {4, 162, 72, "The Korvell Lottery", 162, 41, 319, 79},
    {5, 24, 30, "Turn Card On; To PLAY!", 24, 1, 260, 29},
    {5, 24, 30, "BET Per Card is $  .75", 24, 1, 260, 29},
    {6, 4, 200, "Nothing Has Changed !", 1, 150, 300, 199},
    {6, 4, 200, "Saving Color Changes", 1, 150, 300, 199},
    {6, 14, 200, "Save Color or EXIT", 1, 150, 300, 199},
    {7, 13, 57, "Select Color", 5, 30, 69, 70},  // the bars start at x 70
    {7, 13, 57, "___________", 5, 30, 69, 70},
    {8, 220, 136, "Save Color", 204, 114, 296, 144},
    {8, 220, 136, "__________", 204, 114, 296, 144},
};

// gtest finds this by the type's namespace and names the failing case with it; without it the
// struct would be shown as raw bytes.
void PrintTo(const Place& p, std::ostream* os) {
  *os << "font " << p.font << " \"" << p.text << "\"";
}

class Fits : public GameLibrary, public ::testing::WithParamInterface<Place> {};

TEST_P(Fits, EveryTextStaysInsideItsPlace) {
  const Place& p = GetParam();
  // The box is measured from lit pixels, so this text must be the only thing on the screen.
  graphics::PFNTS(p.x, p.y, p.font, 15, p.text);
  const LitBox box = LitBounds();
  // With nothing lit there is no box to compare, so the test stops here with that reason.
  ASSERT_GE(box.x1, 0) << "nothing drawn";
  EXPECT_GE(box.x1, p.x1);
  EXPECT_GE(box.y1, p.y1);
  EXPECT_LE(box.x2, p.x2);
  EXPECT_LE(box.y2, p.y2);
}

INSTANTIATE_TEST_SUITE_P(Places, Fits, ::testing::ValuesIn(kPlaces));

TEST_F(GameLibrary, TheTightestTextsFitTheirRoomsInWidth) {
  // This test adds no fonts itself, so the call to PFNTS has to come before the first UseFont.
  graphics::PFNTS(0, 0, 1, 15, "");
  for (int k = 1; k <= 8; ++k) {
    fontb::UseFont(static_cast<int16_t>(k));
    for (const auto& fit : asset_makers::GameFonts()[k - 1].fits) {
      if (fit.text.empty()) continue;
      // A text may take exactly its room, but not a pixel more.
      EXPECT_LE(fontb::MeasureFontText(fit.text), fit.room) << "font " << k << ": " << fit.text;
    }
  }
}

// FreeType's reading of the library: the same fonts, and the same pixels for every character.
TEST_F(GameLibrary, FreeTypeFindsTheSameFontsAndGlyphs) {
  FT_Library ft = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&ft), 0);
  const std::string path = Library().string();
  FT_Face face = nullptr;
  // With a face index of -1 FreeType only recognises the file and tells how many faces it holds.
  // This face is no use for glyphs, so it is closed and each font is opened again below.
  ASSERT_EQ(FT_New_Face(ft, path.c_str(), -1, &face), 0);
  const long faces = face->num_faces;
  FT_Done_Face(face);
  ASSERT_EQ(faces, 8);

  graphics::PFNTS(0, 0, 1, 15, "");
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE("font " + std::to_string(k));
    // FreeType counts faces from 0, so font 1 is face 0.
    ASSERT_EQ(FT_New_Face(ft, path.c_str(), k - 1, &face), 0);
    fontb::UseFont(static_cast<int16_t>(k));
    fontb::FontDetails d;
    fontb::QueryCurrentFont(d);
    EXPECT_EQ(face->family_name, Trim({d.faceName.data(), d.faceName.size()}));
    FT_WinFNT_HeaderRec header;
    ASSERT_EQ(FT_Get_WinFNT_Header(face, &header), 0);
    EXPECT_EQ(header.pixel_height, d.pixelHeight);
    EXPECT_EQ(header.nominal_point_size, d.pointSize);
    // A bitmap font has fixed sizes, and one must be selected before a glyph is loaded;
    // FT_Load_Char then looks codes up in the charmap set here.
    ASSERT_EQ(FT_Select_Size(face, 0), 0);
    ASSERT_EQ(FT_Set_Charmap(face, face->charmaps[0]), 0);
    fontb::SetFontCharMapping(1);  // codes as they are, as FreeType has them
    int mismatches = 0;
    for (int code = 32; code <= 255; ++code) {
      // Rendering in monochrome gives one bit for each pixel, which the mask below relies on.
      ASSERT_EQ(FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_MONOCHROME), 0);
      const FT_Bitmap& b = face->glyph->bitmap;
      // Pixels left from the character before would be counted as mismatches.
      platform::ClearScreen();
      // Drawing from the origin makes column c and row r of FreeType's bitmap the same point on
      // the screen.
      float x = 0, y = 0;
      const int width = fontb::DrawFontText(x, y, std::string(1, static_cast<char>(code)));
      EXPECT_EQ(static_cast<int>(b.width), width) << code;
      EXPECT_EQ(static_cast<int>(b.rows), d.pixelHeight) << code;
      // Only points inside FreeType's bitmap are compared, which is why its width and height are
      // checked first.
      for (unsigned r = 0; r < b.rows; ++r) {
        for (unsigned c = 0; c < b.width; ++c) {
          // The leftmost pixel is the highest bit: column 10 is in byte 1 under the mask 0x80 >> 2
          // = 0x20. Rows are b.pitch bytes apart, which can be more than the width needs.
          const bool ft_set = b.buffer[r * b.pitch + c / 8] & (0x80 >> (c % 8));
          if (ft_set != (platform::PixelAt(static_cast<int>(c), static_cast<int>(r)) != 0)) {
            ++mismatches;
          }
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(ft);
}

// The real game, run headless on a folder the tool made: its message line and bankroll show the
// pixels that PFNTS draws here with the same library.
TEST_F(GameLibrary, TheGameShowsItsTextsInTheLibrarysFonts) {
  TempFolder shots;
  // The s key brings up the message that is drawn again below for comparison.
  const auto r = RunGame(folder.Path(), "key s\npass\nscreenshot main.png\n", shots.Path());
  ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  const Image shot = ReadPng(shots.Path() / "main.png");
  // The screenshot holds colours and the screen here holds attributes, so the colours stored in
  // the same game folder translate between them.
  const Palette palette = PaletteOf(folder.Path() / "jackpot.odf");

  platform::ClearScreen();
  graphics::PFNTS(24, 30, 5, 71, "Sound is OFF !");
  int wrong = 0;
  for (int y = 1; y <= 29; ++y) {
    for (int x = 24; x <= 260; ++x) {
      // Unlit pixels are compared too, so remains of another message in the box would also fail.
      if (!(shot.At(x, y) == palette[platform::PixelAt(x, y)])) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "message line";
  // Two blank boxes would match as well; this makes sure that the text was really drawn.
  EXPECT_GT(CountLit(), 100);

  // The message has to go first, or its pixels would be taken for the bankroll's below.
  platform::ClearScreen();
  graphics::PFNTS(265, 31, 0, 71, "$  500");  // "$ " and the text form of 500
  int bankroll = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      // Only the text's own pixels are compared here, whatever the game shows around them.
      if (platform::PixelAt(x, y) == 0) continue;
      ++bankroll;
      EXPECT_EQ(shot.At(x, y), palette[71]) << "bankroll pixel " << x << "," << y;
    }
  }
  // Without this count the test would pass with no pixel compared.
  EXPECT_GT(bankroll, 20);
}

TEST_F(GameLibrary, TheToolDrawsAContactSheetOfEveryFont) {
  TempFolder out;
  const auto sheet = out.Path() / "sheet.png";
  const auto r = RunCommand(
      {KORVELL_ASSETS_PATH, "--contact-sheet", sheet.string(), (out.Path() / "game").string()});
  ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  const Image image = ReadPng(sheet);
  // The sheet must be wider than 960 pixels and, with eight fonts, taller than 800.
  EXPECT_GT(image.width, 3 * 320);
  EXPECT_GT(image.height, 8 * 100);
  // The option without its file name is a wrong command line, told by status 2.
  EXPECT_EQ(RunCommand({KORVELL_ASSETS_PATH, "--contact-sheet"}).exitStatus, 2);
}

}  // namespace
