// The keys that reach every control of a screen without a mouse: they move the pointer to the
// controls the program has named (controls.h) and press its buttons there. The core acts on
// them as they are delivered, on every backend alike; they never reach the key buffer.
//
//   Tab, Right, Down        the next control (Right on a held slider: one column right)
//   Shift+Tab, Left, Up     the previous control (Left on a held slider: one column left)
//   Up and Down on a held slider raise and lower it as Right and Left do
//   Enter, Space            the left button on the control; on a slider, hold it or let it go
//   Shift+F10 (Menu)        the right button on the control
//
// With no control holding the keys they go on from the control under the pointer, and the
// buttons press that one.
#pragma once

#include <string>
#include <vector>

#include "platform/input.h"

namespace platform {

namespace scan {
constexpr char kShiftTab = 15, kShiftF10 = 93;  // PC scan codes of the extended keys
}  // namespace scan

// The bytes of the keys above, as the key sources give them.
std::string ShiftTabKey();
std::string RightButtonKey();

// Whether the key is one of those above; the core then acts on it (ControlKeyDelivered) instead of
// putting it into the key buffer.
bool IsControlKey(const std::string& key);

// The core's side, at delivery: the key acts on the controls.
void ControlKeyDelivered(const std::string& key);
// The mouse (or a finger) put the pointer somewhere: the keys let go of their control, and of a
// slider they hold.
void PointerPlacedByHand();

// What one control key did at a poll: the pointer as it stood before and after it (the key
// buffer does not change). A recording writes the key itself, so that its replay acts on the
// controls as the keys did.
struct ControlKeyStep {
  std::string key;
  PointerState before, after;
  std::size_t keys = 0;  // in the key buffer
};
// The steps of the poll delivered last, in order.
const std::vector<ControlKeyStep>& ControlKeySteps();
// Delivery begins: the last poll's steps are dropped.
void DropControlKeySteps();

}  // namespace platform
