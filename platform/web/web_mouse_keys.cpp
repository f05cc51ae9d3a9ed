#include "platform/web/web_mouse_keys.h"

#include <emscripten/html5.h>

#include <string>
#include <utility>

#include "platform/input_event.h"
#include "platform/web/page_keys.h"
#include "platform/web/web_backend.h"

// The page's side: platform/web/web_library.js.
extern "C" {
void web_input_arrived();
void web_toggle_full_screen();
int web_key_focus();
}

namespace platform::web {

namespace {

constexpr const char* kCanvas = "#screen";

// Input has arrived, for the next poll: a still screen waiting for it wakes.
void Arrived(InputEvent e) {
  PostInputEvent(std::move(e));
  web_input_arrived();
}

bool ButtonOf(unsigned short button, Button& b) {
  if (button != 0 && button != 2) return false;  // the middle button has no use
  b = button == 2 ? Button::Right : Button::Left;
  return true;
}

void PointerAt(const EmscriptenMouseEvent& e, void* backend) {
  const Point units = static_cast<const WebBackend*>(backend)->PointerUnitsAt(
      static_cast<double>(e.targetX), static_cast<double>(e.targetY));
  Arrived(MoveEvent(units.x, units.y));
}

EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void* backend) {
  PointerAt(*e, backend);
  return EM_FALSE;
}

EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* e, void* backend) {
  PointerAt(*e, backend);  // the press lands where the mouse is
  Button b{};
  if (ButtonOf(e->button, b)) Arrived(ButtonEvent(InputEvent::Kind::Down, b));
  return EM_TRUE;
}

EM_BOOL OnMouseUp(int, const EmscriptenMouseEvent* e, void*) {
  Button b{};
  if (ButtonOf(e->button, b)) Arrived(ButtonEvent(InputEvent::Kind::Up, b));
  return EM_FALSE;
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void*) {
  if (KeyIsThePages(e->key, static_cast<KeyFocus>(web_key_focus()))) return EM_FALSE;
  const KeyModifiers held{e->altKey != 0, e->ctrlKey != 0, e->metaKey != 0, e->shiftKey != 0};
  if (IsFullScreenKey(e->key, held)) {
    if (e->repeat == 0) web_toggle_full_screen();
    return EM_TRUE;
  }
  std::string bytes = KeyBytes(e->key, held);
  if (bytes.empty()) return EM_FALSE;  // the browser's own keys stay the browser's
  Arrived(KeyEvent(std::move(bytes)));
  return EM_TRUE;
}

}  // namespace

// The mouse is the canvas's; its release is heard anywhere, so that a press that leaves the
// canvas still lets go. Keys are heard anywhere on the page.
void TakeMouseAndKeys(WebBackend& backend) {
  emscripten_set_mousemove_callback(kCanvas, &backend, EM_FALSE, OnMouseMove);
  emscripten_set_mousedown_callback(kCanvas, &backend, EM_FALSE, OnMouseDown);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouseUp);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKeyDown);
}

void GiveBackMouseAndKeys() {
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
}

}  // namespace platform::web
