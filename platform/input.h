// The pointer device and the keyboard, in the units and forms that the program sees.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {

enum class Button { Left = 0, Right = 1 };

// Program side ---------------------------------------------------------------------------------

// A hide counter: the pointer is visible only when shows have caught up with hides.
void PointerShow();
void PointerHide();
bool PointerVisible();

struct PointerPoint {
  int16_t x = 0, y = 0;  // x in half pixels (0–639 across the screen), y in screen lines
};

// A hit region in pointer units, inclusive at both ends.
struct PointerRegion {
  int xmin, xmax, ymin, ymax;
  constexpr bool Contains(int x, int y) const {
    return x >= xmin && x <= xmax && y >= ymin && y <= ymax;
  }
};
// A poll: the backend delivers its input first.
PointerPoint PointerPosition();

struct PressCounts {
  int16_t left = 0, right = 0;
};
// Presses of each button since the last call; the call clears them.
PressCounts PointerPresses();

struct HeldButtons {
  int16_t left = 0, right = 0;  // −1 while held down, else 0
};
HeldButtons PointerButtons();

// The range the position is kept in, inclusive.
void PointerRange(int xmin, int ymin, int xmax, int ymax);

// Never waits: empty when no key is waiting, one character for an ordinary key, two (code 0 and
// the PC scan code) for an extended key. A key read that follows another key read with no
// pointer read between them is a poll too (a screen that reads only the keyboard).
std::string ReadKey();

// Delivery -------------------------------------------------------------------------------------
// What input does to the program's pointer and keys: the core delivers the input events
// (input_event.h) through these at a poll.

// Moves (x, y) to the nearest place in the range, where the pointer is kept. A window that draws
// the pointer before the program's next poll has read it draws it there.
void KeepToPointerRange(int& x, int& y);

void PointerMovedTo(int x, int y);  // kept to the range
void PointerButtonDown(Button b);   // counts as one press and holds the button
void PointerButtonUp(Button b);
void PointerClicked(Button b);   // one press and release between two polls
void KeyTyped(std::string key);  // one key into the buffer (dropped when the buffer is full)
// The window was closed or the program interrupted: once the poll has delivered its input, the
// close action of the screen in front runs (RunCloseAction).
void CloseRequested();
// The window was hidden: once the poll has delivered its input, the close action of the screen in
// front saves what a close would, and the program goes on (RunHideAction).
void HideRequested();

// PC scan codes of the extended keys.
namespace scan {
constexpr char kUp = 72, kDown = 80, kLeft = 75, kRight = 77, kHome = 71, kEnd = 79, kPageUp = 73,
               kPageDown = 81, kInsert = 82, kDelete = 83, kF1 = 59;  // F1–F10 are 59–68
}  // namespace scan
std::string ExtendedKey(char scanCode);

struct PointerState {
  int hideCounter = -1;  // the pointer starts hidden
  int x = 320, y = 100;
  int xmin = 0, ymin = 0, xmax = 639, ymax = 199;
  std::array<int, 2> presses{};
  std::array<bool, 2> held{};
};

struct KeyboardState {
  static constexpr std::size_t kCapacity = 15;
  std::array<std::string, kCapacity> keys;
  std::size_t head = 0, count = 0;
  bool pointerReadSinceKeyRead = true;
};

namespace input {
extern PointerState pointer;
extern KeyboardState keyboard;
}  // namespace input

}  // namespace platform
