/*
 * Holds input events in one queue until a poll, then turns each into calls on the pointer, the key
 * buffer or the control keys, in the order they were posted. The makers below fill in only the
 * fields that their kind uses and leave the rest at the defaults.
 */
#include "platform/input_event.h"

#include <utility>
#include <vector>

#include "platform/control_keys.h"

namespace platform {

namespace {
std::vector<InputEvent> waiting;

void Deliver(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  switch (e.kind) {
    case Kind::Move:
      PointerPlacedByHand();
      PointerMovedTo(e.x, e.y);
      return;
    case Kind::Down:
      if (e.hasPlace) PointerPlacedByHand();
      // The move comes before the press, so the program finds the pointer at the place of the
      // press.
      if (e.hasPlace) PointerMovedTo(e.x, e.y);
      PointerButtonDown(e.button);
      return;
    case Kind::Up:
      PointerButtonUp(e.button);
      return;
    case Kind::Click:
      if (e.hasPlace) PointerPlacedByHand();
      if (e.hasPlace) PointerMovedTo(e.x, e.y);
      PointerClicked(e.button);
      return;
    case Kind::Key:
      // A control key goes to its own handler and takes no room in the program's key buffer.
      if (IsControlKey(e.key)) {
        ControlKeyDelivered(e.key);
      } else {
        KeyTyped(e.key);
      }
      return;
    case Kind::Close:
      // Only sets a flag, so events queued behind the close are still delivered in this poll.
      CloseRequested();
      return;
    case Kind::Hide:
      HideRequested();
      return;
  }
}
}  // namespace

InputEvent MoveEvent(int x, int y) {
  InputEvent e;
  e.kind = InputEvent::Kind::Move;
  e.hasPlace = true;
  e.x = x;
  e.y = y;
  return e;
}

InputEvent ButtonEvent(InputEvent::Kind kind, Button button) {
  InputEvent e;
  e.kind = kind;
  e.button = button;
  return e;
}

InputEvent KeyEvent(std::string bytes) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = std::move(bytes);
  return e;
}

InputEvent CloseEvent() {
  InputEvent e;
  e.kind = InputEvent::Kind::Close;
  return e;
}

InputEvent HideEvent() {
  InputEvent e;
  e.kind = InputEvent::Kind::Hide;
  return e;
}

void PostInputEvent(InputEvent event) {
  waiting.push_back(std::move(event));
}

bool InputWaiting() {
  return !waiting.empty();
}

void DeliverInputEvents() {
  DropControlKeySteps();
  // Nothing called from here may post an event: growing the vector would invalidate this loop.
  for (const InputEvent& e : waiting) Deliver(e);
  waiting.clear();
}

void DropInputEvents() {
  waiting.clear();
}

}  // namespace platform
