// The game's window: the 320 × 200 screen through the live palette, scaled into the window with
// black bars (by default the largest whole multiple of the picture, sharp; or filling the window),
// and the pointer arrow over it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/view_transform.h"

namespace platform::desktop {

// Opens the window, titled as the program's identity says, at the largest whole multiple of the
// picture that fits the desktop's usable area with room for the window manager's frame, in the
// middle of that area. False, with the reason, when there is no display to open it on.
bool OpenWindow(PixelShape shape, Scaling scaling, std::string& why);
// Destroys the window, unless it is gone already (destroyed from outside, or its connection lost):
// false then, and the window is left to the process's end, as SDL would wait for ever for it to
// be unmapped.
bool CloseWindow();
// The window was destroyed from outside, or its display lost: nothing more is shown until the
// game leaves.
void WindowGone();

// The screen, the arrow or the window differs from what was last shown.
bool WindowNeedsPresent();
// Shows the screen and the arrow now. The picture is scaled here, by the view transform itself, so
// that the pointer units of every window pixel are those of the screen pixel drawn there.
void PresentWindow();
// The window's contents were lost or its size changed: show them again.
void WindowExposed();

void ToggleFullScreen();
// Sharp whole multiples or filling the window, the other way from now on.
void ToggleScaling();

// The mouse is at a window point: its pointer units (unclamped). The system cursor is hidden
// while the mouse is over the picture, where the arrow stands for it.
Point MouseAt(int x, int y);
// The mouse left the window: neither the arrow nor the hidden cursor applies.
void MouseLeft();
// Where the mouse is now, asked of the window system, as a window point; false when it is not over
// the window.
bool MouseInWindow(int& x, int& y);
// Where the arrow is drawn, in pointer units (it starts where the pointer does).
void PlaceArrow(Point units);
// From now on the arrow is drawn where the program's pointer is, wherever the mouse is (a replay
// draws the recorded pointer).
void ShowArrowWithoutMouse();

// Seconds between two refreshes of the display the window is on.
double RefreshSeconds();

// The message of a failure that ends the run, in a dialog over the window, its lines wrapped to
// fit a small screen. An interrupt, hang-up or terminate signal takes it away, as its OK does.
void ShowFailureDialog(const char* message);

// From now on the window writes the time its first picture of the program is shown to standard
// error ("NAME: first frame shown at SECONDS"), for a benchmark.
void ReportFirstFrame();

// The icon of windows opened from now on: size × size pixels of four bytes (red, green, blue,
// opacity), row by row.
void SetWindowIcon(int size, std::vector<uint8_t> rgba);

}  // namespace platform::desktop
