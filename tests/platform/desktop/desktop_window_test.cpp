// The game in a real window on a virtual X display: what the window shows, clicks and keys through
// xdotool, restarts in the same window, and every way out.
#include "tests/support/desktop_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "asset_makers/icon_maker.h"
#include "state/state_file.h"
#include "tests/support/state_records.h"
// Last: Xlib's macros (None, Status, Bool) would clash with headers after it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using namespace testing_support;

platform::Money SavedJackpot(const fs::path& state) {
  return ReadMoneyRecord(state, state::record::Jackpot);
}

// A play adds a cent to the jackpot (or pays it out and starts it again at 1000.00 and a cent).
testing::AssertionResult OnePlayLater(platform::Money before, platform::Money after) {
  if (after.count == before.count + 100 || after.count == 1000'0100) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "jackpot " << after.count;
}

struct StartCase {
  const char* name;
  std::vector<std::string> options, env;
  PixelShape shape;
  Size window;
  friend void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }
};

class DesktopWindowStart : public DesktopWindow, public testing::WithParamInterface<StartCase> {};

TEST_P(DesktopWindowStart, ShowsTheHeadlessScreenScaledToTheLargestWholeMultiple) {
  const StartCase& c = GetParam();
  const Image screen = HeadlessScreen("");
  StartGame(c.options, c.env);
  const Comparison seen = WaitForScreen(screen, c.shape);
  EXPECT_EQ(seen.mismatches, 0) << seen.first << "\n" << GameErrors();
  XWindowAttributes a{};
  XGetWindowAttributes(x_, window_, &a);
  EXPECT_EQ(a.width, c.window.width);
  EXPECT_EQ(a.height, c.window.height);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, DesktopWindowStart,
    testing::Values(
        // 1280 × 1024 leaves no room beside a 1280 × 960 window for its frame.
        StartCase{"FourByThree", {}, {}, PixelShape::Tall, {960, 720}},
        StartCase{"SquarePixelsOption", {"--square-pixels"}, {}, PixelShape::Square, {960, 600}},
        StartCase{"SquarePixelsEnvironment",
                  {},
                  {"KORVELL_SQUARE_PIXELS=1"},
                  PixelShape::Square,
                  {960, 600}}),
    [](const testing::TestParamInfo<StartCase>& p) { return std::string(p.param.name); });

// The first window under a window manager: its frame inside the work area the desktop leaves
// (a panel on one side of it, or none), the window itself the largest whole multiple of the
// picture that fits there with the frame the window manager gives it (openbox's own is 1, 1, 20
// and 5 pixels; without title bars 1 each side).
enum class Frame { Titled, Border };
struct WorkAreaCase {
  const char* name;
  Size screen;
  Rect panel;  // a dock window that reserves its strip of the screen; none when of no size
  Size window;
  PixelShape shape = PixelShape::Tall;
  Frame frame = Frame::Titled;
  friend void PrintTo(const WorkAreaCase& c, std::ostream* out) { *out << c.name; }
};

class FirstWindow : public DesktopWindow, public testing::WithParamInterface<WorkAreaCase> {
 protected:
  FirstWindow() { desktop_ = GetParam().screen; }

  // Maps a dock window over the strip and reserves it, as a desktop's panel does.
  void AddPanel(const Rect& strip) {
    const Window panel = XCreateSimpleWindow(x_, DefaultRootWindow(x_), strip.x, strip.y,
                                             strip.width, strip.height, 0, 0, 0);
    const Atom type = XInternAtom(x_, "_NET_WM_WINDOW_TYPE", False);
    const long dock = static_cast<long>(XInternAtom(x_, "_NET_WM_WINDOW_TYPE_DOCK", False));
    XChangeProperty(x_, panel, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dock), 1);
    // left, right, top, bottom, then the start and end of each along its edge.
    long strut[12] = {};
    if (strip.x == 0 && strip.height == desktop_.height) {
      strut[0] = strip.width;
      strut[5] = desktop_.height - 1;
    } else {
      strut[3] = strip.height;
      strut[10] = strip.x;
      strut[11] = strip.x + strip.width - 1;
    }
    XChangeProperty(x_, panel, XInternAtom(x_, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
    XMapWindow(x_, panel);
    XFlush(x_);
  }

  // Four numbers of a window's CARDINAL property, or none.
  std::vector<long> Cardinals(Window w, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(x_, w, XInternAtom(x_, name, False), 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr && count == 4) {
      const auto* longs = reinterpret_cast<const long*>(data);
      values.assign(longs, longs + 4);
    }
    if (data != nullptr) XFree(data);
    return values;
  }

  Rect WorkArea() {
    const std::vector<long> a = Cardinals(DefaultRootWindow(x_), "_NET_WORKAREA");
    if (a.size() != 4) return Rect{};
    return Rect{static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]),
                static_cast<int>(a[3])};
  }
};

TEST_P(FirstWindow, FitsTheWorkAreaWithItsFrameAtAWholeMultipleOfThePicture) {
  const WorkAreaCase& c = GetParam();
  std::string config;
  if (c.frame == Frame::Border) {
    // The system's settings, and every window without its title bar.
    std::string settings = ReadFileText("/etc/xdg/openbox/rc.xml");
    const std::size_t at = settings.find("<applications>");
    if (at == std::string::npos) GTEST_SKIP() << "openbox's rc.xml is needed";
    settings.insert(at + std::string("<applications>").size(),
                    "<application class=\"*\"><decor>no</decor></application>");
    config = scratch_ / "rc.xml";
    WriteFileBytes(config, std::vector<uint8_t>(settings.begin(), settings.end()));
  }
  StartWindowManager(config);
  Rect work{0, 0, c.screen.width, c.screen.height};
  if (c.panel.width > 0) {
    AddPanel(c.panel);
    const Rect full = work;
    ASSERT_TRUE(WaitUntil([&] { return !(WorkArea() == full) && WorkArea().width > 0; }, 30s));
    work = WorkArea();
  }
  StartGame(c.shape == PixelShape::Square ? std::vector<std::string>{"--square-pixels"}
                                          : std::vector<std::string>{});
  std::vector<long> frame;  // left, right, top, bottom
  ASSERT_TRUE(WaitUntil(
      [&] {
        frame = Cardinals(window_, "_NET_FRAME_EXTENTS");
        return frame.size() == 4;
      },
      30s));
  // The window takes its size once its frame is known.
  WaitForWindowSize(c.window);
  const Size size = WindowSize();
  EXPECT_EQ(size, c.window) << size.width << "x" << size.height;
  EXPECT_EQ(size.width % 320, 0);
  EXPECT_EQ(size.width / 320 * (c.shape == PixelShape::Square ? 200 : 240), size.height);
  const Point origin = WindowOrigin();
  const Rect framed{origin.x - static_cast<int>(frame[0]), origin.y - static_cast<int>(frame[2]),
                    size.width + static_cast<int>(frame[0] + frame[1]),
                    size.height + static_cast<int>(frame[2] + frame[3])};
  EXPECT_GE(framed.x, work.x);
  EXPECT_GE(framed.y, work.y);
  EXPECT_LE(framed.x + framed.width, work.x + work.width);
  EXPECT_LE(framed.y + framed.height, work.y + work.height)
      << "framed " << framed.width << "x" << framed.height << " at " << framed.x << "," << framed.y
      << " in " << work.width << "x" << work.height << " at " << work.x << "," << work.y;
  CloseWindow(window_);
  EXPECT_EQ(WaitForGameToEnd(), 0) << GameErrors();
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FirstWindow,
    testing::Values(
        WorkAreaCase{"Screen1280x1024", {1280, 1024}, {}, {960, 720}},
        WorkAreaCase{"Screen1024x768", {1024, 768}, {}, {960, 720}},
        WorkAreaCase{"Screen1920x1080", {1920, 1080}, {}, {1280, 960}},
        WorkAreaCase{"Screen800x600", {800, 600}, {}, {640, 480}},
        WorkAreaCase{"PanelBelow", {1280, 1024}, {0, 904, 1280, 120}, {960, 720}},
        WorkAreaCase{"PanelBeside", {1280, 1024}, {0, 0, 400, 1024}, {640, 480}},
        WorkAreaCase{"TallPanelBelow", {1920, 1080}, {0, 900, 1920, 180}, {960, 720}},
        WorkAreaCase{"SquarePixels2560x1440", {2560, 1440}, {}, {2240, 1400}, PixelShape::Square},
        WorkAreaCase{"SquarePixelsDockBelow",
                     {1920, 1080},
                     {0, 1040, 1920, 40},
                     {1600, 1000},
                     PixelShape::Square},
        // 1280 × 960 fits 1290 × 970 with a border, but not with a title bar too.
        WorkAreaCase{"TitleBar1290x970", {1290, 970}, {}, {960, 720}},
        WorkAreaCase{
            "BorderOnly1290x970", {1290, 970}, {}, {1280, 960}, PixelShape::Tall, Frame::Border}),
    [](const testing::TestParamInfo<WorkAreaCase>& p) { return std::string(p.param.name); });

// The window's pixels by sharp scaling, worked out here from the window's size alone: the picture
// is k whole multiples of its shape, centred; each screen column is k window columns, each line k
// window lines with square pixels, and 6k/5 on average (as evenly as whole lines go) in 4:3.
Comparison CompareWithSharpScreen(const Image& window, const Image& screen, PixelShape shape) {
  const int lines = shape == PixelShape::Tall ? 240 : 200;
  const int k = std::min(window.width / 320, window.height / lines);
  const int x0 = (window.width - 320 * k) / 2, y0 = (window.height - lines * k) / 2;
  Comparison c;
  if (window.width == 0) return Comparison{1, "no capture of the window"};
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      const bool inside = x >= x0 && x < x0 + 320 * k && y >= y0 && y < y0 + lines * k;
      const int column = (x - x0) / k;
      const int line =
          shape == PixelShape::Square ? (y - y0) / k : (2 * (y - y0) + 1) * 200 / (2 * 240 * k);
      const Image::Rgb expected = inside ? screen.At(column, line) : Image::Rgb{0, 0, 0};
      if (window.At(x, y) == expected) continue;
      if (c.mismatches++ == 0) {
        c.first = "window pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") of " +
                  std::to_string(window.width) + "x" + std::to_string(window.height);
      }
    }
  }
  return c;
}

struct SharpCase {
  const char* name;
  std::vector<std::string> options;
  PixelShape shape;
  friend void PrintTo(const SharpCase& c, std::ostream* out) { *out << c.name; }
};

class SharpPixels : public DesktopWindow, public testing::WithParamInterface<SharpCase> {};

TEST_P(SharpPixels, EveryScreenPixelCoversTheSameWholeNumberOfWindowPixelsAtEverySize) {
  const SharpCase& c = GetParam();
  const Image start = HeadlessScreen("");
  StartGame(c.options);
  ASSERT_EQ(WaitForScreen(start, c.shape).mismatches, 0) << GameErrors();
  MoveWindow(Point{0, 0});  // the sizes below on the screen, where its pixels can be read
  for (const Size size :
       {Size{703, 611}, Size{1100, 700}, Size{900, 900}, Size{1279, 959}, Size{1280, 1024}}) {
    Xdotool({"windowsize", "--sync", std::to_string(window_), std::to_string(size.width),
             std::to_string(size.height)});
    ASSERT_TRUE(WaitForWindowSize(size)) << WindowSize().width << "x" << WindowSize().height;
    Comparison seen;
    WaitUntil(
        [&] {
          seen = CompareWithSharpScreen(Capture(window_), start, c.shape);
          return seen.mismatches == 0;
        },
        30s);
    EXPECT_EQ(seen.mismatches, 0) << size.width << "x" << size.height << ": " << seen.first;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SharpPixels,
    testing::Values(SharpCase{"FourByThree", {}, PixelShape::Tall},
                    SharpCase{"SquarePixels", {"--square-pixels"}, PixelShape::Square}),
    [](const testing::TestParamInfo<SharpCase>& p) { return std::string(p.param.name); });

// Filling the window, asked for by the option, and F12 between that and sharp pixels; clicks land
// through whichever scale is shown.
TEST_F(DesktopWindow, FillsTheWindowWhenAskedAndF12SwitchesBetweenFillingAndSharpPixels) {
  const Image start = HeadlessScreen("");
  const Image switchedOn = HeadlessScreen("click left 58 183\npass\n");
  StartGame({"--fill-window"});
  scaling_ = Scaling::Fill;
  Xdotool({"windowsize", "--sync", std::to_string(window_), "1100", "700"});
  Comparison seen = WaitForScreen(start);
  ASSERT_EQ(seen.mismatches, 0) << "filled: " << seen.first << "\n" << GameErrors();

  // Keys go to the window under the mouse: here in the bar left of either picture.
  auto pressF12 = [&] {
    Xdotool({"mousemove", "--window", std::to_string(window_), "--sync", "10", "10"});
    Xdotool({"key", "F12"});
  };
  pressF12();
  scaling_ = Scaling::Sharp;
  seen = WaitForScreen(start);
  EXPECT_EQ(seen.mismatches, 0) << "sharp: " << seen.first;
  ClickAt(58, 183);  // card 3's on/off button, through the sharp scale
  MoveOutOfTheWindow();
  seen = WaitForScreen(switchedOn);
  EXPECT_EQ(seen.mismatches, 0) << "sharp, clicked: " << seen.first;

  pressF12();
  scaling_ = Scaling::Fill;
  MoveOutOfTheWindow();
  seen = WaitForScreen(switchedOn);
  EXPECT_EQ(seen.mismatches, 0) << "filled again: " << seen.first;
  CloseWindow(window_);
  EXPECT_EQ(WaitForGameToEnd(), 0) << GameErrors();
  EXPECT_EQ(testing_support::ReadSingleRecord(StateFile(), state::record::CardOn(3)), -1.0f);
}

TEST_F(DesktopWindow, AResizedWindowShowsBlackBarsAndClicksLandThroughTheNewScale) {
  const Image start = HeadlessScreen("");
  const Image switchedOn = HeadlessScreen("click left 58 183\npass\n");
  StartGame();
  ASSERT_EQ(WaitForScreen(start).mismatches, 0) << GameErrors();
  MoveWindow(Point{0, 0});  // the sizes below on the screen, where its pixels can be read

  // Wider than the shape, then taller: the picture at a whole multiple with bars around it.
  for (const Size size : {Size{1100, 700}, Size{900, 900}}) {
    Xdotool({"windowsize", "--sync", std::to_string(window_), std::to_string(size.width),
             std::to_string(size.height)});
    const Comparison seen = WaitForScreen(start);
    EXPECT_EQ(seen.mismatches, 0) << size.width << "x" << size.height << ": " << seen.first;
  }
  ClickAt(58, 183);  // card 3's on/off button
  MoveOutOfTheWindow();
  const Comparison seen = WaitForScreen(switchedOn);
  EXPECT_EQ(seen.mismatches, 0) << seen.first;
}

// A window moved under a still mouse: the X server tells the window nothing of the mouse's new
// place in it, and the arrow must follow the mouse there all the same.
TEST_F(DesktopWindow, TheArrowStaysUnderAStillMouseWhenTheWindowMovesUnderIt) {
  const Image start = HeadlessScreen("");
  StartGame();
  ASSERT_EQ(WaitForScreen(start).mismatches, 0) << GameErrors();
  // Small enough to move about the desktop, with the mouse outside it.
  Xdotool({"windowsize", "--sync", std::to_string(window_), "640", "480"});
  MoveWindow(Point{100, 100});
  ASSERT_EQ(WaitForScreen(start).mismatches, 0);

  MoveTo(320, 100);  // window pixel (320, 240)
  EXPECT_TRUE(WaitForArrowAt(start, Point{320, 100}));
  MoveWindow(Point{200, 140});
  ASSERT_TRUE(WaitUntil([&] { return WindowOrigin() == Point{200, 140}; }, 30s));
  // The mouse is now at window pixel (220, 200): 2.4 window lines to a screen line.
  EXPECT_TRUE(WaitForArrowAt(start, Point{220, 83}));
}

TEST_F(DesktopWindow, ClickOnTheThirdLampDrawsAndClosingAfterwardsSavesTheMoney) {
  const Image start = HeadlessScreen("");
  const platform::Money jackpot = SavedJackpot(StateFile());
  StartGame();
  ASSERT_EQ(WaitForScreen(start).mismatches, 0) << GameErrors();

  ClickAt(620, 8);
  MoveOutOfTheWindow();
  EXPECT_TRUE(WaitForTheDrawToShow(start));
  // Closed in the middle of the draw: the draw finishes at once, then the game saves and ends.
  CloseWindow(window_);
  EXPECT_EQ(WaitForGameToEnd(), 0) << GameErrors();
  EXPECT_TRUE(OnePlayLater(jackpot, SavedJackpot(StateFile())));
}

TEST_F(DesktopWindow, PayoffScreenWaitsForEscapeAndTheGameRestartsInTheSameWindow) {
  const Image start = HeadlessScreen("");
  const Image payoffs = HeadlessScreen("click left 583 8\npass\n");
  StartGame();
  ASSERT_EQ(WaitForScreen(start).mismatches, 0) << GameErrors();

  ClickAt(583, 8);  // the middle lamp; the payoff screen hides the pointer
  const Comparison shown = WaitForScreen(payoffs);
  ASSERT_EQ(shown.mismatches, 0) << shown.first;
  Xdotool({"key", "space"});  // ignored: only Esc leaves
  Xdotool({"key", "Escape"});
  MoveOutOfTheWindow();
  const Comparison again = WaitForScreen(start);
  EXPECT_EQ(again.mismatches, 0) << again.first;
  EXPECT_EQ(FindWindow(kTitle), window_);

  CloseWindow(window_);
  EXPECT_EQ(WaitForGameToEnd(), 0) << GameErrors();
}

// Every way out of the main screen saves the money and the card flags, and ends the game normally.
class WaysOut : public DesktopWindow, public testing::WithParamInterface<const char*> {};

TEST_P(WaysOut, SaveTheCardSwitchedOnJustBefore) {
  const std::string way = GetParam();
  const Image start = HeadlessScreen("");
  const Image switchedOn = HeadlessScreen("click left 58 183\npass\n");
  ASSERT_EQ(testing_support::ReadSingleRecord(StateFile(), state::record::CardOn(3)),
            0.0f);  // card 3 starts off
  StartGame();
  // Click only once the game shows its screen: a click before that may reach no window.
  ASSERT_EQ(WaitForScreen(start).mismatches, 0) << GameErrors();
  ClickAt(58, 183);  // card 3's on/off button
  MoveOutOfTheWindow();
  const Comparison seen = WaitForScreen(switchedOn);
  ASSERT_EQ(seen.mismatches, 0) << seen.first << "\n" << GameErrors();

  if (way == "Escape") {
    MoveTo(320, 100);  // keys go to the window under the pointer
    Xdotool({"key", "Escape"});
  } else if (way == "CloseWindow") {
    CloseWindow(window_);
  } else if (way == "DestroyWindow") {  // by another program
    Xdotool({"windowclose", std::to_string(window_)});
  } else if (way == "Interrupt") {
    ::kill(gamePid_, SIGINT);
  } else if (way == "Terminate") {
    ::kill(gamePid_, SIGTERM);
  } else if (way == "Hangup") {
    ::kill(gamePid_, SIGHUP);
  }
  EXPECT_EQ(WaitForGameToEnd(), 0) << GameErrors();
  EXPECT_EQ(testing_support::ReadSingleRecord(StateFile(), state::record::CardOn(3)), -1.0f);
  // Nothing to say: a window destroyed from outside meets the game's requests gone, as expected.
  EXPECT_EQ(GameErrors(), "");
}

INSTANTIATE_TEST_SUITE_P(MainScreen, WaysOut,
                         testing::Values("Escape", "CloseWindow", "DestroyWindow", "Interrupt",
                                         "Terminate", "Hangup"),
                         [](const testing::TestParamInfo<const char*>& p) {
                           return std::string(p.param);
                         });

// Without a sound device the game says so once and plays on: a draw is six notes.
TEST_F(DesktopWindow, NoSoundDeviceIsSaidOnceAndTheGamePlaysOnSilently) {
  const Image start = HeadlessScreen("");
  const platform::Money jackpot = SavedJackpot(StateFile());
  StartGame({}, {"SDL_AUDIODRIVER=alsa", "AUDIODEV=hw:99,0"});  // a device no machine has
  ASSERT_EQ(WaitForScreen(start).mismatches, 0) << GameErrors();
  ClickAt(620, 8);
  MoveOutOfTheWindow();
  EXPECT_TRUE(WaitForTheDrawToShow(start));
  CloseWindow(window_);
  EXPECT_EQ(WaitForGameToEnd(), 0) << GameErrors();
  EXPECT_EQ(GameErrors(), "korvell: no sound device; playing silently\n");
  EXPECT_TRUE(OnePlayLater(jackpot, SavedJackpot(StateFile())));
}

TEST_F(DesktopWindow, FailureShowsItsMessageInADialogAndOnStandardErrorAndExitsWithOne) {
  fs::remove(StateFile());
  StartGame();
  const Window dialog = FindWindow(std::string(kTitle) + " - error");
  ASSERT_NE(dialog, 0u) << GameErrors();
  CloseWindow(dialog);
  EXPECT_EQ(WaitForGameToEnd(), 1);
  // The message names the game folder it was looked for in.
  EXPECT_EQ(GameErrors(),
            "korvell: File not found: jackpot.odf\nGame folder: " + game_.Path().string() + "\n");
  EXPECT_FALSE(fs::exists(StateFile()));
}

// One game per folder: a second start on the folder of a game that plays says so in a dialog of
// its own and on standard error, opens no window, writes nothing and ends with status 1; the first
// plays on and its save stays.
TEST_F(DesktopWindow, ASecondStartOnTheFolderOfAGameThatPlaysIsRefused) {
  const Image start = HeadlessScreen("");
  const platform::Money jackpot = SavedJackpot(StateFile());
  StartGame();
  ASSERT_EQ(WaitForScreen(start).mismatches, 0) << GameErrors();
  TempFolder before;
  fs::copy(game_.Path(), before.Path());
  const std::string secondErrors = scratch_ / "second.err";
  const pid_t second =
      Spawn({KORVELL_DESKTOP_PATH, "--dir", game_.Path().string()},
            {"SDL_AUDIODRIVER=dummy", "LSAN_OPTIONS=suppressions=" KORVELL_SOURCE_DIR
                                      "/tests/platform/desktop/desktop_lsan.supp"},
            secondErrors);
  ASSERT_GT(second, 0);
  const Window dialog = FindWindow(std::string(kTitle) + " - error");
  EXPECT_NE(dialog, 0u) << ReadFileText(secondErrors) << WindowTree();
  EXPECT_EQ(WindowTitled(DefaultRootWindow(x_), kTitle, 3), window_);
  CloseWindow(dialog);
  EXPECT_EQ(WaitForExit(second, 60s), 1);
  EXPECT_EQ(ReadFileText(secondErrors),
            "korvell: The game is already running in this game folder.\nGame folder: " +
                game_.Path().string() + "\n");
  EXPECT_EQ(FolderDifferences(before.Path(), game_.Path()), "");

  ClickAt(620, 8);
  MoveOutOfTheWindow();
  EXPECT_TRUE(WaitForTheDrawToShow(start));
  CloseWindow(window_);
  EXPECT_EQ(WaitForGameToEnd(), 0) << GameErrors();
  EXPECT_TRUE(OnePlayLater(jackpot, SavedJackpot(StateFile())));
}

// With no display SDL would fall back to a driver that shows nothing, and the game would play on
// unseen until killed. The game's line is the only one: the video drivers SDL tries say nothing
// of their own (Wayland's about a missing XDG_RUNTIME_DIR).
TEST(DesktopWithoutDisplay, SaysSoInOneLineAndExitsWithOne) {
  TempFolder game;
  testing_support::MakeGameFolder(game.Path());
  const auto r = testing_support::RunCommand({"/usr/bin/timeout", "20", "/usr/bin/env", "-u",
                                              "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u",
                                              "SDL_VIDEODRIVER", "-u", "XDG_RUNTIME_DIR",
                                              KORVELL_DESKTOP_PATH, "--dir", game.Path().string()});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.standardError, "korvell: cannot open the game's window: no display\n");

  // The player's folder, made to be held, is not left behind empty.
  TempFolder data;
  const auto player = testing_support::RunCommand(
      {"/usr/bin/timeout", "20", "/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u",
       "SDL_VIDEODRIVER", "XDG_DATA_HOME=" + data.Path().string(), KORVELL_DESKTOP_PATH});
  EXPECT_EQ(player.exitStatus, 1) << player.standardError;
  EXPECT_TRUE(fs::is_empty(data.Path()));
}

TEST_F(DesktopWindow, TheWindowCarriesTheGamesIcon) {
  StartGame();
  const Atom icon = XInternAtom(x_, "_NET_WM_ICON", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(x_, window_, icon, 0, 1 << 16, False, AnyPropertyType, &type,
                               &format, &count, &after, &data),
            Success);
  ASSERT_NE(data, nullptr) << "no icon";
  // Format 32 properties come as longs: width, height, then one ARGB pixel each.
  const auto* values = reinterpret_cast<const unsigned long*>(data);
  const std::vector<uint8_t> expected = asset_makers::IconPixels(64);
  ASSERT_EQ(count, 2u + 64 * 64);
  EXPECT_EQ(values[0], 64u);
  EXPECT_EQ(values[1], 64u);
  int differing = 0;
  for (std::size_t i = 0; i < 64 * 64; ++i) {
    const uint8_t* p = &expected[i * 4];
    const unsigned long argb =
        (static_cast<unsigned long>(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
    differing += (values[2 + i] & 0xFFFFFFFFul) != argb;
  }
  XFree(data);
  EXPECT_EQ(differing, 0);
}

// Under a window manager, as on a desktop: full screen on and off by either key.
class FullScreen : public DesktopWindow, public testing::WithParamInterface<const char*> {};

TEST_P(FullScreen, FillsTheScreenWithBarsKeepsClicksInPlaceAndRestoresTheWindow) {
  StartWindowManager();
  const Image start = HeadlessScreen("");
  const Image switchedOn = HeadlessScreen("click left 58 183\npass\n");
  StartGame();
  ASSERT_EQ(WaitForScreen(start).mismatches, 0) << GameErrors();
  const Size windowed = WindowSize();

  MoveTo(320, 100);  // keys go to the window under the pointer
  Xdotool({"key", GetParam()});
  ASSERT_TRUE(WaitForFullScreen()) << WindowSize().width << "x" << WindowSize().height << " at "
                                   << WindowOrigin().x << "," << WindowOrigin().y;
  // As it switches, SDL puts the mouse back at its place in the window, and may do so after the
  // window manager is done: a mouse moved before the game has caught up would be moved back.
  ASSERT_TRUE(WaitForArrowUnderTheMouse(start));
  MoveOutOfTheWindow();  // into the bar below the picture, where no arrow is drawn
  // 1280 × 1024 holds the 4:3 picture at 1280 × 960: bars above and below.
  const Comparison full = WaitForScreen(start);
  EXPECT_EQ(full.mismatches, 0) << full.first;
  ClickAt(58, 183);  // card 3's on/off button, through the full-screen scale
  MoveOutOfTheWindow();
  const Comparison clicked = WaitForScreen(switchedOn);
  EXPECT_EQ(clicked.mismatches, 0) << clicked.first;

  MoveTo(320, 100);
  Xdotool({"key", GetParam()});
  EXPECT_TRUE(WaitForWindowSize(windowed)) << WindowSize().width << "x" << WindowSize().height;
  ASSERT_TRUE(WaitForArrowUnderTheMouse(switchedOn));
  MoveOutOfTheWindow();
  const Comparison back = WaitForScreen(switchedOn);
  EXPECT_EQ(back.mismatches, 0) << back.first;
}

INSTANTIATE_TEST_SUITE_P(Keys, FullScreen, testing::Values("F11", "alt+Return"),
                         [](const testing::TestParamInfo<const char*>& p) {
                           return std::string(p.index == 0 ? "F11" : "AltEnter");
                         });

TEST_F(DesktopWindow, TheWindowIsNeverMadeSmallerThanThePictureAtOneToOne) {
  StartWindowManager();
  StartGame();
  const Size before = WindowSize();
  Xdotool({"windowsize", std::to_string(window_), "330", "200"});
  ASSERT_TRUE(WaitUntil([&] { return !(WindowSize() == before); }, 30s));
  const Size size = WindowSize();
  EXPECT_GE(size.width, 320);
  EXPECT_GE(size.height, 240) << "the 4:3 picture is 320 × 240 at 1:1";
}

// Installed into a fresh prefix and started by a player with an empty home folder: the game makes
// its folder, in which it puts only the first-install state, shows the first-install screen from
// the data folder it finds beside itself, saves its money and shows it on the next start.
TEST_F(DesktopWindow, TheInstalledGameMakesItsFolderOnTheFirstStartAndShowsTheSavedMoneyNext) {
  TempFolder root, home;
  const auto installed = testing_support::RunCommand(
      {"/bin/sh", "-c", "DESTDIR=\"$1\" \"$2\" --install \"$3\" --prefix /usr >/dev/null", "sh",
       root.Path().string(), KORVELL_CMAKE_COMMAND, KORVELL_BUILD_DIR});
  ASSERT_EQ(installed.exitStatus, 0) << installed.standardError;
  const fs::path usr = root.Path() / "usr";
  for (const auto& [tool, file] :
       {std::pair{"desktop-file-validate", usr / "share/applications/korvell.desktop"},
        std::pair{"appstreamcli", usr / "share/metainfo/org.korvell.lottery.metainfo.xml"}}) {
    ASSERT_TRUE(fs::exists(file)) << file;
    if (!OnPath(tool)) GTEST_SKIP() << tool << " is needed (scripts/install-deps installs it)";
    std::vector<std::string> check = {"/usr/bin/env", tool};
    if (std::string(tool) == "appstreamcli") check.insert(check.end(), {"validate", "--no-net"});
    check.push_back(file.string());
    const auto valid = testing_support::RunCommand(check);
    EXPECT_EQ(valid.exitStatus, 0) << tool << ": " << valid.standardError;
  }
  for (const int size : {16, 48, 256}) {
    const std::string icon = std::to_string(size) + "x" + std::to_string(size);
    EXPECT_EQ(
        testing_support::ReadPng(usr / "share/icons/hicolor" / icon / "apps/korvell.png").width,
        size);
  }

  TempFolder data;  // the game folder that korvell-assets makes, but for its jackpot.odf
  fs::copy(game_.Path(), data.Path());
  fs::remove(data.Path() / "jackpot.odf");
  EXPECT_EQ(FolderDifferences(data.Path(), usr / "share/games/korvell"), "");

  const std::string korvell = (usr / "bin/korvell").string();
  const std::vector<std::string> player = {"HOME=" + home.Path().string(), "XDG_DATA_HOME="};
  const fs::path folder = home.Path() / ".local/share/korvell";
  const Image firstInstall = HeadlessScreen("");  // game_ is a first-install folder
  StartProgram(korvell, {}, player);
  window_ = FindWindow(kTitle);
  ASSERT_NE(window_, 0u) << GameErrors();
  const Comparison first = WaitForScreen(firstInstall);
  ASSERT_EQ(first.mismatches, 0) << first.first << "\n" << GameErrors();
  ClickAt(620, 8);  // a play
  MoveOutOfTheWindow();
  ASSERT_TRUE(WaitForTheDrawToShow(firstInstall));
  CloseWindow(window_);
  ASSERT_EQ(WaitForGameToEnd(), 0) << GameErrors();
  // A play adds a cent to the first-install jackpot of 1000.00, or pays it and starts it afresh.
  EXPECT_EQ(SavedJackpot(folder / "jackpot.odf").count, 1000'0100);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"jackpot.odf"});

  fs::copy_file(folder / "jackpot.odf", game_.Path() / "jackpot.odf",
                fs::copy_options::overwrite_existing);
  const auto saved =
      testing_support::RunGame(game_.Path(), "screenshot shot.png\n", scratch_.Path());
  ASSERT_EQ(saved.exitStatus, 0) << saved.standardError;
  const Image savedScreen = testing_support::ReadPng(scratch_.Path() / "shot.png");
  StartProgram(korvell, {}, player);
  window_ = FindWindow(kTitle);
  ASSERT_NE(window_, 0u) << GameErrors();
  const Comparison again = WaitForScreen(savedScreen);
  EXPECT_EQ(again.mismatches, 0) << again.first;
  CloseWindow(window_);
  EXPECT_EQ(WaitForGameToEnd(), 0) << GameErrors();
}

// A picture of the player's in the game folder is drawn in place of the game's own, which the
// game started from the build reads from the data folder the build lays out beside it.
TEST_F(DesktopWindow, APictureInThePlayersFolderWinsOverTheGamesOwn) {
  TempFolder home;
  const fs::path folder = home.Path() / ".local/share/korvell";
  fs::create_directories(folder);
  fs::copy_file(game_.Path() / "jackpot.odf", folder / "jackpot.odf");
  const Image theGames = HeadlessScreen("");
  std::vector<uint8_t> own = ReadFileBytes(game_.Path() / "stoplite.scr");
  for (std::size_t i = 200; i < 600; ++i) own[i] ^= 0x0f;  // the lamps, re-coloured
  WriteFileBytes(folder / "StopLite.SCR", own);
  WriteFileBytes(game_.Path() / "stoplite.scr", own);
  const Image players = HeadlessScreen("");
  ASSERT_NE(players.rgb, theGames.rgb);

  StartProgram(KORVELL_DESKTOP_PATH, {}, {"HOME=" + home.Path().string(), "XDG_DATA_HOME="});
  window_ = FindWindow(kTitle);
  ASSERT_NE(window_, 0u) << GameErrors();
  const Comparison shown = WaitForScreen(players);
  EXPECT_EQ(shown.mismatches, 0) << shown.first;
  CloseWindow(window_);
  EXPECT_EQ(WaitForGameToEnd(), 0) << GameErrors();
  EXPECT_EQ(ReadFileBytes(folder / "StopLite.SCR"), own);
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"StopLite.SCR", "jackpot.odf"}));
}

// The game copied into a folder of its own, as an install elsewhere would hold it.
class CopiedInstall : public DesktopWindow {
 protected:
  // Starts the copy in install/games with home as the player's home, waits for its failure dialog,
  // closes it, and sees the game end with status 1.
  void FailAtStart(const fs::path& install, const fs::path& home) {
    StartProgram((install / "games/korvell").string(), {},
                 {"HOME=" + home.string(), "XDG_DATA_HOME="});
    const Window dialog = FindWindow(std::string(kTitle) + " - error");
    ASSERT_NE(dialog, 0u) << GameErrors();
    CloseWindow(dialog);
    EXPECT_EQ(WaitForGameToEnd(), 1);
  }
};

// A program copied away from the install finds no data folder beside it, and says so.
TEST_F(CopiedInstall, AGameWithoutItsDataFolderSaysWhereItLooked) {
  TempFolder install, home;
  fs::create_directories(install.Path() / "games");
  fs::copy_file(KORVELL_DESKTOP_PATH, install.Path() / "games/korvell");
  ASSERT_NO_FATAL_FAILURE(FailAtStart(install.Path(), home.Path()));
  EXPECT_NE(GameErrors().find("there is no folder " +
                              (install.Path() / "share/games/korvell").string() + " beside"),
            std::string::npos)
      << GameErrors();
}

// A picture of the data folder missing or damaged: the game's own words, then the folder it was
// read from, or both folders it was looked for in, and what puts the game's own files back.
struct DataFolderFault {
  const char* name;
  bool removed;  // else damaged
  friend void PrintTo(const DataFolderFault& c, std::ostream* out) { *out << c.name; }
};

class ADataFolderFault : public CopiedInstall,
                         public testing::WithParamInterface<DataFolderFault> {};

TEST_P(ADataFolderFault, NamesTheFolderThePictureWasReadFromOrLookedForIn) {
  TempFolder install, home;
  const fs::path data = install.Path() / "share/games/korvell";
  fs::create_directories(install.Path() / "games");
  fs::create_directories(data.parent_path());
  fs::copy_file(KORVELL_DESKTOP_PATH, install.Path() / "games/korvell");
  fs::copy(fs::path(KORVELL_BUILD_DIR) / "share/games/korvell", data);
  if (GetParam().removed) {
    fs::remove(data / "plcard1.scr");
  } else {
    WriteFileBytes(data / "plcard1.scr", std::vector<uint8_t>(100, 0));
  }
  ASSERT_NO_FATAL_FAILURE(FailAtStart(install.Path(), home.Path()));
  const std::string players = (home.Path() / ".local/share/korvell").string();
  EXPECT_EQ(GameErrors(),
            GetParam().removed
                ? "korvell: File not found: plcard1.scr\nLooked for in the game folder " + players +
                      " and the data folder " + data.string() +
                      " (reinstalling the game's package puts the game's own files back)\n"
                : "korvell: Bad file mode: plcard1.scr\nData folder: " + data.string() +
                      " (the game's own files: reinstalling the game's package puts them back)\n");
}

INSTANTIATE_TEST_SUITE_P(Pictures, ADataFolderFault,
                         testing::Values(DataFolderFault{"Missing", true},
                                         DataFolderFault{"Damaged", false}),
                         [](const testing::TestParamInfo<DataFolderFault>& p) {
                           return std::string(p.param.name);
                         });

// After an upgrade a player's folder holds only its state file. In the window, --dir reads what the
// folder lacks from the data folder, as for the player's folder, and writes nothing there;
// korvell-headless plays the one folder as it stands, and says how to make the rest.
TEST_F(DesktopWindow, WithDirAFolderOfAStateFileAloneIsPlayedWithTheDataFolder) {
  const Image start = HeadlessScreen("");
  TempFolder only;
  fs::copy_file(StateFile(), only.Path() / "jackpot.odf");
  const std::string folder = only.Path().string();
  const auto headless = RunGame(only.Path(), "", scratch_.Path());
  EXPECT_EQ(headless.exitStatus, 1);
  EXPECT_EQ(headless.standardError,
            "korvell-headless: File not found: plcard1.scr\nkorvell-headless: the game folder " +
                folder + " lacks the game's own files; korvell-assets " + folder +
                " writes them beside its state file\n");

  StartProgram(KORVELL_DESKTOP_PATH, {"--dir", folder}, {});
  window_ = FindWindow(kTitle);
  ASSERT_NE(window_, 0u) << GameErrors();
  const Comparison shown = WaitForScreen(start);
  EXPECT_EQ(shown.mismatches, 0) << shown.first << "\n" << GameErrors();
  CloseWindow(window_);
  EXPECT_EQ(WaitForGameToEnd(), 0) << GameErrors();
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(only.Path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"jackpot.odf"});
}

TEST_F(DesktopWindow, AGameFolderThatCannotBeMadeIsAFailureInADialogAndOnStandardError) {
  const fs::path notAFolder = scratch_.Path() / "data";
  testing_support::WriteFileBytes(notAFolder, {0});
  StartProgram(KORVELL_DESKTOP_PATH, {}, {"XDG_DATA_HOME=" + notAFolder.string()});
  const Window dialog = FindWindow(std::string(kTitle) + " - error");
  ASSERT_NE(dialog, 0u) << GameErrors();
  CloseWindow(dialog);
  EXPECT_EQ(WaitForGameToEnd(), 1);
  EXPECT_NE(GameErrors().find("korvell: The game folder " + (notAFolder / "korvell").string() +
                              " cannot be made"),
            std::string::npos)
      << GameErrors();
}

// A recording or a screens file that cannot be made, and a recording to replay that cannot be read,
// are found before the window opens, and said as every failure is: in a dialog and on standard
// error, with the reason. The game ends before it plays, as korvell-headless does.
struct UnusableFileCase {
  const char* name;
  const char* option;
  const char* said;  // before the file's name
  int status;
  friend void PrintTo(const UnusableFileCase& c, std::ostream* out) { *out << c.name; }
};

class AnUnusableFile : public DesktopWindow,
                       public testing::WithParamInterface<UnusableFileCase> {};

TEST_P(AnUnusableFile, IsAFailureInADialogWithItsReasonBeforeTheWindowOpens) {
  const UnusableFileCase& c = GetParam();
  TempFolder before;
  fs::copy(game_.Path(), before.Path());
  const std::string file = (scratch_.Path() / "none" / "file.txt").string();
  StartProgram(KORVELL_DESKTOP_PATH, {"--dir", game_.Path().string(), c.option, file}, {});
  const Window dialog = FindWindow(std::string(kTitle) + " - error");
  ASSERT_NE(dialog, 0u) << GameErrors() << WindowTree();
  EXPECT_EQ(WindowTitled(DefaultRootWindow(x_), kTitle, 3), 0u) << "the game's window opened";
  CloseWindow(dialog);
  EXPECT_EQ(WaitForGameToEnd(), c.status);
  EXPECT_EQ(GameErrors(),
            "korvell: " + std::string(c.said) + file + ": No such file or directory\n");
  EXPECT_EQ(FolderDifferences(before.Path(), game_.Path()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Options, AnUnusableFile,
    testing::Values(UnusableFileCase{"Record", "--record", "cannot write ", 1},
                    UnusableFileCase{"Screens", "--screens", "cannot write ", 1},
                    UnusableFileCase{"Replay", "--replay", "cannot read the recording ", 2}),
    [](const testing::TestParamInfo<UnusableFileCase>& p) { return std::string(p.param.name); });

// A long failure reads as one line on the terminal, and in a dialog that a small screen holds.
TEST_F(DesktopWindow, ALongFailureIsOneLineOnTheTerminalAndWrappedInTheDialog) {
  testing_support::WriteMoneyRecord(StateFile(), state::record::Jackpot,
                                    platform::Money{std::numeric_limits<int64_t>::max()});
  StartGame();
  const Window dialog = FindWindow(std::string(kTitle) + " - error");
  ASSERT_NE(dialog, 0u) << GameErrors();
  XWindowAttributes a{};
  XGetWindowAttributes(x_, dialog, &a);
  EXPECT_LE(a.width, 640) << "the dialog is " << a.width << " pixels wide";
  CloseWindow(dialog);
  EXPECT_EQ(WaitForGameToEnd(), 1);
  const std::string said = GameErrors();
  EXPECT_EQ(said.rfind("korvell: jackpot.odf, record 1 (the jackpot): Overflow at every play; to "
                       "start afresh see \"Resetting money or colours\" in man korvell or the "
                       "README\nGame folder: ",
                       0),
            0u)
      << said;
}

TEST_F(DesktopWindow, WithDirAMissingFolderIsNamedAndNothingIsWritten) {
  const fs::path missing = scratch_.Path() / "no-such-folder";
  StartProgram(KORVELL_DESKTOP_PATH, {"--dir", missing.string()}, {});
  const Window dialog = FindWindow(std::string(kTitle) + " - error");
  ASSERT_NE(dialog, 0u) << GameErrors();
  CloseWindow(dialog);
  EXPECT_EQ(WaitForGameToEnd(), 1);
  EXPECT_NE(
      GameErrors().find("\nGame folder: " + missing.string() + " (there is no such folder)\n"),
      std::string::npos)
      << GameErrors();
  EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
