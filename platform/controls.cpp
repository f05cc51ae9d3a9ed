/*
 * Keeps one shared list of a screen's controls with the index of the control the keys are on, and
 * works out the pointer position for a control.
 */
#include "platform/controls.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace controls {
ControlsState state;
}  // namespace controls

using controls::state;

void SetControls(std::vector<Control> list) {
  const int kept = state.withKeys;
  // Compared before the move below replaces the old list; the size check comes first because kept
  // indexes the new list too.
  const bool stays =
      kept >= 0 && static_cast<std::size_t>(kept) < list.size() &&
      list[static_cast<std::size_t>(kept)].name == state.list[static_cast<std::size_t>(kept)].name;
  state.list = std::move(list);
  if (!stays) {
    state.withKeys = -1;
    state.sliderHeld = false;
  }
  ++state.changes;
}

const std::vector<Control>& CurrentControls() {
  return state.list;
}

const Control* ControlWithKeys() {
  if (state.withKeys < 0) return nullptr;
  return &state.list[static_cast<std::size_t>(state.withKeys)];
}

unsigned long ControlChanges() {
  return state.changes;
}

PointerPoint ControlPoint(const Control& c) {
  const PointerRegion& r = c.region;
  // With x negative, a region from 10 to 20 gives 15; an x of 25 gives 20.
  const int x = c.x >= 0 ? std::clamp(c.x, r.xmin, r.xmax) : (r.xmin + r.xmax) / 2;
  const int y = c.y >= 0 ? std::clamp(c.y, r.ymin, r.ymax) : (r.ymin + r.ymax) / 2;
  return PointerPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

}  // namespace platform
