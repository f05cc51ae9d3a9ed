// The display's drawing rules and the pointer and keyboard services.
#include <gtest/gtest.h>

#include "platform/clock_random.h"
#include "platform/display.h"
#include "platform/error.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/input_event.h"
#include "platform/poll_observer.h"
#include "platform/program.h"
#include "platform/starting_palette.h"
#include "tests/support/platform_errors.h"

namespace {

using testing_support::ErrorNumberOf;

using platform::DrawLine;
using platform::LineKind;
using platform::PixelAt;

// Adding the comparison gives 1 for each pixel that holds exactly this attribute and 0 for the
// rest. It goes over the whole screen, so the drawing tests also catch stray pixels that a check
// of a few points would miss.
int CountPixels(int attribute) {
  int n = 0;
  for (uint8_t p : platform::display::state.pixels) n += p == attribute;
  return n;
}

class Display : public ::testing::Test {
 protected:
  // The display is one state shared by the whole program, so each test sets the mode again and
  // relies on that for a blank screen: the counts below would include whatever an earlier test had
  // drawn.
  void SetUp() override { platform::SetGraphicsMode(); }
};

TEST_F(Display, ModeAndStartingPalette) {
  EXPECT_EQ(platform::DisplayModeNumber(), 19);
  EXPECT_EQ(platform::display::state.palette[9], (platform::Rgb6{21, 21, 63}));
  EXPECT_EQ(platform::display::state.palette[255], (platform::Rgb6{0, 0, 0}));
}

TEST_F(Display, SetPaletteEntryRules) {
  // The colour packs its three components into one number, the first in the lowest byte: 30, then
  // 20 times 256, then 10 times 65536, which the palette holds as 30, 20, 10.
  platform::SetPaletteEntry(71, 30 + 256 * 20 + 65536 * 10);
  EXPECT_EQ(platform::display::state.palette[71], (platform::Rgb6{30, 20, 10}));
  platform::SetPaletteEntry(71, -1);  // changes nothing
  EXPECT_EQ(platform::display::state.palette[71], (platform::Rgb6{30, 20, 10}));
  // 0x3F is 63, the largest value a component can hold, here in all three bytes at once.
  platform::SetPaletteEntry(4, 0x3F3F3F);
  EXPECT_EQ(platform::display::state.palette[4], (platform::Rgb6{63, 63, 63}));
  // Each value breaks one rule: 64 in the first, second and third byte in turn, a bit above the
  // third byte, and a negative number other than the -1 that is let through.
  for (int64_t bad :
       {int64_t{64}, int64_t{0x40 << 8}, int64_t{0x40} << 16, int64_t{1} << 24, int64_t{-2}}) {
    EXPECT_EQ(ErrorNumberOf([&] { platform::SetPaletteEntry(5, bad); }),
              platform::kIllegalFunctionCall)
        << bad;
  }
  // The entries run from 0 to 255, so 256 is the first number refused, even with a valid colour.
  EXPECT_EQ(ErrorNumberOf([] { platform::SetPaletteEntry(256, 0); }),
            platform::kIllegalFunctionCall);
}

TEST_F(Display, LinesIncludeBothEndpoints) {
  DrawLine(10, 10, 20, 15, 3, LineKind::Line);
  EXPECT_EQ(PixelAt(10, 10), 3);
  EXPECT_EQ(PixelAt(20, 15), 3);
  // Columns 10 to 20 are 11 with both ends counted, while the row changes by only 5.
  EXPECT_EQ(CountPixels(3), 11);  // one pixel a column for a shallow line
  // With both ends on one point there is no distance to step along, yet that pixel must still be
  // drawn.
  DrawLine(5, 5, 5, 5, 6, LineKind::Line);
  EXPECT_EQ(PixelAt(5, 5), 6);
}

TEST_F(Display, BoxesAndFilledBoxesInEitherCornerOrder) {
  DrawLine(30, 40, 10, 20, 7, LineKind::Box);
  // Columns 10 to 30 and rows 20 to 40 are 21 pixels each way. The top and bottom give 2 * 21, and
  // the two sides add 19 each because their corners are already counted, 80 in all.
  EXPECT_EQ(CountPixels(7), 2 * 21 + 2 * 19);
  EXPECT_EQ(PixelAt(20, 30), 0);  // outline only
  DrawLine(30, 40, 10, 20, 8, LineKind::FilledBox);
  // The filled box covers the earlier outline as well, so all 441 pixels hold the new attribute.
  EXPECT_EQ(CountPixels(8), 21 * 21);
}

TEST_F(Display, OffScreenPartsAreClipped) {
  DrawLine(-5, -5, 330, 210, 9, LineKind::FilledBox);
  EXPECT_EQ(CountPixels(9), 320 * 200);
  platform::ClearScreen();
  // Both corners lie on row 199, so top and bottom fall on the same row; cut to columns 0 to 319
  // it is 320 pixels.
  DrawLine(-10, 199, 400, 199, 2, LineKind::Box);
  EXPECT_EQ(CountPixels(2), 320);
  platform::ClearScreen();
  DrawLine(310, 190, 330, 210, 5, LineKind::Box);  // only the top and left sides show
  // The top shows columns 310 to 319 and the left side rows 190 to 199, 10 each with one corner
  // shared, so 19. The right and bottom sides must be dropped, not pulled in to the screen's edge,
  // which would raise the count.
  EXPECT_EQ(CountPixels(5), 10 + 10 - 1);
  platform::ClearScreen();
  // Both ends are off the screen but the line crosses it, so looking at the ends alone is not
  // enough to leave a line out.
  DrawLine(-100, -50, 400, 250, 4, LineKind::Line);
  EXPECT_GT(CountPixels(4), 0);
  // These three points lie just beyond the left, right and bottom edges. A point off the screen is
  // ignored without an error, whereas a negative attribute is an error even at a point on it.
  platform::PlotPixel(-1, 0, 4);
  platform::PlotPixel(320, 199, 4);
  platform::PlotPixel(0, 200, 4);
  EXPECT_EQ(ErrorNumberOf([] { platform::PlotPixel(1, 1, -1); }), platform::kIllegalFunctionCall);
}

TEST_F(Display, PrintAtDrawsCellsOnColourZeroAndMovesTheCursor) {
  // A screen full of 9 makes any pixel that the text leaves alone tell itself apart from the 0
  // behind the letters.
  DrawLine(0, 0, 319, 199, 9, LineKind::FilledBox);
  // Rows and columns count from 1 in cells of 8 by 8 pixels: row 2, column 3 begins at y = 8, x =
  // 16, and two characters reach to x = 31.
  platform::PrintAt(2, 3, 14, "A ");
  int lit = 0, black = 0;
  for (int y = 8; y < 16; ++y) {
    for (int x = 16; x < 32; ++x) {
      lit += PixelAt(x, y) == 14;
      black += PixelAt(x, y) == 0;
    }
  }
  EXPECT_GT(lit, 0);
  EXPECT_EQ(lit + black, 16 * 8);  // both cells are wholly repainted
  // The pixels just left and right of the two cells keep the 9 of the background.
  EXPECT_EQ(PixelAt(15, 8), 9);
  EXPECT_EQ(PixelAt(32, 8), 9);
  // After the text the cursor stands at the start of the next row.
  EXPECT_EQ(platform::display::state.cursorRow, 3);
  EXPECT_EQ(platform::display::state.cursorColumn, 1);
  // 200 / 8 gives 25 rows and 320 / 8 gives 40 columns, so row 26 and column 41 are the first ones
  // outside.
  EXPECT_EQ(ErrorNumberOf([] { platform::PrintAt(26, 1, 7, "x"); }),
            platform::kIllegalFunctionCall);
  EXPECT_EQ(ErrorNumberOf([] { platform::PrintAt(1, 41, 7, "x"); }),
            platform::kIllegalFunctionCall);
}

class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pointer and keyboard are shared by the whole program; starting from default values keeps
    // presses and keys that one test left unread out of the next.
    platform::input::pointer = {};
    platform::input::keyboard = {};
    platform::UseBackend(backend_);
  }
  // Key reads in a row are polls too: give them a script that lasts.
  static std::vector<platform::replay::ScriptCommand> LongPass() {
    platform::replay::ScriptCommand pass{};
    pass.kind = platform::replay::ScriptCommand::Kind::Pass;
    // Far more passes than any test here polls; emptying a full key buffer alone takes 16 reads.
    pass.passes = 1000;
    return {pass};
  }
  platform::headless::HeadlessBackend backend_{LongPass(), 0, "."};
};

TEST_F(Input, HideCounterShowsOnlyWhenShowsCatchUp) {
  EXPECT_FALSE(platform::PointerVisible());  // starts hidden
  platform::PointerShow();
  EXPECT_TRUE(platform::PointerVisible());
  platform::PointerShow();  // a show when visible does not bank
  // One hide is enough here; had the second show been counted, the pointer would still be visible.
  platform::PointerHide();
  EXPECT_FALSE(platform::PointerVisible());
  // This is the second hide in a row, so the first show only takes one of them back and the next
  // one brings the pointer into view.
  platform::PointerHide();
  platform::PointerShow();
  EXPECT_FALSE(platform::PointerVisible());
  platform::PointerShow();
  EXPECT_TRUE(platform::PointerVisible());
}

TEST_F(Input, PressesAreCountedUntilReadAndHeldStateIsSeparate) {
  platform::PointerClicked(platform::Button::Left);
  platform::PointerClicked(platform::Button::Left);
  platform::PointerButtonDown(platform::Button::Right);
  auto counts = platform::PointerPresses();
  EXPECT_EQ(counts.left, 2);
  EXPECT_EQ(counts.right, 1);
  // Reading the presses sets both counts back to zero, so a second read finds nothing new.
  counts = platform::PointerPresses();
  EXPECT_EQ(counts.left, 0);
  EXPECT_EQ(counts.right, 0);
  // A held button reads -1 and a free one 0. Reading the presses does not release it; only the
  // button going up does.
  EXPECT_EQ(platform::PointerButtons().right, -1);
  EXPECT_EQ(platform::PointerButtons().left, 0);
  platform::PointerButtonUp(platform::Button::Right);
  EXPECT_EQ(platform::PointerButtons().right, 0);
}

TEST_F(Input, PositionIsClampedToTheRange) {
  // The range is given as the two lowest and then the two highest coordinates, and the limits
  // themselves are allowed: 700 becomes 640.
  platform::PointerRange(0, 0, 640, 480);
  platform::PointerMovedTo(700, 300);
  EXPECT_EQ(platform::input::pointer.x, 640);
  EXPECT_EQ(platform::input::pointer.y, 300);
  platform::PointerRange(100, 10, 200, 20);  // narrowing the range moves the pointer in
  EXPECT_EQ(platform::input::pointer.x, 200);
  EXPECT_EQ(platform::input::pointer.y, 20);
  platform::PointerMovedTo(-5, -5);
  EXPECT_EQ(platform::input::pointer.x, 100);
  EXPECT_EQ(platform::input::pointer.y, 10);
}

TEST_F(Input, ReadKeyNeverWaitsAndKeepsExtendedKeysWhole) {
  EXPECT_EQ(platform::ReadKey(), "");
  platform::KeyTyped("a");
  // An extended key is two bytes, a NUL and a scan code, and one read must return both; split in
  // two, the second half would pass for an ordinary key.
  platform::KeyTyped(platform::ExtendedKey(platform::scan::kUp));
  EXPECT_EQ(platform::ReadKey(), "a");
  const std::string up = platform::ReadKey();
  ASSERT_EQ(up.size(), 2u);
  EXPECT_EQ(up[0], '\0');
  EXPECT_EQ(up[1], 72);
  EXPECT_EQ(platform::ReadKey(), "");
  for (int i = 0; i < 20; ++i) platform::KeyTyped("x");  // a full buffer drops the rest
  int read = 0;
  while (!platform::ReadKey().empty()) ++read;
  // Of the 20 keys typed the buffer keeps 15; the empty string of the sixteenth read ends the
  // loop.
  EXPECT_EQ(read, 15);
}

// Input from any source waits for the next poll, and reaches the program there in the order it
// came: what arrives during a tune or an animation counts at the poll after it.
TEST_F(Input, EventsReachTheProgramAtTheNextPollInOrder) {
  using Kind = platform::InputEvent::Kind;
  using platform::Button;
  platform::PointerRange(0, 0, 639, 199);
  platform::PostInputEvent(platform::MoveEvent(700, -3));
  platform::PostInputEvent(platform::ButtonEvent(Kind::Down, Button::Right));
  platform::InputEvent click = platform::ButtonEvent(Kind::Click, Button::Left);
  click.hasPlace = true;
  click.x = 40;
  click.y = 50;
  platform::PostInputEvent(click);
  platform::PostInputEvent(platform::KeyEvent("a"));
  EXPECT_TRUE(platform::InputWaiting());
  // The state is looked at directly because PointerPosition is itself a poll and would deliver the
  // waiting events.
  EXPECT_EQ(platform::input::pointer.x, 320);  // nothing has reached the program yet
  EXPECT_EQ(platform::PointerButtons().right, 0);

  const platform::PointerPoint at = platform::PointerPosition();  // a poll
  EXPECT_FALSE(platform::InputWaiting());
  EXPECT_EQ(at.x, 40);  // the move was kept to the range, then the click moved it
  EXPECT_EQ(at.y, 50);
  const platform::PressCounts presses = platform::PointerPresses();
  // A button going down counts as a press just as a click does, so each side has one.
  EXPECT_EQ(presses.left, 1);
  EXPECT_EQ(presses.right, 1);
  EXPECT_EQ(platform::PointerButtons().left, 0);  // a click is let go again
  EXPECT_EQ(platform::PointerButtons().right, -1);
  EXPECT_EQ(platform::ReadKey(), "a");

  platform::PostInputEvent(platform::MoveEvent(-9, 900));
  platform::PostInputEvent(platform::ButtonEvent(Kind::Up, Button::Right));
  // Called only for its poll: the move to (-9, 900) arrives as (0, 199), and the right button is
  // let go.
  platform::PointerPosition();
  EXPECT_EQ(platform::input::pointer.x, 0);
  EXPECT_EQ(platform::input::pointer.y, 199);
  EXPECT_EQ(platform::PointerButtons().right, 0);
}

// What the close actions below saw: a close action is a plain function.
int pointerXWhenClosed = -1;
int saves = 0;

// A close runs the close action once the poll has delivered the input that came before it.
TEST_F(Input, ACloseRunsAfterTheInputBeforeIt) {
  platform::PointerRange(0, 0, 639, 199);
  pointerXWhenClosed = -1;
  platform::SetCloseAction([] { pointerXWhenClosed = platform::input::pointer.x; });
  platform::PostInputEvent(platform::MoveEvent(100, 100));
  platform::PostInputEvent(platform::CloseEvent());
  EXPECT_THROW(platform::PointerPosition(), platform::ProgramEnded);
  platform::SetCloseAction(nullptr);
  EXPECT_EQ(pointerXWhenClosed, 100);
}

// Each observer sees each poll before the backend takes in its input and after the input has
// reached the program, with what follows it (a close, a hide), and every clock read with the value
// it gave, in the order the observers came.
TEST_F(Input, ObserversSeeEachPollAroundItsInputAndEveryClockRead) {
  std::string seen;
  struct Notes final : platform::PollObserver {
    Notes(std::string who, std::string& into) : name(std::move(who)), seen(into) {}
    void PollStarting() override { seen += name + " start " + Place() + "; "; }
    void PollDone(platform::AfterPoll after) override {
      const char* words[] = {"done ", "close ", "hide "};
      seen += name + " " + words[static_cast<int>(after)] + Place() + "; ";
    }
    void ClockRead(int64_t centiseconds) override {
      seen += name + " clock " + std::to_string(centiseconds) + "; ";
    }
    static std::string Place() {
      return std::to_string(platform::input::pointer.x) + "," +
             std::to_string(platform::input::pointer.y);
    }
    std::string name;
    std::string& seen;
  } first("a", seen), second("b", seen);
  platform::PointerRange(0, 0, 639, 199);
  platform::WatchPolls(&first);
  platform::WatchPolls(&second);
  platform::PostInputEvent(platform::MoveEvent(10, 20));
  platform::PointerPosition();
  const int32_t reads[] = {4321};
  platform::GiveClockReads(reads);
  platform::Clock();
  saves = 0;
  platform::SetCloseAction([] { ++saves; });
  platform::PostInputEvent(platform::HideEvent());
  platform::PointerPosition();
  platform::StopWatchingPolls(&first);
  platform::PostInputEvent(platform::CloseEvent());
  EXPECT_THROW(platform::PointerPosition(), platform::ProgramEnded);
  platform::SetCloseAction(nullptr);
  platform::StopWatchingPolls(&second);
  platform::PointerPosition();  // no longer watched
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(seen,
            "a start 320,100; b start 320,100; a done 10,20; b done 10,20; a clock 4321; "
            "b clock 4321; a start 10,20; b start 10,20; a hide 10,20; b hide 10,20; "
            "b start 10,20; b close 10,20; ");
}

}  // namespace
