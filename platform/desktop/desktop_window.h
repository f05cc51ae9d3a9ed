// The game's window: the 320 × 200 screen through the live palette, scaled into the window with
// black bars (by default the largest whole multiple of the picture, sharp; or filling the window),
// and the pointer arrow over it, with a mark around the control that has the keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/x11_window.h"
#include "platform/view_transform.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

namespace platform::desktop {

// One window, from Open until Close or the object's end.
class DesktopWindow {
 public:
  DesktopWindow() = default;
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;
  ~DesktopWindow();

  // Opens the window, titled as the program's identity says, at the largest whole multiple of the
  // picture that fits the desktop's usable area with room for the window manager's frame, in the
  // middle of that area. False, with the reason, when there is no display to open it on.
  bool Open(PixelShape shape, Scaling scaling, std::string& why);
  // Destroys the window, unless it is gone already (destroyed from outside, or its connection
  // lost): false then, and the window is left to the process's end, as SDL would wait for ever
  // for it to be unmapped.
  bool Close();
  // The window was destroyed from outside, or its display lost: nothing more is shown until the
  // game leaves.
  void Gone();

  // The screen, the arrow or the window differs from what was last shown.
  bool NeedsPresent() const;
  // Shows the screen and the arrow now. The picture is scaled here, by the view transform itself,
  // so that the pointer units of every window pixel are those of the screen pixel drawn there.
  void Present();
  // The window's contents were lost or its size changed: show them again.
  void Exposed();

  void ToggleFullScreen();
  // Sharp whole multiples or filling the window, the other way from now on.
  void ToggleScaling();

  // The mouse is at a window point: its pointer units (unclamped). The system cursor is hidden
  // while the mouse is over the picture, where the arrow stands for it.
  Point MouseAt(int x, int y);
  // The mouse left the window: neither the arrow nor the hidden cursor applies.
  void MouseLeft();
  // Where the mouse is now, asked of the window system, as a window point; false when it is not
  // over the window.
  bool MouseInWindow(int& x, int& y);
  // Where the arrow is drawn, in pointer units (it starts where the pointer does).
  void PlaceArrow(Point units);
  // From now on the arrow is drawn where the program's pointer is, wherever the mouse is (a replay
  // draws the recorded pointer).
  void ShowArrowWithoutMouse();

  // Seconds between two refreshes of the display the window is on.
  double RefreshSeconds() const;

  // The message of a failure that ends the run, in a dialog over the window (alone when none is
  // open), its lines wrapped to fit a small screen. An interrupt, hang-up or terminate signal
  // takes it away, as its OK does.
  void ShowFailureDialog(const char* message) const;

  // From now on the window writes the time its first picture of the program is shown to standard
  // error ("NAME: first frame shown at SECONDS"), for a benchmark.
  void ReportFirstFrame();

  // The icon of the window when it opens: size × size pixels of four bytes (red, green, blue,
  // opacity), row by row.
  void SetIcon(int size, std::vector<uint8_t> rgba);

  // The window as X has it.
  X11Window& X11() { return x11_; }

 private:
  struct ArrowPlacement {
    bool shown = false;
    int x = 0, y = 0;  // pointer units of the tip
    // The mark around the control that has the keys, in pointer units, inclusive.
    bool marked = false;
    int markX1 = 0, markY1 = 0, markX2 = 0, markY2 = 0;
    friend bool operator==(const ArrowPlacement&, const ArrowPlacement&) = default;
  };

  // What lasts from Open to Close.
  struct WindowState {
    SDL_Window* window = nullptr;
    SDL_Surface* canvas = nullptr;  // for a window whose pixels are not 32 bits
    PixelShape shape = PixelShape::Tall;
    Scaling scaling = Scaling::Sharp;
    bool fullScreen = false;
    bool mouseOverPicture = false;
    bool arrowWithoutMouse = false;
    Point arrow{};  // pointer units of the arrow's tip
    bool cursorHidden = false;
    bool gone = false;                     // destroyed from outside
    bool exposed = true;                   // the contents must be shown again
    bool shownAny = false;                 // a picture of the game has been shown
    uint64_t shownChanges = ~uint64_t{0};  // the display's change count last shown
    ArrowPlacement shownArrow;
    double refreshSeconds = 1.0 / 60;
  };

  ArrowPlacement CurrentArrow() const;
  Rect Picture() const;
  void DrawPicture(SDL_Surface* s, const ArrowPlacement& arrow) const;
  void DrawMark(SDL_Surface* s, const ArrowPlacement& arrow) const;
  void UpdateRefreshRate();
  SDL_Surface* DrawingSurface(SDL_Surface* target);
  void FitTheFrame(const SDL_Rect& usable);

  WindowState state_;
  X11Window x11_;
  bool reportFirstFrame_ = false;  // a benchmark asks when the first picture is shown
  int iconSize_ = 0;
  std::vector<uint8_t> iconPixels_;  // RGBA
};

}  // namespace platform::desktop
