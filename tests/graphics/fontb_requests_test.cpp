// The request language of LoadFontsBySpec, the choice of fonts, and loading their data.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "graphics/fontb.h"
#include "platform/display.h"
#include "tests/support/font_fixtures.h"

namespace {

using namespace testing_support;
using fontb::toolbox;

FixtureFontDesign Font(const std::string& face, uint16_t points, uint16_t height,
                       bool fixed = false, uint16_t verticalResolution = 72) {
  FixtureFontDesign design;
  design.face = face;
  design.points = points;
  design.pixelHeight = height;
  design.pixelWidth = fixed ? 6 : 0;
  design.verticalResolution = verticalResolution;
  return design;
}

// Registry fonts 1–4 of the table below.
const std::vector<FixtureFontDesign> kFonts = {
    Font("Beta", 10, 13),              // 1: 10 pt at 96 × 72, proportional
    Font("Alpha", 8, 10),              // 2: 8 pt at 96 × 72, proportional
    Font("Gamma", 8, 16, true),        // 3: 8 pt at 96 × 72, fixed pitch
    Font("Delta", 12, 20, false, 48),  // 4: 12 pt at 96 × 48
};

struct RequestCase {
  std::string text;
  int registered;  // how many of kFonts are in the library
  std::vector<int16_t> order;
  int16_t error;
};

const RequestCase kCases[] = {
    {"N1/N2/N3", 4, {1, 2, 3}, 0},
    // N3 is out of range and asks for nothing else: the first font fits.
    {"N1/N2/N3", 2, {1, 2, 1}, 0},
    // No 99-point font: font 1 and error 3; a number in range needs no search.
    {"N1/S99/N2", 4, {1, 1, 2}, 3},
    {"N2/N2", 4, {2, 2}, 0},
    // On a 320-pixel-wide screen, 12 points are 8 at 96 × 72.
    {"S12 P", 4, {2}, 0},
    {"S12", 4, {2}, 0},
    {"s12 f", 4, {3}, 0},
    {"S15", 4, {1}, 0},
    {"S14", 4, {1}, 0},  // 14 becomes 10, not 9
    {"S11 B", 4, {2}, 0},
    {"S11 B F", 4, {3}, 0},
    {"S11", 4, {1}, 3},
    {"H16", 4, {3}, 0},
    {"H11 B", 4, {2}, 0},
    {"H11", 4, {1}, 3},
    {"F", 4, {3}, 0},
    {"P", 4, {1}, 0},
    {"R", 4, {1}, 3},  // no font is in memory
    {"TAlpha", 4, {2}, 0},
    {"TDelta", 4, {4}, 0},
    {"Talpha", 4, {1}, 3},            // the name keeps its letter case
    {"TAlpha S12", 4, {1}, 3},        // the name runs to the end of the text
    {"T", 4, {1}, 2},                 // an empty name
    {"S12 M2", 4, {4}, 0},            // 640 × 200: 12 points at 96 × 48
    {"S12 M2/S12 M4", 4, {4, 4}, 0},  // 640 × 400 keeps the previous request's resolution
    {"S12 M4", 4, {1}, 3},
    {"S12 M13", 4, {2}, 0},
    {"S12 M0", 4, {1}, 2},  // a mode without graphics
    {"X", 4, {1}, 2},
    {"X/N3", 4, {1}, 2},  // the character after the X goes with it: one request
    {"N3/X /N2", 4, {3, 1, 2}, 2},
    {"Z /N5", 4, {1, 1}, 3},  // after an error, an out-of-range number finds no font
    {"N", 4, {1}, 2},
    {"N+", 4, {1}, 2},
    {"N2+1", 4, {1}, 2},
    {"N++2", 4, {1}, 2},
    // A number ends at its first character that is no digit: a second sign ends a number with
    // no digit and is read as an item of its own, which takes the "/" after it along.
    {"N+-/N3", 4, {1}, 2},
    {"S+-/N2", 4, {1}, 2},
    {"N--/N3", 4, {1}, 2},
    {"N1-/N3", 4, {1}, 2},  // a sign after a digit likewise
    {"N99999", 4, {1}, 2},
    {"N -2", 4, {1}, 0},
    {"N 3", 4, {3}, 0},
    {"n3", 4, {3}, 0},
    {"N+3", 4, {3}, 0},
    {"/", 4, {1}, 0},
    {"N2//N3", 4, {2, 1, 3}, 0},
    {"N2/N2/N2/N2/N2/N2/N2/N2/N2/N2/N3/N4", 4, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 0},
};

void PrintTo(const RequestCase& c, std::ostream* os) {
  *os << '"' << c.text << "\" with " << c.registered << " fonts";
}

class Requests : public FontToolboxTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(Requests, ChooseTheirFontsAndLoadThem) {
  const RequestCase& c = GetParam();
  Write("lib.fon", FixtureLibrary(std::vector<FixtureFontDesign>(kFonts.begin(),
                                                                 kFonts.begin() + c.registered)));
  ASSERT_EQ(fontb::AddFontsFromFile("lib.fon"), c.registered);
  const int16_t loaded = fontb::LoadFontsBySpec(c.text);
  EXPECT_EQ(toolbox.LastFontError, c.error);
  ASSERT_EQ(loaded, static_cast<int16_t>(c.order.size()));
  EXPECT_EQ(toolbox.LoadedCount, loaded);
  for (std::size_t i = 0; i < c.order.size(); ++i) {
    EXPECT_EQ(toolbox.LoadOrder[i], c.order[i]) << "request " << i + 1;
    EXPECT_EQ(toolbox.LoadedFonts[i].header, toolbox.FontRegistry[c.order[i] - 1].header);
  }
  if (c.error == 0) {
    EXPECT_EQ(toolbox.CurrentFont, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Requests, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RequestCase>& param) {
                           return "Case" + std::to_string(param.index);
                         });

class Loading : public FontToolboxTest {
 protected:
  void SetUp() override {
    FontToolboxTest::SetUp();
    Write("lib.fon", FixtureLibrary(kFonts));
    ASSERT_EQ(fontb::AddFontsFromFile("lib.fon"), 4);
  }
  static std::size_t Blocks(const fontb::FontEntry& e) {
    const uint32_t size = e.header[2] | e.header[3] << 8 | e.header[4] << 16 | e.header[5] << 24;
    return (size - 118 + 99) / 100;
  }
};

TEST_F(Loading, EachFontsDataTakesWholeBlocksOneAfterTheOther) {
  ASSERT_EQ(fontb::LoadFontsBySpec("N3/N1"), 2);
  const auto& first = toolbox.LoadedFonts[0];
  const auto& second = toolbox.LoadedFonts[1];
  EXPECT_EQ(first.dataStart, 1);
  EXPECT_EQ(second.dataStart, 1 + Blocks(first));
  EXPECT_EQ(toolbox.NextFreeBlock, 1 + Blocks(first) + Blocks(second));
  EXPECT_EQ(toolbox.FontDataStore.size(), 100 * (Blocks(first) + Blocks(second)));
  // The store holds each resource from its character table on.
  const auto library = FixtureLibrary(kFonts);
  const std::size_t resource = ResourceStart(library, 2);
  EXPECT_TRUE(std::equal(toolbox.FontDataStore.begin(), toolbox.FontDataStore.begin() + 40,
                         library.begin() + static_cast<std::ptrdiff_t>(resource + 118)));
}

TEST_F(Loading, TheSameFontTwiceIsLoadedOnceAndShared) {
  ASSERT_EQ(fontb::LoadFontsBySpec("N2/N2"), 2);
  EXPECT_EQ(toolbox.LoadedFonts[0].dataStart, toolbox.LoadedFonts[1].dataStart);
  EXPECT_EQ(toolbox.FontDataStore.size(), 100 * Blocks(toolbox.LoadedFonts[0]));
}

TEST_F(Loading, AnEmptyTextLoadsNothingAndHasNoFontToMakeCurrent) {
  EXPECT_EQ(fontb::LoadFontsBySpec(""), 0);
  EXPECT_EQ(toolbox.LastFontError, fontb::kNoFonts);
  EXPECT_EQ(toolbox.LoadedCount, 0);
}

TEST_F(Loading, AFullLoadedTableRefusesTheNextLoadUntilTheCapacityIsSetAgain) {
  fontb::SetFontCapacity(10, 3);
  fontb::AddFontsFromFile("lib.fon");
  EXPECT_EQ(fontb::LoadFontsBySpec("N1/N2"), 2);
  EXPECT_EQ(fontb::LoadFontsBySpec("N3/N4/N1"), 3) << "a load replaces the loaded fonts";
  EXPECT_EQ(fontb::LoadFontsBySpec("N1"), 0);
  EXPECT_EQ(toolbox.LastFontError, fontb::kTableFull);
  fontb::SetFontCapacity(10, 3);
  fontb::AddFontsFromFile("lib.fon");
  EXPECT_EQ(fontb::LoadFontsBySpec("N1"), 1);
}

TEST_F(Loading, WithNoRegisteredFontThereIsNothingToLoad) {
  fontb::SetFontCapacity(10, 10);
  EXPECT_EQ(fontb::LoadFontsBySpec("N1"), 0);
  EXPECT_EQ(toolbox.LastFontError, fontb::kNoFonts);
}

TEST_F(Loading, ASizeRequestInATextModeIsFaulty) {
  platform::display::state.mode = platform::kTextModeNumber;
  EXPECT_EQ(fontb::LoadFontsBySpec("S12 P"), 1);
  EXPECT_EQ(toolbox.LastFontError, fontb::kFaultyRequest);
  EXPECT_EQ(toolbox.LoadOrder[0], 1);
}

TEST_F(Loading, ALibraryThatHasGoneStopsTheLoadAtItsFirstFontWithFileNotFound) {
  std::filesystem::remove(folder.Path() / "lib.fon");
  EXPECT_EQ(fontb::LoadFontsBySpec("N1/N2"), 0);
  EXPECT_EQ(toolbox.LastFontError, 53);
  EXPECT_EQ(toolbox.LoadedCount, 0);
}

TEST_F(Loading, AMemoryFontNeedsNoFile) {
  const auto image = FixtureResource(Font("Memory", 8, 10));
  ASSERT_EQ(fontb::AddFontFromMemory(image), 1);
  std::filesystem::remove(folder.Path() / "lib.fon");
  EXPECT_EQ(fontb::LoadFontsBySpec("R"), 1);
  EXPECT_EQ(toolbox.LastFontError, 0);
  EXPECT_EQ(toolbox.LoadOrder[0], 5);
}

}  // namespace
