#include "platform/web/web_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/error.h"
#include "platform/input.h"
#include "platform/input_event.h"
#include "platform/screen_rgb.h"
#include "platform/sound.h"
#include "platform/web/page_keys.h"
#include "platform/web/page_layout.h"
#include "platform/web/web_touch.h"

// The page's side: platform/web/web_library.js.
extern "C" {
void web_wait(double ms, int wakeOnInput);
void web_input_arrived();
void web_show_screen(const uint8_t* rgba);
void web_place_canvas(double width, double height);
void web_show_cursor(int shown);
void web_toggle_full_screen();
void web_play_tone(double frequency, double seconds, double level);
int web_store_files(const char* names);
double web_clock_start();
int web_square_pixels();
int web_page_leaving();
int web_save_due();
int web_page_newly_hidden();
int web_key_focus();
void web_show_failure(const char* message);
void web_polled(int waiting);
void web_program_ended(int status);
}

namespace platform::web {

namespace {

using Clock = Pacing::Clock;

constexpr const char* kCanvas = "#screen";
constexpr const char* kView = "#view";  // the room the canvas has
constexpr double kSecondsPerDay = 86400;

// A refresh of the display: the canvas is shown no more often than this.
constexpr auto kRefresh =
    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));

// Waits on the page until the time (a time gone waits not at all).
void WaitUntil(Clock::time_point until) {
  const double ms = std::chrono::duration<double, std::milli>(until - Clock::now()).count();
  if (ms > 0) web_wait(ms, 0);
}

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

WebBackend& BackendOf(void* userData) {
  return *static_cast<WebBackend*>(userData);
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* backend) {
  BackendOf(backend).PlaceCanvas();
  return EM_FALSE;
}

EM_BOOL OnFullScreenChange(int, const EmscriptenFullscreenChangeEvent*, void* backend) {
  BackendOf(backend).PlaceCanvas();
  return EM_FALSE;
}

void PointerAt(const EmscriptenMouseEvent& e, void* backend) {
  BackendOf(backend).PointerAt(static_cast<double>(e.targetX), static_cast<double>(e.targetY));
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
  const KeyModifiers held{e->altKey != 0, e->ctrlKey != 0, e->metaKey != 0};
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

WebBackend::WebBackend()
    : shape_(web_square_pixels() != 0 ? PixelShape::Square : PixelShape::Tall),
      clockStart_(web_clock_start()),
      virtualClock_(clockStart_) {
  PlaceCanvas();
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE,
                                           OnFullScreenChange);
  emscripten_set_mousemove_callback(kCanvas, this, EM_FALSE, OnMouseMove);
  emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, OnMouseDown);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouseUp);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKeyDown);
  TakeTouches(*this);
}

// Every event is given back: once the program has ended, the keys are the page's and the
// browser's (its notice's buttons take Tab, Enter and Space).
WebBackend::~WebBackend() {
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE,
                                           nullptr);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  GiveBackTouches();
}

void WebBackend::ShowScreen() {
  const DisplayState& d = display::state;
  const std::array<Rgb8, 256> palette = PaletteRgb(d);
  std::array<uint32_t, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Rgb8 c = palette[i];
    colours[i] = c.red | c.green << 8 | c.blue << 16 | 0xFF000000u;
  }
  for (std::size_t i = 0; i < d.pixels.size(); ++i) rgba_[i] = colours[d.pixels[i]];
  web_show_screen(reinterpret_cast<const uint8_t*>(rgba_.data()));
  shownChanges_ = d.changes;
  lastShow_ = Clock::now();
}

void WebBackend::UpdateCursor() {
  const bool shown = PointerVisible();
  if (shown != cursorShown_) {
    web_show_cursor(shown ? 1 : 0);
    cursorShown_ = shown;
  }
}

// Shows new drawing, at most once a refresh: waits for the refresh when one was just shown.
void WebBackend::ShowIfChanged() {
  UpdateCursor();
  if (display::state.changes == shownChanges_) return;
  WaitUntil(lastShow_ + kRefresh);
  ShowScreen();
}

void WebBackend::PlaceCanvas() {
  double width = 0, height = 0;
  emscripten_get_element_css_size(kView, &width, &height);
  pixelRatio_ = emscripten_get_device_pixel_ratio();
  picture_ = PictureSize(CssSize{width, height}, pixelRatio_, shape_);
  const CssSize size = CanvasSize(picture_, pixelRatio_);
  web_place_canvas(size.width, size.height);
}

Point WebBackend::PointerUnitsAt(double canvasX, double canvasY) const {
  return PointerUnitsOnCanvas(canvasX, canvasY, picture_, pixelRatio_);
}

void WebBackend::PointerAt(double canvasX, double canvasY) {
  const Point units = PointerUnitsAt(canvasX, canvasY);
  Arrived(MoveEvent(units.x, units.y));
}

void WebBackend::Poll() {
  TouchBeforePoll();
  const bool drawn = display::state.changes != polledChanges_;
  if (!InputWaiting() && !drawn && display::state.changes == shownChanges_ &&
      web_save_due() == 0) {
    UpdateCursor();
    web_wait(-1, 1);  // nothing moves: sleep until the page has input
  }
  ShowIfChanged();
  polledChanges_ = display::state.changes;
  // Leaving the page closes the game as closing the window does; hiding it saves as much, since
  // a hidden page may be dropped without a word.
  if (web_page_leaving() != 0) {
    PostInputEvent(CloseEvent());
  } else if (web_page_newly_hidden() != 0) {
    PostInputEvent(HideEvent());
  }
  web_polled(TouchAfterPoll());
}

void WebBackend::Frame(AnimationStep step) {
  const auto until = pacing_.StepShownUntil(step, Clock::now());
  if (!until) return;
  ShowIfChanged();
  WaitUntil(*until);
}

void WebBackend::Tone(double frequency, double seconds) {
  if (clockStart_ >= 0) virtualClock_ = std::fmod(virtualClock_ + seconds, kSecondsPerDay);
  if (web_save_due() != 0) return;  // unheard, and without its time
  web_play_tone(frequency, seconds, static_cast<double>(kToneAmplitude) / 32768);
  const Clock::time_point sounded = pacing_.ToneQueued(seconds, Clock::now());
  ShowIfChanged();
  WaitUntil(sounded);
}

double WebBackend::SecondsSinceMidnight() {
  if (clockStart_ >= 0) return virtualClock_;
  return EM_ASM_DOUBLE({
    const d = new Date();
    return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
  });
}

void WebBackend::ProgramStarting() {
  pacing_.ProgramStarting();
}

void WebBackend::SaveLanded(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& n : names) list += n + "\n";
  const int result = web_store_files(list.c_str());
  if (result == 1) Fail(kDiskFull, names.empty() ? std::string_view{} : names.front());
  if (result != 0) Fail(kPathFileAccessError, names.empty() ? std::string_view{} : names.front());
}

void ReportFailure(const char* message) {
  web_show_failure(message);
}

void AfterTheProgramEnds(int status) {
  web_program_ended(status);
}

}  // namespace platform::web
