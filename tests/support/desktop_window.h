// The game in a real window on a virtual X display, for the tests: the display, the game's
// window found by its title, its pixels read exactly, clicks and keys through xdotool, and the
// headless game's screens to compare them with. Xlib stays in desktop_window.cpp: a test that asks
// X itself includes it on its own.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/desktop/pointer_arrow.h"
#include "platform/view_transform.h"
#include "tests/support/png_images.h"
#include "tests/support/program_runs.h"
#include "tests/support/temp_folder.h"

struct _XDisplay;

namespace testing_support {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::PictureRect;
using platform::PixelShape;
using platform::Point;
using platform::PointerUnitsAt;
using platform::Rect;
using platform::Scaling;
using platform::Size;

// An X window, as Xlib's Window is.
using XWindowId = unsigned long;

inline constexpr const char* kTitle = "The Korvell Lottery";

bool OnPath(const std::string& program);

// Starts a program in the background with extra environment variables; its standard error goes to
// a file.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
            const std::string& errorFile);

// The exit status, or -1 when the process has not ended in time (it is then killed).
int WaitForExit(pid_t pid, std::chrono::steady_clock::duration timeout);

bool WaitUntil(const std::function<bool()>& condition, std::chrono::steady_clock::duration timeout);

// What the window shows of a screen: each window pixel is the screen pixel of its pointer units in
// the picture scaled so, the bars are black. Window pixels of the screen pixels in `ignored` are
// not compared.
struct Comparison {
  int mismatches = 0;
  std::string first;
};
Comparison CompareWithScreen(const Image& window, const Image& screen, PixelShape shape,
                             Rect ignored = {}, Scaling scaling = Scaling::Sharp);

// One virtual X display, a game folder, and the game in a window on it. X's windows are their
// ids (Xlib's Window); x_ is the test's own connection, for a test that asks X itself.
class DesktopWindow : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  bool StartDisplay();

  // Runs xdotool; its output.
  std::string Xdotool(const std::vector<std::string>& args);

  // The name of a top-level window, from _NET_WM_NAME or WM_NAME.
  std::string WindowName(XWindowId w);

  // The first viewable window of the title at or below w (a window manager puts the game's window
  // into a frame of its own), or 0.
  XWindowId WindowTitled(XWindowId w, const std::string& title, int depth);

  // The mapped window of the title, waiting for it to appear; 0 when none does.
  XWindowId FindWindow(const std::string& title);
  void StartGame(const std::vector<std::string>& options = {},
                 const std::vector<std::string>& env = {});

  // Starts a game program (which need not open its window).
  void StartProgram(const std::string& program, const std::vector<std::string>& args,
                    const std::vector<std::string>& env);

  // A window manager on the display, as a desktop has: it frames windows and carries out full
  // screen and size limits. Its settings are the system's, or those of the file.
  void StartWindowManager(const std::string& configFile = "");

  // The display's windows, for a failure's message.
  std::string WindowTree();
  Size WindowSize();
  bool WaitForWindowSize(Size size);

  // Where the window's top-left pixel is on the screen.
  Point WindowOrigin();

  // Full screen is done when the window covers the screen: a window manager may give the window
  // its new size before it moves it to the screen's corner.
  bool WaitForFullScreen();
  int WaitForGameToEnd();

  // The window's pixels; an empty image when it cannot be read, such as a window that reaches
  // beyond the screen.
  Image Capture(XWindowId w);

  // Waits until the window shows the headless screen; the last comparison.
  Comparison WaitForScreen(const Image& screen, PixelShape shape = PixelShape::Tall);

  // After a click on the third lamp (620, 8): the draw shows, the bankroll or the balls rolling
  // into the top row differ from the screen before it. The arrow of the click may still be shown
  // over the lamp, and a close handled before the draw starts would save with no play made.
  bool WaitForTheDrawToShow(const Image& before);

  // The window shows the headless screen with the arrow's tip at the pointer units, and no arrow
  // elsewhere: the arrow's cells, one screen pixel more each way for a tip that falls inside a
  // screen pixel, are left out of the comparison, and must differ from the screen.
  bool ShowsArrowAt(const Image& seen, const Image& screen, Point units) const;
  bool WaitForArrowAt(const Image& screen, Point units);

  // Waits until the window shows the screen with the arrow wherever the mouse is now, or with no
  // arrow when the mouse is off the picture: the game has caught up with the window and the mouse.
  bool WaitForArrowUnderTheMouse(const Image& screen);
  void MoveWindow(Point origin);

  // Closing the window as a window manager does.
  void CloseWindow(XWindowId w);

  // Moves the mouse to the window pixel of pointer units (ux, uy), in the picture of the shape.
  void MoveTo(int ux, int uy, PixelShape shape = PixelShape::Tall);
  // Button 1 is the left one, 3 the right one.
  void ClickAt(int ux, int uy, int button = 1);
  void MoveOutOfTheWindow();

  // The headless game's screen after a script, from the same game folder (it saves nothing).
  Image HeadlessScreen(const std::string& script);
  std::string GameErrors() { return ReadFileText(errors_); }
  fs::path StateFile() const { return game_.Path() / "jackpot.odf"; }

  Size desktop_{1280, 1024};          // the virtual display's size
  Scaling scaling_ = Scaling::Sharp;  // how the test expects the window to scale its picture
  TempFolder game_, scratch_;
  std::string errors_ = scratch_ / "korvell.err";
  std::string display_;
  pid_t serverPid_ = -1, gamePid_ = -1, managerPid_ = -1;
  _XDisplay* x_ = nullptr;
  XWindowId window_ = 0;
};

}  // namespace testing_support
