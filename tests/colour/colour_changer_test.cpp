// The colour changer, end to end: the real game on the headless platform, entered by a right
// click on the first lamp, checked on its screenshots and on the state file.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/starting_palette.h"
#include "state/state_file.h"
#include "tests/support/colour_fixtures.h"
#include "tests/support/game_fixture.h"
#include "tests/support/png_images.h"
#include "tests/support/program_runs.h"
#include "tests/support/state_records.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
namespace record = state::record;
using testing_support::ColourRecords;
using testing_support::Consistent;
using testing_support::Image;
using testing_support::ReadColourRecords;
using testing_support::ReadFileBytes;
using testing_support::ShownColour;
using testing_support::TempFolder;
using testing_support::WriteColourRecords;

using Rgb = Image::Rgb;

constexpr int kBackground = 1, kFace = 7, kShadow = 8, kHighlight = 15, kOutline = 255;

// Distinct stored components for the attribute at position i, none of them equal to another
// attribute's or to the colours of the screen's buttons and background.
ColourRecords DistinctColour(int position) {
  return Consistent(position + 5, 60 - position, (position * 11) % 64);
}

struct Box {
  int x1, y1, x2, y2;
};
struct Text {
  int x, y, font, attribute;
  std::string text;
};

// Pointer points (half pixels) that hit the controls.
constexpr const char* kSelect71 = "click left 560 50\npass\n";
constexpr const char* kSelect0 = "click left 460 50\npass\n";
constexpr const char* kSave = "click left 500 130\npass\n";
constexpr const char* kHelp = "click left 50 15\npass\n";
constexpr const char* kExit = "click left 550 15\npass\n";
constexpr int kRowPointerY[3] = {85, 110, 135};
std::string MinusClick(int row) {
  return "click left 110 " + std::to_string(kRowPointerY[row]) + "\npass\n";
}
std::string PlusClick(int row) {
  return "click left 376 " + std::to_string(kRowPointerY[row]) + "\npass\n";
}
// A pointer x for a slider value 1–63: the column 79 + v, twice over.
int SliderX(int value) {
  return 2 * (79 + value);
}

// Screen places.
constexpr Box kHelpButton{5, 4, 49, 25}, kExitButton{252, 4, 297, 25};
constexpr Box kSwatchPanel{4, 29, 297, 71}, kSaveButton{203, 113, 297, 145};
constexpr Box kPreviewBox{203, 75, 297, 107};
constexpr Box kMinusButtons[3] = {{45, 75, 65, 95}, {45, 100, 65, 120}, {45, 125, 65, 145}};
constexpr Box kTracks[3] = {{70, 75, 173, 95}, {70, 100, 173, 120}, {70, 125, 173, 145}};
constexpr Box kPlusButtons[3] = {{178, 75, 198, 95}, {178, 100, 198, 120}, {178, 125, 198, 145}};
constexpr int kPreviewX = 250, kPreviewY = 91;
constexpr int kLargeSwatchX[3] = {231, 255, 280};
constexpr int kLargeSwatchAttribute[3] = {0, 4, 71};

const Text kSaveOrExit{14, 200, 6, 14, "Save Color or EXIT"};
const Text kSelectFirst{14, 200, 6, 14, "Select Color First"};
const Text kNothingChanged{4, 200, 6, 255, "Nothing Has Changed !"};
const Text kChangeOrExit{4, 200, 6, 14, "Change Color or EXIT"};
const Text kHelpLine1{4, 180, 1, 15,
                      "First select a color to change. Then select > color is reset to black."};
const Text kHelpLine2{4, 200, 1, 15,
                      "Mix your colors to your taste. Then Save Color or EXIT without change."};

class ColourChangerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::MakeColourGameFolder(game_.Path());
    for (int i = 0; i < 43; ++i) {
      WriteColourRecords(State(), state::EditableAttributes[i], DistinctColour(i));
    }
  }

  fs::path State() const { return game_.Path() / "jackpot.odf"; }

  // The game with the script; it enters the colour changer first unless told otherwise.
  testing_support::RunResult Run(const std::string& body, bool enterColourChanger = true) {
    const std::string script = (enterColourChanger ? "click right 548 10\npass\n" : "") + body;
    auto result = testing_support::RunGame(game_.Path(), script, shots_.Path());
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    return result;
  }
  Image Shot(const std::string& name) const {
    return testing_support::ReadPng(shots_.Path() / name);
  }

  // What an attribute shows as, with the colours stored when the test began (or those given).
  Rgb Colour(int attribute, std::optional<ColourRecords> mixed = std::nullopt) const {
    for (int i = 0; i < 43; ++i) {
      if (state::EditableAttributes[i] != attribute) continue;
      const ColourRecords c = mixed ? *mixed : stored_.at(i);
      return ShownColour(static_cast<int>(c.colour & 63), static_cast<int>((c.colour >> 8) & 63),
                         static_cast<int>((c.colour >> 16) & 63));
    }
    const auto p = platform::StartingPalette()[attribute];
    return ShownColour(p.red, p.green, p.blue);
  }
  void Store(int attribute, const ColourRecords& c) {
    WriteColourRecords(State(), attribute, c);
    stored_.at(testing_support::ColourPosition(attribute)) = c;
  }

  // The left and right bands of a raised button at its middle line (labels start further in).
  void ExpectRaised(const Image& img, const Box& b) const {
    const int y = (b.y1 + b.y2) / 2;
    const std::vector<std::pair<int, int>> bands = {
        {b.x1 - 2, kOutline},   {b.x1 - 1, kOutline}, {b.x1, kShadow},
        {b.x1 + 1, kFace},      {b.x1 + 2, kOutline}, {b.x1 + 3, kOutline},
        {b.x1 + 4, kHighlight}, {b.x2, kShadow},      {b.x2 + 1, kOutline}};
    for (const auto& [x, attribute] : bands) {
      EXPECT_EQ(img.At(x, y), Colour(attribute))
          << "button at " << b.x1 << "," << b.y1 << ": pixel " << x << "," << y;
    }
    EXPECT_EQ(img.At(b.x1 + 2, b.y1 - 1), Colour(kOutline));
    EXPECT_EQ(img.At(b.x1 + 2, b.y2 + 1), Colour(kOutline));
  }

  // The value v of a row's knob, which covers 70 + v to 90 + v: its right outline is the first
  // outline pixel from the right inside the track's panel.
  int KnobValue(const Image& img, int row) const {
    const int y = kTracks[row].y1 + 10;
    for (int x = 170; x >= 74; --x) {
      if (img.At(x, y) == Colour(kOutline)) return x - 91;
    }
    return -1000;
  }

  void ExpectLabel(const Image& img, const Text& t) const {
    for (const auto& [x, y] : testing_support::TextPixels(game_.Path(), t.x, t.y, t.font, t.text)) {
      ASSERT_EQ(img.At(x, y), Colour(t.attribute)) << '"' << t.text << "\" at " << x << "," << y;
    }
  }
  // The message strip shows exactly these texts (drawn in this order) on its background.
  void ExpectStrip(const Image& img, const std::vector<Text>& texts) const {
    std::vector<int> expected(320 * 200, kBackground);
    for (const Text& t : texts) {
      for (const auto& [x, y] :
           testing_support::TextPixels(game_.Path(), t.x, t.y, t.font, t.text)) {
        expected[y * 320 + x] = t.attribute;
      }
    }
    for (int y = 150; y < 200; ++y) {
      for (int x = 1; x <= 300; ++x) {
        ASSERT_EQ(img.At(x, y), Colour(expected[y * 320 + x])) << "strip pixel " << x << "," << y;
      }
    }
  }

  void ExpectKnobs(const Image& img, int red, int green, int blue) const {
    EXPECT_EQ(KnobValue(img, 0), red);
    EXPECT_EQ(KnobValue(img, 1), green);
    EXPECT_EQ(KnobValue(img, 2), blue);
  }

  TempFolder game_, shots_;
  std::vector<ColourRecords> stored_ = [] {
    std::vector<ColourRecords> v;
    for (int i = 0; i < 43; ++i) v.push_back(DistinctColour(i));
    return v;
  }();
};

TEST_F(ColourChangerTest, OpensWithItsButtonsSwatchesAndSlidersInTheStoredColours) {
  Run("screenshot open.png\n");
  const Image img = Shot("open.png");

  // The background, and the caller's clearing around it in attribute 0.
  EXPECT_EQ(img.At(1, 100), Colour(kBackground));
  EXPECT_EQ(img.At(200, 148), Colour(kBackground));
  EXPECT_EQ(img.At(300, 199), Colour(kBackground));
  EXPECT_EQ(img.At(0, 100), Colour(0));
  EXPECT_EQ(img.At(150, 0), Colour(0));
  EXPECT_EQ(img.At(301, 100), Colour(0));
  EXPECT_EQ(img.At(319, 199), Colour(0));

  for (const Box& b : {kHelpButton, kExitButton, kSwatchPanel, kSaveButton, kPreviewBox}) {
    ExpectRaised(img, b);
  }
  for (int row = 0; row < 3; ++row) {
    ExpectRaised(img, kMinusButtons[row]);
    ExpectRaised(img, kTracks[row]);
    ExpectRaised(img, kPlusButtons[row]);
  }
  ExpectKnobs(img, 0, 0, 0);
  EXPECT_EQ(img.At(kPreviewX, kPreviewY), Colour(kFace));  // nothing selected yet

  // 40 bars in attributes 21 + 10c + r, each a pixel shorter at both ends than the one above.
  for (int c = 0; c < 5; ++c) {
    for (int r = 0; r < 8; ++r) {
      SCOPED_TRACE("bar c=" + std::to_string(c) + " r=" + std::to_string(r));
      const int attribute = 21 + 10 * c + r, left = 70 + 30 * c + r, right = 98 + 30 * c - r;
      for (int y = 36 + 4 * r; y <= 38 + 4 * r; ++y) {
        EXPECT_EQ(img.At(left, y), Colour(attribute));
        EXPECT_EQ(img.At(right, y), Colour(attribute));
        EXPECT_EQ(img.At(left - 1, y), Colour(kFace));
        EXPECT_EQ(img.At(right + 1, y), Colour(kFace));
      }
      EXPECT_EQ(img.At(left + 5, 39 + 4 * r), Colour(kFace));  // the gap below
    }
  }
  constexpr Box kLarge[3] = {{220, 37, 242, 64}, {244, 37, 267, 64}, {269, 37, 292, 64}};
  for (int s = 0; s < 3; ++s) {
    const Box& b = kLarge[s];
    for (auto [x, y] : {std::pair{b.x1, b.y1}, {b.x2, b.y2}, {b.x1, b.y2}, {b.x2, b.y1}}) {
      EXPECT_EQ(img.At(x, y), Colour(kLargeSwatchAttribute[s])) << x << "," << y;
    }
  }
  EXPECT_EQ(img.At(243, 50), Colour(kFace));
  EXPECT_EQ(img.At(268, 50), Colour(kFace));

  for (const Text& label : std::vector<Text>{{11, 23, 2, 4, "HELP"},
                                             {259, 23, 2, 4, "EXIT"},
                                             {57, 23, 3, 15, "Halvorn Color Change"},
                                             {13, 57, 7, 255, "Select Color"},
                                             {10, 93, 1, 15, "RED"},
                                             {3, 118, 1, 15, "GREEN"},
                                             {8, 143, 1, 15, "BLUE"},
                                             {53, 86, 1, 255, "_"},
                                             {53, 111, 1, 255, "_"},
                                             {53, 136, 1, 255, "_"},
                                             {185, 92, 1, 255, "+"},
                                             {185, 117, 1, 255, "+"},
                                             {185, 142, 1, 255, "+"},
                                             {220, 136, 8, 4, "Save Color"}}) {
    ExpectLabel(img, label);
  }
  ExpectStrip(img, {});
}

// A click at a pointer point, and the attribute it selects (nothing for -1).
struct SelectionCase {
  int x, y, attribute;
};
void PrintTo(const SelectionCase& c, std::ostream* os) {
  *os << "click at " << c.x << "," << c.y << " selects " << c.attribute;
}
class SelectionTest : public ColourChangerTest,
                      public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionTest, ClickSelectsTheSwatchUnderThePointerOrNothing) {
  const SelectionCase c = GetParam();
  Run("click left " + std::to_string(c.x) + " " + std::to_string(c.y) +
      "\npass\nscreenshot s.png\n");
  const Image img = Shot("s.png");
  if (c.attribute < 0) {
    EXPECT_EQ(img.At(kPreviewX, kPreviewY), Colour(kFace));
    ExpectKnobs(img, 0, 0, 0);
  } else {
    const ColourRecords r = stored_.at(testing_support::ColourPosition(c.attribute));
    EXPECT_EQ(img.At(kPreviewX, kPreviewY), Colour(c.attribute));
    EXPECT_EQ(img.At(209, 81), Colour(c.attribute));
    EXPECT_EQ(img.At(291, 101), Colour(c.attribute));
    ExpectKnobs(img, static_cast<int>(r.red), static_cast<int>(r.green), static_cast<int>(r.blue));
  }
  ExpectStrip(img, {});
}

INSTANTIATE_TEST_SUITE_P(
    BarsAndLargeSwatches, SelectionTest,
    ::testing::Values(
        // Bar column 0, row 0, and the ends of its region.
        SelectionCase{168, 37, 21}, SelectionCase{140, 36, 21}, SelectionCase{194, 38, 21},
        SelectionCase{195, 37, -1}, SelectionCase{139, 37, -1},
        // Gaps between bars; rows 2, 3 and 4 also take the line below the bar.
        SelectionCase{168, 39, -1}, SelectionCase{168, 43, -1}, SelectionCase{168, 47, 23},
        SelectionCase{168, 51, 24}, SelectionCase{168, 55, 25}, SelectionCase{168, 59, -1},
        // Column 2, row 3, and the last bar (column 4, row 7).
        SelectionCase{280, 49, 44}, SelectionCase{400, 65, 68}, SelectionCase{393, 65, -1},
        SelectionCase{168, 63, -1}, SelectionCase{168, 66, 28}, SelectionCase{168, 67, -1},
        // The three large swatches and the gaps between them.
        SelectionCase{440, 37, 0}, SelectionCase{482, 64, 0}, SelectionCase{485, 50, -1},
        SelectionCase{488, 50, 4}, SelectionCase{534, 64, 4}, SelectionCase{536, 50, -1},
        SelectionCase{538, 37, 71}, SelectionCase{584, 64, 71}, SelectionCase{585, 50, -1},
        SelectionCase{560, 65, -1}));

// A plus or minus step on red from a stored value, then a save.
struct StepCase {
  int storedRed;
  bool plus;
  int savedRed;
};
void PrintTo(const StepCase& c, std::ostream* os) {
  *os << (c.plus ? "plus" : "minus") << " from " << c.storedRed << " saves " << c.savedRed;
}
class StepTest : public ColourChangerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, StepsByOneAndClampsToTheRange) {
  const StepCase c = GetParam();
  Store(71, ColourRecords{Consistent(0, 63, 5).colour, c.storedRed, 63, 5});
  Run(std::string(kSelect71) + (c.plus ? PlusClick(0) : MinusClick(0)) + "screenshot mixed.png\n" +
      kSave);
  const ColourRecords saved = Consistent(c.savedRed, 63, 5);
  EXPECT_EQ(ReadColourRecords(State(), 71), saved);
  const Image img = Shot("mixed.png");
  EXPECT_EQ(img.At(kLargeSwatchX[2], 50), Colour(71, saved));  // live, before the save
  EXPECT_EQ(img.At(kPreviewX, kPreviewY), Colour(71, saved));
  ExpectKnobs(img, c.savedRed, 63, 5);
  ExpectRaised(img, c.plus ? kPlusButtons[0] : kMinusButtons[0]);
  ExpectStrip(img, {});
}

INSTANTIATE_TEST_SUITE_P(
    PlusAndMinus, StepTest,
    ::testing::Values(StepCase{0, false, 0}, StepCase{63, true, 63}, StepCase{1, false, 0},
                      StepCase{62, true, 63}, StepCase{30, true, 31}, StepCase{30, false, 29},
                      // Out-of-range components from the file are clamped after the step.
                      StepCase{70, false, 63}, StepCase{100, true, 63}, StepCase{-5, true, 0},
                      StepCase{-5, false, 0}));

TEST_F(ColourChangerTest, EveryRowActsOnItsOwnComponent) {
  Store(71, Consistent(10, 20, 30));
  Run(std::string(kSelect71) + PlusClick(0) + PlusClick(1) + PlusClick(1) + MinusClick(2) +
      "screenshot s.png\n" + kSave);
  EXPECT_EQ(ReadColourRecords(State(), 71), Consistent(11, 22, 29));
  ExpectKnobs(Shot("s.png"), 11, 22, 29);
}

// A slider gesture on a row after selecting attribute 71, then a save.
struct SliderCase {
  std::string gesture;  // "down" holds the button at x; "click" presses and releases there
  int x;
  int savedValue;  // -1: the stored value stays
};
void PrintTo(const SliderCase& c, std::ostream* os) {
  *os << c.gesture << " at x " << c.x << " saves " << c.savedValue;
}
class SliderTest : public ColourChangerTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderTest, PointerColumnMinus79ClampedTo63) {
  const SliderCase c = GetParam();
  Store(71, Consistent(40, 20, 10));
  const std::string at = std::to_string(c.x) + " " + std::to_string(kRowPointerY[0]);
  const std::string gesture =
      c.gesture == "down" ? "down left " + at + "\npass\n" : "click left " + at + "\npass\n";
  Run(std::string(kSelect71) + gesture + "screenshot held.png\nup left\npass\n" + kSave);
  const int red = c.savedValue < 0 ? 40 : c.savedValue;
  EXPECT_EQ(ReadColourRecords(State(), 71), Consistent(red, 20, 10));
  const Image img = Shot("held.png");
  EXPECT_EQ(img.At(kLargeSwatchX[2], 50), Colour(71, Consistent(red, 20, 10)));
  // After the mix is applied the knob sits at 70 + v, one pixel right of the pointer's column
  // for unclamped values.
  ExpectKnobs(img, red, 20, 10);
}

INSTANTIATE_TEST_SUITE_P(
    RedSlider, SliderTest,
    ::testing::Values(
        SliderCase{"down", 160, 1},                              // the left end gives 1, not 0
        SliderCase{"down", 161, 1},                              // column 80.5 rounds to 80
        SliderCase{"down", 162, 2}, SliderCase{"down", 163, 3},  // 81.5 rounds to 82
        SliderCase{"down", 165, 3},                              // 82.5 rounds to 82
        SliderCase{"down", 200, 21}, SliderCase{"down", 281, 61}, SliderCase{"down", 282, 62},
        SliderCase{"down", 283, 63},  // 141.5 rounds to 142
        SliderCase{"down", 284, 63}, SliderCase{"down", 300, 63}, SliderCase{"down", 326, 63},
        // Outside the region, or a click released before the button is read.
        SliderCase{"down", 159, -1}, SliderCase{"down", 327, -1}, SliderCase{"click", 200, -1}));

TEST_F(ColourChangerTest, DraggedKnobFollowsThePointerWhileTheButtonIsHeld) {
  Store(71, Consistent(40, 20, 10));
  const int y = kRowPointerY[1];
  Run(std::string(kSelect71) + "down left 200 " + std::to_string(y) +
      "\npass\nscreenshot first.png\nmove 240 " + std::to_string(y) +
      "\npass\nscreenshot second.png\nmove 240 60\npass\nmove 280 " + std::to_string(y) +
      "\npass\nup left\nmove 300 " + std::to_string(y) + "\npass\nscreenshot released.png\n" +
      kSave);
  ExpectKnobs(Shot("first.png"), 40, 21, 10);
  EXPECT_EQ(Shot("first.png").At(kPreviewX, kPreviewY), Colour(71, Consistent(40, 21, 10)));
  ExpectKnobs(Shot("second.png"), 40, 41, 10);
  // Back on the slider, still held; then released: no more moves.
  ExpectKnobs(Shot("released.png"), 40, 61, 10);
  EXPECT_EQ(ReadColourRecords(State(), 71), Consistent(40, 61, 10));
}

TEST_F(ColourChangerTest, WithNothingSelectedButtonsAndSlidersOnlyAskForASelection) {
  Run(PlusClick(0) + "screenshot plus.png\n" + MinusClick(1) + "screenshot minus.png\n" +
      "down left 250 135\npass\nscreenshot slider.png\npass\nscreenshot held.png\nup left\n" +
      "click left 620 190\npass\nscreenshot outside.png\n" + kSelect71 +
      "screenshot selected.png\n");
  for (const char* name : {"plus.png", "minus.png"}) {
    SCOPED_TRACE(name);
    const Image img = Shot(name);
    ExpectStrip(img, {kSaveOrExit});
    ExpectKnobs(img, 0, 0, 0);
    ExpectRaised(img, kPlusButtons[0]);
    ExpectRaised(img, kMinusButtons[1]);
  }
  // The message stays while the button is held, until the next click clears the strip.
  ExpectStrip(Shot("slider.png"), {kSelectFirst});
  ExpectStrip(Shot("held.png"), {kSelectFirst});
  ExpectKnobs(Shot("held.png"), 0, 0, 0);
  ExpectStrip(Shot("outside.png"), {});
  // Nothing changed in memory: the selection loads the stored components.
  const ColourRecords r = stored_.at(2);
  ExpectKnobs(Shot("selected.png"), static_cast<int>(r.red), static_cast<int>(r.green),
              static_cast<int>(r.blue));
}

TEST_F(ColourChangerTest, MismatchedRecordsKeepTheStoredColourUntilTheFirstAdjustment) {
  Store(71, ColourRecords{Consistent(30, 20, 10).colour, 0, 0, 0});
  Run(std::string(kSelect71) + "screenshot loaded.png\n" + PlusClick(0) +
      "screenshot adjusted.png\n" + kSave);
  const Image loaded = Shot("loaded.png");
  EXPECT_EQ(loaded.At(kLargeSwatchX[2], 50), ShownColour(30, 20, 10));
  EXPECT_EQ(loaded.At(kPreviewX, kPreviewY), ShownColour(30, 20, 10));
  ExpectKnobs(loaded, 0, 0, 0);
  EXPECT_EQ(Shot("adjusted.png").At(kLargeSwatchX[2], 50), ShownColour(1, 0, 0));
  EXPECT_EQ(ReadColourRecords(State(), 71), (ColourRecords{1, 1, 0, 0}));
}

TEST_F(ColourChangerTest, SaveRightAfterLoadingWritesBackWhatItRead) {
  Store(71, ColourRecords{12345, 70, -5, 30});  // out of range and not matching
  const auto before = ReadFileBytes(State());
  Run(std::string(kSelect71) + "screenshot loaded.png\n" + kSave + "screenshot saved.png\n");
  EXPECT_EQ(ReadFileBytes(State()), before);
  // The knobs stand where the stored values put them, off the track's ends.
  ExpectKnobs(Shot("loaded.png"), 70, -5, 30);
  ExpectStrip(Shot("saved.png"), {kChangeOrExit});
  EXPECT_EQ(Shot("saved.png").At(kPreviewX, kPreviewY), Colour(kFace));
}

// Components far out of range in the file put the knobs off the track, or past what a screen
// coordinate holds: an overflow that names the record; they never draw outside the screen.
struct FarOffCase {
  int64_t storedBlueCount;  // Money count: ten-thousandths
  bool overflows;
};
void PrintTo(const FarOffCase& c, std::ostream* os) {
  *os << "blue count " << c.storedBlueCount;
}
class FarOffTest : public ColourChangerTest, public ::testing::WithParamInterface<FarOffCase> {};

TEST_P(FarOffTest, SelectStepAndSave) {
  const FarOffCase c = GetParam();
  testing_support::WriteMoneyRecord(State(), record::Blue(testing_support::ColourPosition(71)),
                                    platform::Money{c.storedBlueCount});
  const auto r = testing_support::RunGame(game_.Path(),
                                          std::string("click right 548 10\npass\n") + kSelect71 +
                                              "screenshot s.png\n" + MinusClick(2) + kSave,
                                          shots_.Path());
  if (c.overflows) {
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.standardError,
              "korvell-headless: jackpot.odf, record 43 (colour 3's blue level): Overflow\n");
    return;
  }
  EXPECT_EQ(r.exitStatus, 0) << r.standardError;
  const ColourRecords stored = stored_.at(2);
  EXPECT_EQ(ReadColourRecords(State(), 71),
            Consistent(static_cast<int>(stored.red), static_cast<int>(stored.green),
                       c.storedBlueCount > 0 ? 63 : 0));
  ExpectRaised(Shot("s.png"), kTracks[2]);
}

INSTANTIATE_TEST_SUITE_P(
    BlueFromTheFile, FarOffTest,
    ::testing::Values(FarOffCase{200 * 10000LL, false}, FarOffCase{20000 * 10000LL, false},
                      FarOffCase{32677 * 10000LL, false},  // the knob's right end at 32767
                      FarOffCase{32678 * 10000LL, true}, FarOffCase{-32838 * 10000LL, false},
                      FarOffCase{-32839 * 10000LL, true},
                      FarOffCase{std::numeric_limits<int64_t>::max(), true},
                      FarOffCase{std::numeric_limits<int64_t>::min(), true}));

// Saving an attribute writes its group's four values and no other byte.
struct SaveCase {
  int attribute, x, y;
};
void PrintTo(const SaveCase& c, std::ostream* os) {
  *os << "attribute " << c.attribute;
}
class SaveTest : public ColourChangerTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveTest, WritesOnlyTheFourValuesOfTheGroup) {
  const SaveCase c = GetParam();
  auto bytes = ReadFileBytes(State());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 128 >= 8) bytes[i] = static_cast<uint8_t>(0xA5 ^ i);  // the unused rest of records
  }
  testing_support::WriteFileBytes(State(), bytes);
  const ColourRecords r = stored_.at(testing_support::ColourPosition(c.attribute));

  Run("click left " + std::to_string(c.x) + " " + std::to_string(c.y) + "\npass\n" + PlusClick(2) +
      "screenshot mixing.png\n" + kSave + "screenshot saved.png\n");

  const ColourRecords saved =
      Consistent(static_cast<int>(r.red), static_cast<int>(r.green), static_cast<int>(r.blue) + 1);
  EXPECT_EQ(ReadColourRecords(State(), c.attribute), saved);
  const auto after = ReadFileBytes(State());
  ASSERT_EQ(after.size(), bytes.size());
  const std::size_t first =
      static_cast<std::size_t>(record::Colour(testing_support::ColourPosition(c.attribute)) - 1);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::size_t number = i / record::kBytes;
    if (number >= first && number < first + 4 && i % record::kBytes < 8) continue;
    ASSERT_EQ(after[i], bytes[i]) << "byte " << i << " of record " << number + 1;
  }

  const Image saved_screen = Shot("saved.png");
  ExpectStrip(saved_screen, {kChangeOrExit});
  ExpectRaised(saved_screen, kPreviewBox);
  EXPECT_EQ(saved_screen.At(kPreviewX, kPreviewY), Colour(kFace));
  ExpectRaised(saved_screen, kSaveButton);
  ExpectKnobs(saved_screen, static_cast<int>(saved.red), static_cast<int>(saved.green),
              static_cast<int>(saved.blue));
}

INSTANTIATE_TEST_SUITE_P(Groups, SaveTest,
                         ::testing::Values(SaveCase{71, 560, 50}, SaveCase{0, 460, 50},
                                           SaveCase{4, 510, 50}, SaveCase{21, 168, 37},
                                           SaveCase{68, 400, 65}));

TEST_F(ColourChangerTest, SaveWithNothingSelectedChangesNothing) {
  const auto before = ReadFileBytes(State());
  const auto modified = fs::last_write_time(State());
  Run(std::string(kSave) + "screenshot s.png\n");
  EXPECT_EQ(ReadFileBytes(State()), before);
  EXPECT_EQ(fs::last_write_time(State()), modified);
  const Image img = Shot("s.png");
  ExpectStrip(img, {kNothingChanged});
  ExpectRaised(img, kSaveButton);
}

TEST_F(ColourChangerTest, AfterASaveSlidersAskForASelectionAndKeepTheValues) {
  Store(71, Consistent(10, 20, 30));
  Run(std::string(kSelect71) + kSave + "down left 250 110\npass\nscreenshot s.png\nup left\n" +
      kSave + "screenshot again.png\n");
  const Image img = Shot("s.png");
  ExpectKnobs(img, 10, 0, 30);  // the dragged one jumps to the left end
  ExpectStrip(img, {kSelectFirst});
  EXPECT_EQ(img.At(kLargeSwatchX[2], 50), Colour(71));
  ExpectStrip(Shot("again.png"), {kNothingChanged});
  EXPECT_EQ(ReadColourRecords(State(), 71), Consistent(10, 20, 30));
}

TEST_F(ColourChangerTest, ASecondSwatchWhileMixingKeepsTheFirstSelectionAndItsMix) {
  Store(71, Consistent(10, 20, 30));
  Run(std::string(kSelect71) + PlusClick(0) + "click left 168 37\npass\nscreenshot s.png\n" +
      PlusClick(0) + kSave);
  const Image img = Shot("s.png");
  ExpectStrip(img, {kSaveOrExit});
  EXPECT_EQ(img.At(kPreviewX, kPreviewY), Colour(71, Consistent(11, 20, 30)));
  ExpectKnobs(img, 11, 20, 30);
  EXPECT_EQ(ReadColourRecords(State(), 71), Consistent(12, 20, 30));
  EXPECT_EQ(ReadColourRecords(State(), 21), stored_.at(3));
}

TEST_F(ColourChangerTest, HelpShowsTwoLinesInBothStatesAndChangesNothing) {
  Store(71, Consistent(10, 20, 30));
  Run(std::string(kHelp) + "screenshot browsing.png\n" + PlusClick(0) + "screenshot plus.png\n" +
      kSelect71 + PlusClick(0) + kHelp + "screenshot mixing.png\n" + PlusClick(0) + kSave);
  for (const char* name : {"browsing.png", "mixing.png"}) {
    SCOPED_TRACE(name);
    const Image img = Shot(name);
    ExpectStrip(img, {kHelpLine1, kHelpLine2});
    ExpectRaised(img, kHelpButton);
  }
  ExpectStrip(Shot("plus.png"), {kSaveOrExit});  // still browsing after HELP
  EXPECT_EQ(Shot("mixing.png").At(kPreviewX, kPreviewY), Colour(71, Consistent(11, 20, 30)));
  EXPECT_EQ(ReadColourRecords(State(), 71), Consistent(12, 20, 30));  // still mixing after HELP
}

TEST_F(ColourChangerTest, MixingAttributeZeroRecoloursWhatTheCallerClearedToo) {
  Run(std::string(kSelect0) + PlusClick(0) + PlusClick(0) + "screenshot s.png\n");
  const ColourRecords r = stored_.at(0);
  const Rgb mixed = Colour(0, Consistent(static_cast<int>(r.red) + 2, static_cast<int>(r.green),
                                         static_cast<int>(r.blue)));
  const Image img = Shot("s.png");
  for (auto [x, y] : {std::pair{0, 0}, {0, 199}, {150, 0}, {301, 100}, {319, 199}, {231, 50}}) {
    EXPECT_EQ(img.At(x, y), mixed) << x << "," << y;
  }
  EXPECT_EQ(img.At(1, 100), Colour(kBackground));
}

TEST_F(ColourChangerTest, ExitDiscardsAnUnsavedMixAndRestartsTheGame) {
  const auto before = ReadFileBytes(State());
  Run(std::string(kSelect0) + PlusClick(0) + PlusClick(0) + PlusClick(0) + kExit +
      "screenshot main.png\nclick right 548 10\npass\nscreenshot reopened.png\n");
  EXPECT_EQ(ReadFileBytes(State()), before);
  // Left of the card, the main screen shows attribute 0 in its stored colour.
  EXPECT_EQ(Shot("main.png").At(2, 160), Colour(0));
  const Image reopened = Shot("reopened.png");
  EXPECT_EQ(reopened.At(231, 50), Colour(0));
  EXPECT_EQ(reopened.At(kPreviewX, kPreviewY), Colour(kFace));
  ExpectKnobs(reopened, 0, 0, 0);
}

// The game and the colour changer share nothing but the state file: what was changed on the main
// screen since the last save is gone after a visit, and the restarted game saves what it read.
TEST_F(ColourChangerTest, AVisitForgetsWhatTheMainScreenChangedSinceTheLastSave) {
  const auto before = ReadFileBytes(State());
  Run("click left 20 10\npass\n"      // bet up
      "click left 50 45\npass\n"      // card 1, position 1 up
      "click left 50 100\npass\n"     // card 1 off
      "click left 400 100\npass\n" +  // card 2 toggled
          std::string(testing_support::kClickPlay) +
          "pass\n"                        // a play: bankroll and jackpot
          "click right 548 10\npass\n" +  // the colour changer
          kExit +
          "screenshot main.png\n" + testing_support::kClickExit,  // save and leave
      false);
  EXPECT_EQ(ReadFileBytes(State()), before);
}

TEST_F(ColourChangerTest, ExitWhileBrowsingRestartsTheGame) {
  Run(std::string(kExit) + "screenshot main.png\n");
  EXPECT_EQ(Shot("main.png").At(2, 160), Colour(0));
  EXPECT_EQ(Shot("main.png").At(1, 100), Colour(0));  // the colour changer's background is gone
}

TEST_F(ColourChangerTest, SavedColourIsAppliedAtTheNextStart) {
  const ColourRecords r = stored_.at(0);
  const ColourRecords saved = Consistent(21, static_cast<int>(r.green), static_cast<int>(r.blue));
  Run(std::string(kSelect0) + "down left " + std::to_string(SliderX(21)) + " 85\npass\nup left\n" +
      kSave + kExit + "screenshot restarted.png\n");
  EXPECT_EQ(ReadColourRecords(State(), 0), saved);
  EXPECT_EQ(Shot("restarted.png").At(2, 160), Colour(0, saved));
  Run("screenshot next-run.png\n", false);
  EXPECT_EQ(Shot("next-run.png").At(2, 160), Colour(0, saved));
}

// A player re-colours every one of the 43 attributes in one visit, and finds them all again.
TEST_F(ColourChangerTest, EveryAttributeCanBeMixedSavedAndFoundAfterARestart) {
  struct Place {
    int attribute, x, y;
  };
  std::vector<Place> places;
  for (int s = 0; s < 3; ++s)
    places.push_back({kLargeSwatchAttribute[s], 2 * kLargeSwatchX[s], 50});
  for (int c = 0; c < 5; ++c) {
    for (int r = 0; r < 8; ++r) places.push_back({21 + 10 * c + r, 168 + 60 * c, 37 + 4 * r});
  }
  std::string script;
  std::vector<ColourRecords> wanted(43);
  for (const Place& p : places) {
    const int i = testing_support::ColourPosition(p.attribute);
    const ColourRecords r = stored_.at(i);
    const int red = i + 1;  // 1–43: a slider value
    wanted[i] = Consistent(red, static_cast<int>(r.green),
                           static_cast<int>(r.blue) > 0 ? static_cast<int>(r.blue) - 1 : 0);
    script += "click left " + std::to_string(p.x) + " " + std::to_string(p.y) + "\npass\n";
    script += "down left " + std::to_string(SliderX(red)) + " 85\npass\nup left\n";
    script += MinusClick(2) + kSave;
  }
  Run(script + kExit + "click right 548 10\npass\nscreenshot reopened.png\n");

  const Image img = Shot("reopened.png");
  for (const Place& p : places) {
    SCOPED_TRACE("attribute " + std::to_string(p.attribute));
    const int i = testing_support::ColourPosition(p.attribute);
    EXPECT_EQ(ReadColourRecords(State(), p.attribute), wanted[i]);
    EXPECT_EQ(img.At(p.x / 2, p.y), Colour(p.attribute, wanted[i]));
  }
}

}  // namespace
