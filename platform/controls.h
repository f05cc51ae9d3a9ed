// The controls of the screen in front, as the program names them: where each is, in pointer
// units, and what a player calls it. The program hands over a screen's list as it opens (and
// again when a control moves); the keys move among them (control_keys.h) and a screen reader
// says the one that has the keys. The platform knows nothing of what they do.
#pragma once

#include <string>
#include <vector>

#include "platform/input.h"

namespace platform {

struct Control {
  std::string name;  // as a player would say it: "card 1, digit 3, up"
  PointerRegion region;
  // A slider acts while the left button is held on it: the keys hold the button and move the
  // pointer along it.
  bool slider = false;
  // Where the keys put the pointer (a slider's knob); the middle of the region when negative.
  int x = -1, y = -1;
};

// The controls of the screen in front, in the order the keys go through them; an empty list for a
// screen without any. The control that had the keys keeps them when the new list has it (by name
// and place in the list), as a slider's list does when its knob moves; otherwise none has them.
void SetControls(std::vector<Control> controls);
const std::vector<Control>& CurrentControls();

// The control that has the keys, or none (nullptr): the keys have put the pointer on it, and the
// mouse has not moved the pointer since.
const Control* ControlWithKeys();
// Counts every change of the control that has the keys (or of its list), so that a watcher can
// tell a change from the count it saw last.
unsigned long ControlChanges();

// Where the keys put the pointer on the control.
PointerPoint ControlPoint(const Control& control);

namespace controls {
struct ControlsState {
  std::vector<Control> list;
  int withKeys = -1;        // index into list
  bool sliderHeld = false;  // the keys hold the left button on the slider
  unsigned long changes = 0;
};
extern ControlsState state;
}  // namespace controls

}  // namespace platform
