// The mixing arithmetic, the colour records, and the colour changer's state file errors, which
// need the file to go missing while the screen is up: the screen runs here, in this process.
#include "colour/colour_mixing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "colour/colour_changer.h"
#include "platform/display.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/replay/script.h"
#include "platform/starting_palette.h"
#include "tests/support/colour_fixtures.h"
#include "tests/support/platform_errors.h"
#include "tests/support/program_runs.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_backend.h"

namespace {

namespace fs = std::filesystem;
using hvnclr13::mixing;
using platform::Dollars;
using platform::Money;
using testing_support::ColourRecords;
using testing_support::Consistent;
using testing_support::TempFolder;

// A component mix before ApplyMix and the values expected after it. The expected values stay
// within 0 to 63, the range that a palette component can hold.
struct MixCase {
  int red, green, blue;  // before
  int clampedRed, clampedGreen, clampedBlue;
};

// ApplyMix must write the clamped components back into the mixing state as well as use them for
// the colour and the palette, so all three places are checked for each case.
TEST(ApplyMix, ClampsEachComponentComposesTheColourAndSetsOnlyThatEntry) {
  // The cases cover both ends of the range, one step in each component alone, values just outside
  // and far outside the range, and an ordinary mix. For -1, 64, 30 the components become 0, 63, 30
  // and the colour 0 + 256 * 63 + 65536 * 30 = 1982208.
  const std::vector<MixCase> cases = {{0, 0, 0, 0, 0, 0},           {63, 63, 63, 63, 63, 63},
                                      {1, 0, 0, 1, 0, 0},           {0, 1, 0, 0, 1, 0},
                                      {0, 0, 1, 0, 0, 1},           {-1, 64, 30, 0, 63, 30},
                                      {1000, -1000, 63, 63, 0, 63}, {17, 42, 5, 17, 42, 5}};
  for (const MixCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.red) + "," + std::to_string(c.green) + "," +
                 std::to_string(c.blue));
    // Both the mixing state and the palette are global, so each case starts them afresh. Otherwise
    // an entry changed by an earlier case could hide or cause a difference.
    hvnclr13::ResetColourChangerState();
    platform::display::state.palette = platform::StartingPalette();
    mixing.SelectedAttribute = Money::FromWhole(44);
    mixing.MixRed = Money::FromWhole(c.red);
    mixing.MixGreen = Money::FromWhole(c.green);
    mixing.MixBlue = Money::FromWhole(c.blue);
    hvnclr13::ApplyMix();
    EXPECT_EQ(mixing.MixRed, Money::FromWhole(c.clampedRed));
    EXPECT_EQ(mixing.MixGreen, Money::FromWhole(c.clampedGreen));
    EXPECT_EQ(mixing.MixBlue, Money::FromWhole(c.clampedBlue));
    // Red is the lowest part of the packed value, then green, then blue: 17, 42, 5 gives 17 +
    // 10752 + 327680 = 338449. The sum uses the clamped components, not the ones put in.
    EXPECT_EQ(mixing.MixColour,
              Money::FromWhole(c.clampedRed + 256 * c.clampedGreen + 65536 * c.clampedBlue));
    const platform::Rgb6 want{static_cast<uint8_t>(c.clampedRed),
                              static_cast<uint8_t>(c.clampedGreen),
                              static_cast<uint8_t>(c.clampedBlue)};
    EXPECT_EQ(platform::display::state.palette[44], want);
    for (int a = 0; a < 256; ++a) {
      if (a != 44) {
        ASSERT_EQ(platform::display::state.palette[a], platform::StartingPalette()[a]);
      }
    }
  }
}

TEST(ApplyMix, RoundsAFractionalColourValueHalfToEven) {
  // Components read from a file need not be whole.
  for (auto [red, shown] : {std::pair{Money::FromDouble(10.5), 10},
                            {Money::FromDouble(11.5), 12},
                            {Money::FromDouble(11.4999), 11}}) {
    hvnclr13::ResetColourChangerState();
    mixing.SelectedAttribute = Money::FromWhole(71);
    mixing.MixRed = red;
    hvnclr13::ApplyMix();
    // Green and blue are zero after the reset, so the colour equals red alone. It keeps the
    // fraction; only the palette entry is rounded.
    EXPECT_EQ(mixing.MixColour, red);
    EXPECT_EQ(platform::display::state.palette[71].red, shown);
  }
}

TEST(ColourEntry, AnAttributeWithoutRecordsIsRefused) {
  TempFolder dir;
  testing_support::MakeGameFolder(dir.Path());
  platform::SetGameFolder(dir.Path().string());
  // The bytes are taken before any call and compared after the loop, which shows that a refused
  // save leaves the state file as it was.
  const auto before = testing_support::ReadFileBytes(dir.Path() / "jackpot.odf");
  for (int attribute : {1, 20, 29, 69, 70, 255}) {
    mixing.SelectedAttribute = Money::FromWhole(attribute);
    EXPECT_EQ(testing_support::ErrorNumberOf(hvnclr13::LoadColourEntry),
              platform::kIllegalFunctionCall)
        << attribute;
    EXPECT_EQ(testing_support::ErrorNumberOf(hvnclr13::SaveColourEntry),
              platform::kIllegalFunctionCall)
        << attribute;
  }
  EXPECT_EQ(testing_support::ReadFileBytes(dir.Path() / "jackpot.odf"), before);
}

// Attribute 68 is the highest one with records here; 69 and 70 are refused in the test above.
TEST(ColourEntry, TheLastGroupIsRecords200To203) {
  TempFolder dir;
  testing_support::MakeGameFolder(dir.Path());
  const fs::path state = dir.Path() / "jackpot.odf";
  platform::SetGameFolder(dir.Path().string());
  // The stored colour 7 deliberately disagrees with its components, since 1, 2, 3 would compose to
  // 197121. Loading must therefore return the stored colour and not work it out again.
  testing_support::WriteColourRecords(state, 68, ColourRecords{7, 1, 2, 3});
  platform::display::state.palette = platform::StartingPalette();
  mixing.SelectedAttribute = Money::FromWhole(68);
  hvnclr13::LoadColourEntry();
  EXPECT_EQ(mixing.MixColour, Money::FromWhole(7));
  EXPECT_EQ(mixing.MixRed, Money::FromWhole(1));
  EXPECT_EQ(mixing.MixGreen, Money::FromWhole(2));
  EXPECT_EQ(mixing.MixBlue, Money::FromWhole(3));
  EXPECT_EQ(platform::display::state.palette, platform::StartingPalette());  // not touched

  mixing.MixColour = Money::FromWhole(Consistent(9, 8, 7).colour);
  mixing.MixRed = Money::FromWhole(9);
  mixing.MixGreen = Money::FromWhole(8);
  mixing.MixBlue = Money::FromWhole(7);
  hvnclr13::SaveColourEntry();
  EXPECT_EQ(testing_support::ReadColourRecords(state, 68), Consistent(9, 8, 7));
  // The file still ends at record 203 of 128 bytes each, 25984 bytes in all, so the save replaced
  // the last records without lengthening the file.
  EXPECT_EQ(testing_support::ReadFileBytes(state).size(), 203u * 128u);
}

// How a run ended: the program's exit status and the failure text it reported, empty if none. A
// script that does not parse gives status -1.
struct Outcome {
  int status;
  std::string failure;
};

// The failure of the run below: the program's failure report is a plain function.
std::string reportedFailure;

// The colour changer as the main loop enters it (screen cleared, pointer hidden), on the script.
Outcome RunColourChanger(const fs::path& dir, const std::string& script,
                         std::function<void(int poll)> beforePoll) {
  std::vector<platform::replay::ScriptCommand> commands;
  platform::replay::ScriptError error{};
  if (!platform::replay::ParseScript(script, commands, error)) {
    ADD_FAILURE() << "script line " << error.line << ": " << error.message;
    return {-1, {}};
  }
  // The headless run, with the test acting on the game folder before the n-th poll.
  platform::headless::HeadlessBackend run(std::move(commands), 0,
                                          fs::temp_directory_path().string());
  testing_support::TestBackend backend(run);
  backend.beforePoll = std::move(beforePoll);
  platform::UseBackend(backend);
  platform::SetGameFolder(dir.string());
  // The pointer is global and outlives a run, so a position or button left by an earlier test in
  // this process is cleared first.
  platform::input::pointer = platform::PointerState{};
  platform::ProgramHooks hooks;
  hooks.resetState = hvnclr13::ResetColourChangerState;
  hooks.start = [] {
    platform::SetGraphicsMode();
    platform::ClearScreen();
    hvnclr13::ColourChanger();
  };
  // Without this, a run that reports nothing would return the text of an earlier failure.
  reportedFailure.clear();
  // The callback captures nothing, which lets it serve as a plain function; the text has to reach
  // the caller through the global.
  const int status =
      platform::RunProgramLoop(hooks, [](const char* message) { reportedFailure = message; });
  return {status, reportedFailure};
}

class StateFileGoneTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::MakeGameFolder(dir_.Path()); }
  fs::path State() const { return dir_.Path() / "jackpot.odf"; }
  // The returned function holds this fixture's pointer, so it must not be called after the test
  // ends. It acts at poll n alone, leaving the file in place for everything the screen does
  // earlier.
  std::function<void(int)> RemoveStateBeforePoll(int n) {
    return [this, n](int poll) {
      if (poll == n) fs::remove(State());
    };
  }
  TempFolder dir_;
};

// The file is gone before the screen starts, so the failure comes from the opening itself, and the
// failed opening must not create the file anew.
TEST_F(StateFileGoneTest, AtTheOpeningIsFileNotFound) {
  fs::remove(State());
  const Outcome o = RunColourChanger(dir_.Path(), "pass\n", [](int) {});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.failure.find("File not found"), std::string::npos) << o.failure;
  EXPECT_FALSE(fs::exists(State()));
}

// The file is still there while the screen opens and goes before the first poll, so the click that
// selects a colour is the first to miss it.
TEST_F(StateFileGoneTest, AtASelectionIsFileNotFound) {
  const Outcome o =
      RunColourChanger(dir_.Path(), "click left 560 50\npass\n", RemoveStateBeforePoll(1));
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.failure.find("File not found"), std::string::npos) << o.failure;
}

// The first two passes select a colour and change the mix with the file present. It goes before
// the third, whose click saves; a save that opened the file for creation would leave a new one
// behind.
TEST_F(StateFileGoneTest, AtASaveIsFileNotFoundAndCreatesNoFile) {
  const Outcome o = RunColourChanger(
      dir_.Path(), "click left 560 50\npass\nclick left 376 85\npass\nclick left 500 130\npass\n",
      RemoveStateBeforePoll(3));
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.failure.find("File not found"), std::string::npos) << o.failure;
  EXPECT_FALSE(fs::exists(State()));
}

TEST_F(StateFileGoneTest, SaveWithNothingSelectedDoesNotOpenIt) {
  const Outcome o =
      RunColourChanger(dir_.Path(), "pass\nclick left 500 130\npass\nclick left 50 15\npass\n",
                       RemoveStateBeforePoll(2));
  // Had the save click tried the file, the run would have ended with status 1 as in the test
  // above. Status 0 shows that it did nothing with the file.
  EXPECT_EQ(o.status, 0) << o.failure;
  EXPECT_FALSE(fs::exists(State()));
}

}  // namespace
