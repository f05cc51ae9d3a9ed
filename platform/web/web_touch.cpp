#include "platform/web/web_touch.h"

#include <emscripten/html5.h>

#include <utility>
#include <vector>

#include "platform/input_event.h"
#include "platform/web/page_touch.h"
#include "platform/web/web_backend.h"

// The page's side: platform/web/web_library.js.
extern "C" {
void web_input_arrived();
void web_touch_began(double startMs);
void web_touch_lifted(double heldMs, int right, int dragged);
void web_finger_at(int down, double canvasX, double canvasY);
}

namespace platform::web {

namespace {

constexpr const char* kCanvas = "#screen";

TouchSource& TouchOf(void* userData) {
  return *static_cast<TouchSource*>(userData);
}

// Input for the next poll, or for the one after the drag's press.
void Post(TouchSource& touch, InputEvent e) {
  if (touch.pressDue || !touch.later.empty()) {
    touch.later.push_back(std::move(e));
  } else {
    PostInputEvent(std::move(e));
  }
  web_input_arrived();
}

void PostMove(TouchSource& touch, double canvasX, double canvasY) {
  const Point units = touch.backend->PointerUnitsAt(canvasX, canvasY);
  Post(touch, MoveEvent(units.x, units.y));
}

double XOf(const EmscriptenTouchPoint& t) {
  return static_cast<double>(t.targetX);
}
double YOf(const EmscriptenTouchPoint& t) {
  return static_cast<double>(t.targetY);
}

int Changed(const EmscriptenTouchEvent& e) {
  int changed = 0;
  for (int i = 0; i < e.numTouches; ++i) changed += e.touches[i].isChanged != 0 ? 1 : 0;
  return changed;
}

const EmscriptenTouchPoint* Followed(const TouchSource& touch, const EmscriptenTouchEvent& e) {
  for (int i = 0; i < e.numTouches; ++i) {
    const EmscriptenTouchPoint& t = e.touches[i];
    if (t.isChanged != 0 && t.identifier == touch.identifier) return &t;
  }
  return nullptr;
}

// The pointer goes where the finger is, and the page draws the arrow there while it is down: a
// touch screen shows no cursor of its own.
void FingerAt(TouchSource& touch, const EmscriptenTouchPoint& t) {
  PostMove(touch, XOf(t), YOf(t));
  web_finger_at(1, XOf(t), YOf(t));
}

// A second finger, or the browser taking the touch over: a drag lets go where the finger is,
// anything else presses nothing.
void Cancel(TouchSource& touch) {
  if (touch.gesture == Gesture::Dragging)
    Post(touch, ButtonEvent(InputEvent::Kind::Up, Button::Left));
  touch.gesture = Gesture::Cancelled;
  web_finger_at(0, 0, 0);
}

// The fingers still down once those of the event have lifted.
void Lifted(TouchSource& touch, const EmscriptenTouchEvent& e) {
  if (e.numTouches - Changed(e) == 0) touch.gesture = Gesture::None;
}

// Returning true keeps the browser from scrolling, zooming and making mouse events of the touch.
EM_BOOL OnTouchStart(int, const EmscriptenTouchEvent* e, void* source) {
  TouchSource& touch = TouchOf(source);
  if (Changed(*e) != 1 || e->numTouches != 1) {
    Cancel(touch);
    return EM_TRUE;
  }
  // The only finger down: a gesture whose end the browser never told ends here.
  if (touch.gesture == Gesture::Dragging)
    Post(touch, ButtonEvent(InputEvent::Kind::Up, Button::Left));
  const EmscriptenTouchPoint& t = e->touches[0];
  touch.gesture = Gesture::Still;
  touch.identifier = t.identifier;
  touch.startMs = e->timestamp;
  touch.startX = XOf(t);
  touch.startY = YOf(t);
  FingerAt(touch, t);
  web_touch_began(e->timestamp);
  return EM_TRUE;
}

EM_BOOL OnTouchMove(int, const EmscriptenTouchEvent* e, void* source) {
  TouchSource& touch = TouchOf(source);
  const EmscriptenTouchPoint* t = Followed(touch, *e);
  if (t == nullptr) return EM_TRUE;
  if (touch.gesture == Gesture::Still && Drags(XOf(*t) - touch.startX, YOf(*t) - touch.startY)) {
    // The press lands where the finger came down; the finger's move comes at the next poll.
    touch.gesture = Gesture::Dragging;
    PostMove(touch, touch.startX, touch.startY);
    Post(touch, ButtonEvent(InputEvent::Kind::Down, Button::Left));
    touch.pressDue = true;
  }
  if (touch.gesture == Gesture::Still || touch.gesture == Gesture::Dragging) FingerAt(touch, *t);
  return EM_TRUE;
}

EM_BOOL OnTouchEnd(int, const EmscriptenTouchEvent* e, void* source) {
  TouchSource& touch = TouchOf(source);
  const EmscriptenTouchPoint* t = Followed(touch, *e);
  const Gesture gesture = touch.gesture;
  Lifted(touch, *e);
  if (t == nullptr || (gesture != Gesture::Still && gesture != Gesture::Dragging)) {
    return EM_TRUE;
  }
  if (touch.gesture != Gesture::None) touch.gesture = Gesture::Cancelled;  // others still down
  const double held = e->timestamp - touch.startMs;
  PostMove(touch, XOf(*t), YOf(*t));
  web_finger_at(0, 0, 0);  // the arrow goes as the finger lifts
  if (gesture == Gesture::Dragging) {
    Post(touch, ButtonEvent(InputEvent::Kind::Up, Button::Left));
    web_touch_lifted(held, 0, 1);
    return EM_TRUE;
  }
  const Button b = TouchButton(held);
  Post(touch, ButtonEvent(InputEvent::Kind::Down, b));
  Post(touch, ButtonEvent(InputEvent::Kind::Up, b));
  web_touch_lifted(held, b == Button::Right ? 1 : 0, 0);
  return EM_TRUE;
}

EM_BOOL OnTouchCancel(int, const EmscriptenTouchEvent* e, void* source) {
  TouchSource& touch = TouchOf(source);
  if (touch.gesture != Gesture::None) Cancel(touch);
  Lifted(touch, *e);
  return EM_TRUE;
}

}  // namespace

void TakeTouches(TouchSource& touch, const WebBackend& backend) {
  touch = TouchSource{};
  touch.backend = &backend;
  emscripten_set_touchstart_callback(kCanvas, &touch, EM_FALSE, OnTouchStart);
  emscripten_set_touchmove_callback(kCanvas, &touch, EM_FALSE, OnTouchMove);
  emscripten_set_touchend_callback(kCanvas, &touch, EM_FALSE, OnTouchEnd);
  emscripten_set_touchcancel_callback(kCanvas, &touch, EM_FALSE, OnTouchCancel);
}

void GiveBackTouches(TouchSource& touch) {
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, nullptr);
  touch = TouchSource{};
  web_finger_at(0, 0, 0);
}

void TouchBeforePoll(TouchSource& touch) {
  if (touch.pressDue) return;
  for (InputEvent& e : touch.later) PostInputEvent(std::move(e));
  touch.later.clear();
}

int TouchAfterPoll(TouchSource& touch) {
  touch.pressDue = false;  // the core delivers the press now, at this poll
  return static_cast<int>(touch.later.size());
}

}  // namespace platform::web
