/*
 * Keeps the pointer and key state that the program reads, and polls the backend when the program
 * asks for the pointer position or reads keys twice in a row. A poll delivers the waiting events,
 * which change this shared state through the functions in the second half. A close or hide that
 * arrives is only noted at first and runs once all the input is in. Press counts and held buttons
 * are read without a poll, so they give what earlier polls delivered.
 */
#include "platform/input.h"

#include <algorithm>
#include <utility>

#include "platform/backend.h"
#include "platform/input_event.h"
#include "platform/poll_observer.h"
#include "platform/program.h"
#include "platform/screen_words.h"

namespace platform {

namespace input {
PointerState pointer;
KeyboardState keyboard;
}  // namespace input

using input::keyboard;
using input::pointer;

namespace {
bool closeRequested = false;
bool hideRequested = false;

// The backend takes in what has arrived and the input events reach the program; the observers (a
// recording, the screen digests) see the poll; a close asked for then runs, or else the save of a
// hide.
void PollBackend() {
  SayChangedWords();
  PollStartingSeen();
  CurrentBackend().Poll();
  DeliverInputEvents();
  // Both flags are cleared before either action runs: a close leaves by an exception, and a flag
  // still set would close again at the next poll. When both are set the close wins, and the hide
  // below is not reached.
  const bool close = std::exchange(closeRequested, false);
  const bool hide = std::exchange(hideRequested, false);
  PollDoneSeen(close ? AfterPoll::Close : hide ? AfterPoll::Hide : AfterPoll::GoOn);
  if (close) RunCloseAction();
  if (hide) RunHideAction();
}
}  // namespace

void PointerShow() {
  // Stops at 0, so extra shows are not saved up: after any number of them, one hide gives -1 and
  // hides the pointer.
  if (pointer.hideCounter < 0) ++pointer.hideCounter;
}
void PointerHide() {
  --pointer.hideCounter;
}
bool PointerVisible() {
  return pointer.hideCounter == 0;
}

PointerPoint PointerPosition() {
  // Lets the next key read take from the buffer without polling again, so a loop that reads both
  // polls once a round.
  keyboard.pointerReadSinceKeyRead = true;
  PollBackend();
  return PointerPoint{static_cast<int16_t>(pointer.x), static_cast<int16_t>(pointer.y)};
}

PressCounts PointerPresses() {
  PressCounts counts{static_cast<int16_t>(pointer.presses[0]),
                     static_cast<int16_t>(pointer.presses[1])};
  pointer.presses = {};
  return counts;
}

HeldButtons PointerButtons() {
  return HeldButtons{static_cast<int16_t>(pointer.held[0] ? -1 : 0),
                     static_cast<int16_t>(pointer.held[1] ? -1 : 0)};
}

void PointerRange(int xmin, int ymin, int xmax, int ymax) {
  pointer.xmin = std::min(xmin, xmax);
  pointer.xmax = std::max(xmin, xmax);
  pointer.ymin = std::min(ymin, ymax);
  pointer.ymax = std::max(ymin, ymax);
  // Brings the pointer into the new range at once: x 320 becomes 100 when xmax is 100.
  PointerMovedTo(pointer.x, pointer.y);
}

std::string ReadKey() {
  if (!keyboard.pointerReadSinceKeyRead) PollBackend();
  keyboard.pointerReadSinceKeyRead = false;
  if (keyboard.count == 0) return {};
  std::string key = std::move(keyboard.keys[keyboard.head]);
  keyboard.head = (keyboard.head + 1) % KeyboardState::kCapacity;
  --keyboard.count;
  return key;
}

void KeepToPointerRange(int& x, int& y) {
  // std::clamp needs the lower bound first, which PointerRange ensures by sorting its corners.
  x = std::clamp(x, pointer.xmin, pointer.xmax);
  y = std::clamp(y, pointer.ymin, pointer.ymax);
}

void PointerMovedTo(int x, int y) {
  KeepToPointerRange(x, y);
  pointer.x = x;
  pointer.y = y;
}

void PointerButtonDown(Button b) {
  const auto i = static_cast<std::size_t>(b);
  ++pointer.presses[i];
  pointer.held[i] = true;
}

void PointerButtonUp(Button b) {
  pointer.held[static_cast<std::size_t>(b)] = false;
}

void PointerClicked(Button b) {
  ++pointer.presses[static_cast<std::size_t>(b)];
}

void KeyTyped(std::string key) {
  if (keyboard.count == KeyboardState::kCapacity) return;
  // The buffer is a ring: with head 13 and 4 keys waiting, the new key goes to slot 17 % 15 = 2.
  keyboard.keys[(keyboard.head + keyboard.count) % KeyboardState::kCapacity] = std::move(key);
  ++keyboard.count;
}

void CloseRequested() {
  closeRequested = true;
}

void HideRequested() {
  hideRequested = true;
}

std::string ExtendedKey(char scanCode) {
  return std::string{'\0', scanCode};
}

}  // namespace platform
