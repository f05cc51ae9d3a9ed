/*
 * Lets the keyboard work the screen's controls by turning keys into pointer moves and button
 * events. ControlKeyDelivered picks the action for a key and records the pointer before and after
 * it. The actions share controls::state: withKeys is the index of the control that has the keys,
 * or -1 for none, and sliderHeld means the left button is being kept down on a slider.
 * PointerPlacedByHand ends both.
 */
#include "platform/control_keys.h"

#include <algorithm>
#include <utility>

#include "platform/controls.h"

namespace platform {

namespace {

using controls::state;

std::vector<ControlKeyStep> steps;

// A slider moves by one screen column.
constexpr int kSliderStep = 2;

int Count() {
  return static_cast<int>(state.list.size());
}

void LetGoOfSlider() {
  if (!state.sliderHeld) return;
  state.sliderHeld = false;
  PointerButtonUp(Button::Left);
}

// The control under the pointer, when the keys have none: the keys go on from there.
int ControlUnderPointer() {
  const PointerState& p = input::pointer;
  // Where regions overlap, the first control in the list wins.
  for (int i = 0; i < Count(); ++i) {
    if (state.list[static_cast<std::size_t>(i)].region.Contains(p.x, p.y)) return i;
  }
  return -1;
}

// Needs withKeys to be 0 or more: -1 would become a huge index.
const Control& WithKeys() {
  return state.list[static_cast<std::size_t>(state.withKeys)];
}

void PointerToControl() {
  const PointerPoint at = ControlPoint(WithKeys());
  PointerMovedTo(at.x, at.y);
}

void MoveBy(int step) {
  if (Count() == 0) return;
  // The button goes up before the pointer leaves the slider, so the release happens at the slider
  // and not at the next control.
  LetGoOfSlider();
  int from = state.withKeys >= 0 ? state.withKeys : ControlUnderPointer();
  // With no starting control, a forward step goes from -1 to 0, and a backward step from 0 wraps
  // to the last: with 5 controls, (0 - 1 + 5) % 5 = 4.
  if (from < 0) from = step > 0 ? -1 : 0;
  state.withKeys = (from + step + Count()) % Count();
  ++state.changes;
  PointerToControl();
}

void Slide(int step) {
  const PointerRegion& r = WithKeys().region;
  PointerMovedTo(std::clamp(input::pointer.x + step, r.xmin, r.xmax), input::pointer.y);
}

// No control has the keys: the button is pressed on the one under the pointer, which takes them.
bool TakeControlUnderPointer() {
  if (state.withKeys >= 0) return true;
  state.withKeys = ControlUnderPointer();
  if (state.withKeys < 0) return false;
  ++state.changes;
  return true;
}

void LeftButton() {
  if (!TakeControlUnderPointer()) return;
  // A second press drops the slider where it is, before the pointer could be moved back to the
  // control's point.
  if (state.sliderHeld) return LetGoOfSlider();
  PointerToControl();
  if (WithKeys().slider) {
    state.sliderHeld = true;
    // The button stays down, so the pointer moves made by Slide drag the slider until
    // LetGoOfSlider.
    PointerButtonDown(Button::Left);
  } else {
    PointerClicked(Button::Left);
  }
}

void RightButton() {
  if (!TakeControlUnderPointer()) return;
  LetGoOfSlider();
  PointerToControl();
  PointerClicked(Button::Right);
}

}  // namespace

std::string ShiftTabKey() {
  return ExtendedKey(scan::kShiftTab);
}

std::string RightButtonKey() {
  return ExtendedKey(scan::kShiftF10);
}

bool IsControlKey(const std::string& key) {
  return key == "\t" || key == "\r" || key == " " || key == ShiftTabKey() ||
         key == RightButtonKey() || key == ExtendedKey(scan::kUp) ||
         key == ExtendedKey(scan::kDown) || key == ExtendedKey(scan::kLeft) ||
         key == ExtendedKey(scan::kRight);
}

void ControlKeyDelivered(const std::string& key) {
  ControlKeyStep step{key, input::pointer, {}, input::keyboard.count};
  const bool up = key == ExtendedKey(scan::kUp) || key == ExtendedKey(scan::kRight);
  const bool down = key == ExtendedKey(scan::kDown) || key == ExtendedKey(scan::kLeft);
  // Tested first, because the same arrow keys move between controls when no slider is held.
  if (state.sliderHeld && (up || down)) {
    // A held slider: Right and Up raise it, Left and Down lower it.
    Slide(up ? kSliderStep : -kSliderStep);
  } else if (key == "\t" || key == ExtendedKey(scan::kRight) || key == ExtendedKey(scan::kDown)) {
    MoveBy(+1);
  } else if (key == ShiftTabKey() || key == ExtendedKey(scan::kLeft) ||
             key == ExtendedKey(scan::kUp)) {
    MoveBy(-1);
  } else if (key == "\r" || key == " ") {
    LeftButton();
  } else if (key == RightButtonKey()) {
    RightButton();
  }
  step.after = input::pointer;
  steps.push_back(std::move(step));
}

void PointerPlacedByHand() {
  if (state.withKeys < 0) return;
  LetGoOfSlider();
  state.withKeys = -1;
  ++state.changes;
}

const std::vector<ControlKeyStep>& ControlKeySteps() {
  return steps;
}

void DropControlKeySteps() {
  steps.clear();
}

}  // namespace platform
