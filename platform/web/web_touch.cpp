#include "platform/web/web_touch.h"

#include <emscripten/html5.h>

#include "platform/web/page_touch.h"

// The page's side: platform/web/web_library.js.
extern "C" {
void web_touch_began(double startMs);
void web_touch_lifted(double heldMs, int right);
void web_finger_at(int down, double canvasX, double canvasY);
}

namespace platform::web {

namespace {

constexpr const char* kCanvas = "#screen";

// The finger being followed; the page's events carry their own times (ms of the page's clock).
struct Touch {
  bool down = false;
  long identifier = 0;
  double startMs = 0;
  long startX = 0, startY = 0;
};
Touch touch;

const EmscriptenTouchPoint* Followed(const EmscriptenTouchEvent& e) {
  for (int i = 0; i < e.numTouches; ++i) {
    const EmscriptenTouchPoint& t = e.touches[i];
    if (t.isChanged != 0 && t.identifier == touch.identifier) return &t;
  }
  return nullptr;
}

// The pointer goes where the finger is, and the page draws the arrow there while it is down: a
// touch screen shows no cursor of its own.
void PointerAt(const EmscriptenTouchPoint& t, void* backend) {
  const auto x = static_cast<double>(t.targetX), y = static_cast<double>(t.targetY);
  static_cast<WebBackend*>(backend)->PointerAt(x, y);
  web_finger_at(touch.down ? 1 : 0, x, y);
}

// Returning true keeps the browser from scrolling, zooming and making mouse events of the touch.
EM_BOOL OnTouchStart(int, const EmscriptenTouchEvent* e, void* backend) {
  if (touch.down) return EM_TRUE;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (t.isChanged == 0) continue;
    touch = Touch{true, t.identifier, e->timestamp, t.targetX, t.targetY};
    PointerAt(t, backend);
    web_touch_began(e->timestamp);
    break;
  }
  return EM_TRUE;
}

EM_BOOL OnTouchMove(int, const EmscriptenTouchEvent* e, void* backend) {
  if (!touch.down) return EM_TRUE;
  if (const EmscriptenTouchPoint* t = Followed(*e)) PointerAt(*t, backend);
  return EM_TRUE;
}

EM_BOOL OnTouchEnd(int, const EmscriptenTouchEvent* e, void* backend) {
  if (!touch.down) return EM_TRUE;
  const EmscriptenTouchPoint* t = Followed(*e);
  if (t == nullptr) return EM_TRUE;
  touch.down = false;  // the arrow goes as the finger lifts
  const double held = e->timestamp - touch.startMs;
  const Button b = TouchButton(held, static_cast<double>(t->targetX - touch.startX),
                               static_cast<double>(t->targetY - touch.startY));
  PointerAt(*t, backend);
  static_cast<WebBackend*>(backend)->Click(b);
  web_touch_lifted(held, b == Button::Right ? 1 : 0);
  return EM_TRUE;
}

// The browser took the touch over (a system gesture): it clicks nothing.
EM_BOOL OnTouchCancel(int, const EmscriptenTouchEvent* e, void*) {
  if (touch.down && Followed(*e) != nullptr) {
    touch.down = false;
    web_finger_at(0, 0, 0);
  }
  return EM_TRUE;
}

}  // namespace

void TakeTouches(WebBackend& backend) {
  touch = Touch{};
  emscripten_set_touchstart_callback(kCanvas, &backend, EM_FALSE, OnTouchStart);
  emscripten_set_touchmove_callback(kCanvas, &backend, EM_FALSE, OnTouchMove);
  emscripten_set_touchend_callback(kCanvas, &backend, EM_FALSE, OnTouchEnd);
  emscripten_set_touchcancel_callback(kCanvas, &backend, EM_FALSE, OnTouchCancel);
}

void GiveBackTouches() {
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, nullptr);
  touch = Touch{};
  web_finger_at(0, 0, 0);
}

}  // namespace platform::web
