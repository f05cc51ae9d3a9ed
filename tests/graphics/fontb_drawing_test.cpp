// The font toolbox's drawing: current font, colour, direction, character mapping, logical window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/fontb.h"
#include "platform/display.h"
#include "tests/support/font_fixtures.h"

namespace {

using namespace testing_support;
using fontb::toolbox;

// The range 32 to 255 gives the mapped high codes glyphs of their own, and '_' as default
// character makes a fallback easy to tell from them.
FixtureFontDesign Latin(uint16_t height) {
  FixtureFontDesign design;
  design.face = "Latin";
  design.pixelHeight = height;
  design.firstChar = 32;
  design.lastChar = 255;
  design.defaultChar = '_';
  return design;
}

// How far the screen position moves for one column along the text (sx, sy) and for one row down
// the glyph (rx, ry).
struct Steps {
  int sx, sy, rx, ry;
};
// Indexed by font direction. Direction 1 writes up the screen, with the rows of a glyph running to
// the right.
constexpr Steps kSteps[4] = {{1, 0, 0, 1}, {0, -1, 1, 0}, {-1, 0, 0, -1}, {0, 1, -1, 0}};

class Drawing : public FontToolboxTest {
 protected:
  // Takes the three steps in the order the toolbox needs: the library on disk, its fonts
  // registered, then the requested ones loaded. The default request suits tests with a single
  // font.
  void Load(const std::vector<FixtureFontDesign>& fonts, const std::string& requests = "N1") {
    Write("lib.fon", FixtureLibrary(fonts));
    ASSERT_GT(fontb::AddFontsFromFile("lib.fon"), 0);
    ASSERT_GT(fontb::LoadFontsBySpec(requests), 0);
    ASSERT_EQ(toolbox.LastFontError, 0);
  }
  // Draws one text in a fresh screen and returns its width.
  int Draw(float x, float y, const std::string& text) {
    // Clearing first matters because ExpectGlyphs compares the whole screen. The pen is a copy
    // here, so tests that check its movement call DrawFontText themselves.
    platform::ClearScreen();
    return fontb::DrawFontText(x, y, text);
  }
  // The screen must show exactly the glyphs of the text from (x, y) in a direction's steps.
  void ExpectGlyphs(const FixtureFontDesign& design, const std::vector<int>& codes, int x, int y,
                    int sx, int sy, int rx, int ry, uint8_t colour) {
    // Starts as a blank screen, so a pixel drawn outside the glyphs counts as wrong just like one
    // missing inside them.
    std::vector<uint8_t> expected(platform::kScreenWidth * platform::kScreenHeight, 0);
    for (int code : codes) {
      const int w = FixtureGlyphWidth(design, code);
      for (int r = 0; r < design.pixelHeight; ++r) {
        for (int j = 0; j < w; ++j) {
          // In direction 1 from (160, 100), column 2 of row 3 lands on (160 + 3, 100 - 2) = (163,
          // 98).
          const int px = x + j * sx + r * rx, py = y + j * sy + r * ry;
          // Skipped before the index is formed: a px of -1 would otherwise mark the last pixel of
          // the row above.
          if (px < 0 || py < 0 || px >= platform::kScreenWidth || py >= platform::kScreenHeight) {
            continue;
          }
          if (FixtureGlyphPixel(code, j, r)) expected[py * platform::kScreenWidth + px] = colour;
        }
      }
      // The pen moves by the glyph's own width along the text and never across it, so the codes
      // must be listed in drawing order.
      x += w * sx;
      y += w * sy;
    }
    // Differences are counted and reported once; an expectation per pixel could fail 64,000 times.
    int wrong = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (platform::display::state.pixels[i] != expected[i]) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
};

TEST_F(Drawing, TheNextGlyphStartsWhereTheLastEndsAndThePenComesBackMoved) {
  const auto design = Latin(9);
  Load({design});
  fontb::SetFontColour(12);
  float x = 40, y = 50;
  const int wA = FixtureGlyphWidth(design, 'A'), wB = FixtureGlyphWidth(design, 'B');
  platform::ClearScreen();
  // x and y go in by reference and come back as the start of whatever text would follow.
  EXPECT_EQ(fontb::DrawFontText(x, y, "AB"), wA + wB);
  EXPECT_FLOAT_EQ(x, 40.0f + wA + wB);
  EXPECT_FLOAT_EQ(y, 50.0f);
  ExpectGlyphs(design, {'A', 'B'}, 40, 50, 1, 0, 0, 1, 12);
  EXPECT_EQ(fontb::MeasureFontText("AB"), wA + wB);
  EXPECT_EQ(toolbox.LastFontError, 0);
}

// Carries its own steps instead of using kSteps, because the cases include directions outside 0 to
// 3.
struct DirectionCase {
  int16_t direction;
  int sx, sy, rx, ry;
};

void PrintTo(const DirectionCase& c, std::ostream* os) {
  *os << "direction " << c.direction;
}

class Directions : public Drawing, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(Directions, TurnEveryGlyphAroundTheStartPoint) {
  const auto design = Latin(7);
  Load({design});
  const auto c = GetParam();
  fontb::SetFontDirection(c.direction);
  fontb::SetFontColour(9);
  float x = 160, y = 100;
  platform::ClearScreen();
  const int width = fontb::DrawFontText(x, y, "Korvell");
  ExpectGlyphs(design, {'K', 'o', 'r', 'v', 'e', 'l', 'l'}, 160, 100, c.sx, c.sy, c.rx, c.ry, 9);
  // The pen follows the text's direction: direction 1 leaves x at 160 and takes the width from y.
  EXPECT_FLOAT_EQ(x, 160.0f + width * c.sx);
  EXPECT_FLOAT_EQ(y, 100.0f + width * c.sy);
}

// Directions 4 and -1 are expected to act as 0. For -1 this shows that the number is not wrapped,
// which would give 3.
INSTANTIATE_TEST_SUITE_P(
    Table, Directions,
    ::testing::Values(DirectionCase{0, 1, 0, 0, 1}, DirectionCase{1, 0, -1, 1, 0},
                      DirectionCase{2, -1, 0, 0, -1}, DirectionCase{3, 0, 1, -1, 0},
                      DirectionCase{4, 1, 0, 0, 1}, DirectionCase{-1, 1, 0, 0, 1}));

// Compares the toolbox with itself, so it holds without the fixture's idea of how a glyph looks.
TEST_F(Drawing, DirectionTwoIsDirectionZeroTurnedHalfWayAroundTheStart) {
  Load({Latin(8)});
  fontb::SetFontColour(5);
  Draw(100, 60, "Lottery");
  // Copied because the next Draw clears the screen.
  std::vector<uint8_t> upright(platform::display::state.pixels.begin(),
                               platform::display::state.pixels.end());
  fontb::SetFontDirection(2);
  Draw(200, 120, "Lottery");
  int wrong = 0;
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      // The starts add up to (300, 180), so the second start, (200, 120), is looked up at the
      // first, (100, 60).
      const int tx = 300 - x, ty = 180 - y;  // (x, y) turned around the midpoint of the starts
      // A pixel whose partner lies off the screen must be blank.
      const uint8_t turned =
          tx >= 0 && ty >= 0 && tx < platform::kScreenWidth && ty < platform::kScreenHeight
              ? upright[ty * platform::kScreenWidth + tx]
              : 0;
      if (platform::PixelAt(x, y) != turned) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  // Two blank screens would match as well; this makes sure that text was drawn.
  EXPECT_GT(CountLit(), 20);
}

TEST_F(Drawing, HighCodesAreMappedToTheFontsOwnCharactersUnlessTheMappingIsOff) {
  const auto design = Latin(8);
  Load({design});
  fontb::SetFontColour(7);
  // Code 0xDF is expected as '_' while 0xE1 is expected as 0xDF: a code is mapped once, and the
  // result is not mapped again.
  struct {
    unsigned char code;
    int drawnAs;
  } table[] = {{0x80, 0xC7}, {0x81, 0xFC}, {0x9E, 'p'},  {0x9F, 'f'}, {0xA9, '_'},  {0xB3, 0xA6},
               {0xB0, '_'},  {0xDF, '_'},  {0xE1, 0xDF}, {0xFC, 'n'}, {0xFD, 0xB2}, {0xFF, '_'}};
  for (const auto& row : table) {
    Draw(10, 10, std::string(1, static_cast<char>(row.code)));
    ExpectGlyphs(design, {row.drawnAs}, 10, 10, 1, 0, 0, 1, 7);
  }
  // A value of 1 turns the mapping off, so both codes are drawn as they are; 0 turns it on again.
  fontb::SetFontCharMapping(1);
  Draw(10, 10, "\x80\xB0");
  ExpectGlyphs(design, {0x80, 0xB0}, 10, 10, 1, 0, 0, 1, 7);
  fontb::SetFontCharMapping(0);
  Draw(10, 10, "\x80");
  ExpectGlyphs(design, {0xC7}, 10, 10, 1, 0, 0, 1, 7);
}

TEST_F(Drawing, CodesOutsideTheFontAreItsDefaultCharacter) {
  FixtureFontDesign design = Latin(8);
  design.firstChar = 40;
  design.lastChar = 90;
  design.defaultChar = 'Q';
  Load({design});
  fontb::SetFontColour(3);
  // Of the range 40 to 90, 5 lies below and 'z' (122) above, as does 0xF0; each is drawn as 'Q'
  // and takes the width of 'Q'.
  const int width = Draw(20, 30, std::string("A") + "\x05" + "z" + "\xF0");
  ExpectGlyphs(design, {'A', 'Q', 'Q', 'Q'}, 20, 30, 1, 0, 0, 1, 3);
  EXPECT_EQ(width, FixtureGlyphWidth(design, 'A') + 3 * FixtureGlyphWidth(design, 'Q'));
}

TEST_F(Drawing, ColoursAreTheAbsoluteValueAndFifteenWhenNeverSet) {
  const auto design = Latin(8);
  Load({design});
  // Drawn before any SetFontColour in this test, so it shows the colour of a toolbox where none
  // was set.
  Draw(5, 5, "H");
  ExpectGlyphs(design, {'H'}, 5, 5, 1, 0, 0, 1, 15);
  fontb::SetFontColour(-71);
  EXPECT_EQ(toolbox.FontColour, 71);
  Draw(5, 5, "H");
  ExpectGlyphs(design, {'H'}, 5, 5, 1, 0, 0, 1, 71);
}

TEST_F(Drawing, AColourTheDisplayRefusesDrawsNothingAndIsRecorded) {
  Load({Latin(8)});
  fontb::SetFontColour(300);
  float x = 5, y = 5;
  platform::ClearScreen();
  // The colour is refused when drawing, not when set. The error is recorded instead of raised, and
  // the width still covers both letters.
  const int width = fontb::DrawFontText(x, y, "HH");
  EXPECT_EQ(CountLit(), 0);
  EXPECT_EQ(toolbox.LastFontError, 5) << "the display's Illegal function call";
  EXPECT_EQ(width, 2 * FixtureGlyphWidth(Latin(8), 'H'));
}

TEST_F(Drawing, OnlySetBitsAreDrawnAndTheRestOfTheScreenStays) {
  const auto design = Latin(8);
  Load({design});
  // A screen filled with 44 shows up a glyph that paints its background. Draw is not used below
  // because it would clear this.
  platform::DrawLine(0, 0, 319, 199, 44, platform::LineKind::FilledBox);
  fontb::SetFontColour(2);
  float x = 30, y = 30;
  fontb::DrawFontText(x, y, "M");
  for (int r = 0; r < 8; ++r) {
    for (int j = 0; j < FixtureGlyphWidth(design, 'M'); ++j) {
      EXPECT_EQ(platform::PixelAt(30 + j, 30 + r), FixtureGlyphPixel('M', j, r) ? 2 : 44);
    }
  }
}

TEST_F(Drawing, UseFontWrapsAroundTheLoadedFonts) {
  std::vector<FixtureFontDesign> ten;
  // Font k is 5 + k pixels high, so the height alone tells which font was chosen.
  for (uint16_t k = 1; k <= 10; ++k) ten.push_back(Latin(static_cast<uint16_t>(5 + k)));
  Load(ten, "N1/N2/N3/N4/N5/N6/N7/N8/N9/N10");
  // Above the count the number wraps: 25 of ten fonts is (25 - 1) % 10 + 1 = 5. Zero and negative
  // numbers do not wrap but give font 1, down to the smallest int16_t.
  struct {
    int16_t asked, chosen;
  } table[] = {{1, 1}, {10, 10}, {11, 1}, {12, 2}, {25, 5}, {0, 1}, {-3, 1}, {-32768, 1}};
  for (const auto& row : table) {
    fontb::UseFont(row.asked);
    EXPECT_EQ(toolbox.LastFontError, 0);
    fontb::FontDetails d;
    fontb::QueryCurrentFont(d);
    EXPECT_EQ(d.fontNumber, row.chosen) << row.asked;
    EXPECT_EQ(d.pixelHeight, 5 + row.chosen) << row.asked;
  }
}

TEST_F(Drawing, WithoutLoadedFontsTheDrawingOperationsAreEight) {
  fontb::UseFont(1);
  EXPECT_EQ(toolbox.LastFontError, fontb::kNoFonts);
  float x = 1, y = 1;
  // Without a font, drawing returns 0 but measuring returns -1; the two results must not be
  // treated alike.
  EXPECT_EQ(fontb::DrawFontText(x, y, "A"), 0);
  EXPECT_EQ(toolbox.LastFontError, fontb::kNoFonts);
  EXPECT_EQ(fontb::MeasureFontText("A"), -1);
  EXPECT_EQ(toolbox.LastFontError, fontb::kNoFonts);
  fontb::FontDetails d;
  fontb::QueryCurrentFont(d);
  EXPECT_EQ(toolbox.LastFontError, fontb::kNoFonts);
  EXPECT_EQ(CountLit(), 0);
}

TEST_F(Drawing, ATextModeDrawsNothing) {
  Load({Latin(8)});
  // Set directly in the display's state, so the fonts stay loaded and the mode alone is the reason
  // nothing is drawn.
  platform::display::state.mode = platform::kTextModeNumber;
  float x = 1, y = 1;
  EXPECT_EQ(fontb::DrawFontText(x, y, "ABC"), 0);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(CountLit(), 0);
}

TEST_F(Drawing, PositionsAreRoundedToWholePixelsHalvesToEven) {
  const auto design = Latin(8);
  Load({design});
  fontb::SetFontColour(1);
  // 10.5 and 11.5 are needed together: rounding halves up would give 11 and 12, cutting off the
  // fraction 10 and 11, and halves to even gives 10 and 12.
  Draw(10.5f, 20.5f, "T");  // 10 and 20
  ExpectGlyphs(design, {'T'}, 10, 20, 1, 0, 0, 1, 1);
  Draw(11.5f, 21.6f, "T");  // 12 and 22
  ExpectGlyphs(design, {'T'}, 12, 22, 1, 0, 0, 1, 1);
}

TEST_F(Drawing, ALogicalWindowMapsItsCornersOntoTheScreensCorners) {
  const auto design = Latin(8);
  Load({design});
  fontb::SetFontColour(6);
  // The screen kind: y grows downwards, (0, 0)–(3190, 1990) stretched onto (0, 0)–(319, 199).
  fontb::SetFontWindow(0, 0, 3190, 1990, true);
  // Ten window units make one pixel, so (1000, 500) is pixel (100, 50).
  float x = 1000, y = 500;
  platform::ClearScreen();
  const int width = fontb::DrawFontText(x, y, "W");
  ExpectGlyphs(design, {'W'}, 100, 50, 1, 0, 0, 1, 6);
  // The glyph keeps its pixel size, but the pen comes back in window units: ten for each pixel of
  // width.
  EXPECT_FLOAT_EQ(x, 1000.0f + 10.0f * width);
  EXPECT_FLOAT_EQ(y, 500.0f);
  // The other kind: y grows upwards from the bottom line.
  fontb::SetFontWindow(0, 0, 319, 199, false);
  x = 0;
  // With y growing upwards, 199 is the top line, so the glyph starts at pixel row 0.
  y = 199;
  platform::ClearScreen();
  fontb::DrawFontText(x, y, "W");
  ExpectGlyphs(design, {'W'}, 0, 0, 1, 0, 0, 1, 6);
  // A window with no area is none: positions are pixels.
  fontb::SetFontWindow(5, 5, 5, 100, true);
  x = 30;
  y = 40;
  platform::ClearScreen();
  fontb::DrawFontText(x, y, "W");
  ExpectGlyphs(design, {'W'}, 30, 40, 1, 0, 0, 1, 6);
}

TEST_F(Drawing, QueryCurrentFontTellsTheHeaderOfTheFontInUse) {
  FixtureFontDesign fixed = Latin(11);
  fixed.pixelWidth = 7;
  fixed.points = 9;
  fixed.face = "Fixed Face";
  // The font asked about is the second, so an answer taken from the first would show in the
  // height, 8 instead of 11.
  Load({Latin(8), fixed}, "N1/N2");
  fontb::UseFont(2);
  fontb::FontDetails d;
  fontb::QueryCurrentFont(d);
  EXPECT_EQ(d.fontNumber, 2);
  EXPECT_EQ(d.pixelHeight, 11);
  EXPECT_EQ(d.pixelWidth, 7);
  EXPECT_EQ(d.pointSize, 9);
  EXPECT_EQ(d.ascent, 9);
  EXPECT_EQ(d.maximumWidth, 7);
  // Both names are compared over the length of the expected text; what follows it in the array is
  // left open.
  EXPECT_EQ(std::string(d.faceName.data(), 10), "Fixed Face");
  EXPECT_EQ(std::string(d.fileName.data(), 7), "lib.fon");
}

TEST_F(Drawing, AMemoryFontDrawsFromItsImage) {
  const auto design = Latin(6);
  // A bare font resource without the library around it. It is registered from memory but has to be
  // loaded like a font from a file before it can be drawn.
  const auto image = FixtureResource(design);
  ASSERT_EQ(fontb::AddFontFromMemory(image), 1);
  ASSERT_EQ(fontb::LoadFontsBySpec("R"), 1);
  fontb::SetFontColour(8);
  Draw(50, 60, "Mem");
  ExpectGlyphs(design, {'M', 'e', 'm'}, 50, 60, 1, 0, 0, 1, 8);
}

TEST_F(Drawing, GlyphsPartlyOffTheScreenAreClipped) {
  const auto design = Latin(8);
  Load({design});
  fontb::SetFontColour(4);
  // Two columns lie off the left edge, and of the eight rows from 195 on, five are visible. The
  // second text lies wholly outside and must leave no pixel.
  Draw(-2, 195, "WW");
  ExpectGlyphs(design, {'W', 'W'}, -2, 195, 1, 0, 0, 1, 4);
  Draw(-10000, -10000, "WW");
  EXPECT_EQ(CountLit(), 0);
}

// Glyphs wider than one 8-column strip, in both layouts, in every direction, straddling each
// edge of the screen: every pixel on the screen as the design has it, none beyond.
struct WideCase {
  uint16_t version;
  // Indexes kSteps, so it must stay within 0 to 3.
  int16_t direction;
  char edge;  // 'l', 'r', 't' or 'b'
};

void PrintTo(const WideCase& c, std::ostream* os) {
  *os << "version " << std::hex << c.version << std::dec << " direction " << c.direction << " edge "
      << c.edge;
}

class WideGlyphs : public Drawing, public ::testing::WithParamInterface<WideCase> {};

TEST_P(WideGlyphs, DrawWholeInsideTheScreenAndClippedAtItsEdges) {
  const WideCase c = GetParam();
  FixtureFontDesign design = Latin(11);
  design.pixelWidth = 19;  // three strips, the last one partly used
  design.version = c.version;
  Load({design});
  fontb::SetFontDirection(c.direction);
  fontb::SetFontColour(6);
  const Steps s = kSteps[c.direction];
  // The box of the two glyphs around the pen, then the pen so that the box's middle lies on the
  // edge: half of the text is on the screen, half off it.
  const int along = 2 * 19 - 1, across = design.pixelHeight - 1;
  // The corner opposite the pen, relative to it: (37, 10) in direction 0 and (10, -37) in
  // direction 1.
  const int ex = along * s.sx + across * s.rx, ey = along * s.sy + across * s.ry;
  // One end of the box is always the pen, at 0, and the other may be negative; min and max put
  // them in order. Direction 1 gives midX 5 and midY -18.
  const int midX = (std::min(0, ex) + std::max(0, ex)) / 2;
  const int midY = (std::min(0, ey) + std::max(0, ey)) / 2;
  // Centred on the screen first; the edge then replaces one coordinate. For 'l' in direction 0,
  // midX is 18 and x becomes -18, which puts 18 of the 38 columns off the screen.
  int x = 160 - midX, y = 100 - midY;
  if (c.edge == 'l') x = 0 - midX;
  if (c.edge == 'r') x = platform::kScreenWidth - midX;
  if (c.edge == 't') y = 0 - midY;
  if (c.edge == 'b') y = platform::kScreenHeight - midY;
  // Clipping does not shorten the returned width.
  EXPECT_EQ(Draw(static_cast<float>(x), static_cast<float>(y), "WM"), 2 * 19);
  ExpectGlyphs(design, {'W', 'M'}, x, y, s.sx, s.sy, s.rx, s.ry, 6);
  // Taken before the next Draw clears the screen. The same text drawn in the middle then gives the
  // full count to compare with.
  const int lit = CountLit();
  Draw(160 - midX, 100 - midY, "WM");
  EXPECT_GT(lit, 0);
  EXPECT_LT(lit, CountLit()) << "part of the text must lie off the screen";
}

std::vector<WideCase> WideCases() {
  std::vector<WideCase> cases;
  // Two versions, four directions and four edges make 32 cases.
  for (uint16_t version : {uint16_t{0x0200}, uint16_t{0x0300}}) {
    for (int16_t direction = 0; direction < 4; ++direction) {
      for (char edge : {'l', 'r', 't', 'b'}) cases.push_back({version, direction, edge});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, WideGlyphs, ::testing::ValuesIn(WideCases()),
                         [](const ::testing::TestParamInfo<WideCase>& param) {
                           // The shift leaves the major version: 0x0300 gives 3, for a name such
                           // as "Version3Direction1Edget".
                           return "Version" + std::to_string(param.param.version >> 8) +
                                  "Direction" + std::to_string(param.param.direction) + "Edge" +
                                  std::string(1, param.param.edge);
                         });

// The 3.00 layout's 32-bit bitmap offsets: a font whose glyphs lie beyond 64 KiB of its resource.
TEST_F(Drawing, AVersionThreeFontReachesBitmapsBeyondSixtyFourKilobytes) {
  FixtureFontDesign design = Latin(200);
  // Characters 32 to 126 are 95 glyphs, 95,000 bytes of bitmaps at 1000 each, which is more than a
  // 16-bit offset can span. Fewer characters or smaller glyphs could bring them back within
  // 65,536.
  design.lastChar = 126;
  design.pixelWidth = 40;  // five strips of 200 rows: 1000 bytes a glyph
  design.version = 0x0300;
  Load({design});
  fontb::SetFontColour(3);
  // These codes are below 0x80, so the mapping of high codes plays no part.
  for (int code : {'!', 'z', '~'}) {
    SCOPED_TRACE(code);
    // The glyph is as high as the screen, so it has to start at row 0 to be seen whole.
    Draw(100, 0, std::string(1, static_cast<char>(code)));
    ExpectGlyphs(design, {code}, 100, 0, 1, 0, 0, 1, 3);
  }
}

}  // namespace
