#include "platform/web/web_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/error.h"
#include "platform/input.h"
#include "platform/input_event.h"
#include "platform/pacing.h"
#include "platform/program.h"
#include "platform/screen_rgb.h"
#include "platform/sound.h"
#include "platform/web/page_keys.h"
#include "platform/web/page_layout.h"

// The page's side: platform/web/web_library.js.
extern "C" {
void korvell_wait(double ms, int wakeOnNews);
void korvell_news();
void korvell_show(const uint8_t* rgba);
void korvell_place_canvas(double width, double height);
void korvell_show_cursor(int shown);
void korvell_toggle_full_screen();
void korvell_tone(double frequency, double seconds, double level);
int korvell_persist(const char* names);
double korvell_clock_start();
int korvell_square_pixels();
int korvell_leaving();
void korvell_report_failure(const char* message);
void korvell_ended(int status);
}

namespace platform::web {

namespace {

constexpr const char* kCanvas = "#screen";
constexpr const char* kView = "#view";  // the room the canvas has
constexpr double kSecondsPerDay = 86400;

struct PageState {
  PixelShape shape = PixelShape::Tall;
  int multiple = 1;
  double pixelRatio = 1;
  uint64_t shownChanges = ~0ull;  // the display's change count on the canvas
  uint64_t polledChanges = 0;
  Pacing pacing;
  bool cursorShown = true;
  Clock::time_point lastShow{};
  double clockStart = -1;  // the address's clock start, or −1 for the time of day
  double virtualClock = 0;
  std::array<uint32_t, kScreenWidth * kScreenHeight> rgba{};  // bytes R, G, B, A a pixel
};

PageState page;

using Clock = Pacing::Clock;

// A refresh of the display: the canvas is shown no more often than this.
constexpr auto kRefresh =
    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));

// Waits on the page until the time (a time gone waits not at all).
void WaitUntil(Clock::time_point until) {
  const double ms = std::chrono::duration<double, std::milli>(until - Clock::now()).count();
  if (ms > 0) korvell_wait(ms, 0);
}

void ShowScreen() {
  const DisplayState& d = display::state;
  const std::array<Rgb8, 256> palette = PaletteRgb(d);
  std::array<uint32_t, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Rgb8 c = palette[i];
    colours[i] = c.red | c.green << 8 | c.blue << 16 | 0xFF000000u;
  }
  for (std::size_t i = 0; i < d.pixels.size(); ++i) page.rgba[i] = colours[d.pixels[i]];
  korvell_show(reinterpret_cast<const uint8_t*>(page.rgba.data()));
  page.shownChanges = d.changes;
  page.lastShow = Clock::now();
}

void UpdateCursor() {
  const bool shown = PointerVisible();
  if (shown != page.cursorShown) {
    korvell_show_cursor(shown ? 1 : 0);
    page.cursorShown = shown;
  }
}

// Shows new drawing, at most once a refresh: waits for the refresh when one was just shown.
void ShowIfChanged() {
  UpdateCursor();
  if (display::state.changes == page.shownChanges) return;
  WaitUntil(page.lastShow + kRefresh);
  ShowScreen();
}

void PlaceCanvas() {
  double width = 0, height = 0;
  emscripten_get_element_css_size(kView, &width, &height);
  page.pixelRatio = emscripten_get_device_pixel_ratio();
  page.multiple = WholeMultiple(CssSize{width, height}, page.pixelRatio, page.shape);
  const CssSize size = CanvasSize(page.multiple, page.pixelRatio, page.shape);
  korvell_place_canvas(size.width, size.height);
}

// Input has arrived, for the next poll: a still screen waiting for it wakes.
void Arrived(InputEvent e) {
  PostInputEvent(std::move(e));
  korvell_news();
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
  PlaceCanvas();
  return EM_FALSE;
}

EM_BOOL OnFullScreenChange(int, const EmscriptenFullscreenChangeEvent*, void*) {
  PlaceCanvas();
  return EM_FALSE;
}

void MovePointer(const EmscriptenMouseEvent& e) {
  const Point units =
      PointerUnitsOnCanvas(static_cast<double>(e.targetX), static_cast<double>(e.targetY),
                           page.multiple, page.pixelRatio, page.shape);
  Arrived(MoveEvent(units.x, units.y));
}

bool ButtonOf(unsigned short button, Button& b) {
  if (button != 0 && button != 2) return false;  // the middle button has no use
  b = button == 2 ? Button::Right : Button::Left;
  return true;
}

EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void*) {
  MovePointer(*e);
  return EM_FALSE;
}

EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* e, void*) {
  MovePointer(*e);  // the press lands where the mouse is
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
  const KeyModifiers held{e->altKey != 0, e->ctrlKey != 0, e->metaKey != 0};
  if (IsFullScreenKey(e->key, held)) {
    if (e->repeat == 0) korvell_toggle_full_screen();
    return EM_TRUE;
  }
  std::string bytes = KeyBytes(e->key, held);
  if (bytes.empty()) return EM_FALSE;  // the browser's own keys stay the browser's
  Arrived(KeyEvent(std::move(bytes)));
  return EM_TRUE;
}

}  // namespace

void StartWeb() {
  page = PageState{};
  page.shape = korvell_square_pixels() != 0 ? PixelShape::Square : PixelShape::Tall;
  page.clockStart = korvell_clock_start();
  page.virtualClock = page.clockStart;
  PlaceCanvas();
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE,
                                           OnFullScreenChange);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_FALSE, OnMouseMove);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouseDown);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouseUp);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKeyDown);
}

void WebBackend::Poll() {
  const bool drawn = display::state.changes != page.polledChanges;
  if (!InputWaiting() && !drawn && display::state.changes == page.shownChanges &&
      korvell_leaving() == 0) {
    UpdateCursor();
    korvell_wait(-1, 1);  // nothing moves: sleep until the page has input
  }
  ShowIfChanged();
  page.polledChanges = display::state.changes;
  // Leaving the page closes the game as closing the window does.
  if (korvell_leaving() != 0) PostInputEvent(CloseEvent());
}

void WebBackend::Frame(AnimationStep step) {
  const auto until = page.pacing.StepShownUntil(step, Clock::now());
  if (!until) return;
  ShowIfChanged();
  WaitUntil(*until);
}

void WebBackend::Tone(double frequency, double seconds) {
  if (page.clockStart >= 0) {
    page.virtualClock = std::fmod(page.virtualClock + seconds, kSecondsPerDay);
  }
  if (korvell_leaving() != 0) return;
  korvell_tone(frequency, seconds, static_cast<double>(kToneAmplitude) / 32768);
  const Clock::time_point sounded = page.pacing.ToneQueued(seconds, Clock::now());
  ShowIfChanged();
  WaitUntil(sounded);
}

double WebBackend::SecondsSinceMidnight() {
  if (page.clockStart >= 0) return page.virtualClock;
  return EM_ASM_DOUBLE({
    const d = new Date();
    return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
  });
}

void WebBackend::ProgramStarting() {
  page.pacing.ProgramStarting();
}

void WebBackend::SaveLanded(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& n : names) list += n + "\n";
  const int result = korvell_persist(list.c_str());
  if (result == 1) Fail(kDiskFull, names.empty() ? std::string_view{} : names.front());
  if (result != 0) Fail(kPathFileAccessError, names.empty() ? std::string_view{} : names.front());
}

void ReportFailure(const char* message) {
  korvell_report_failure(message);
}

void ProgramEnded(int status) {
  korvell_ended(status);
}

}  // namespace platform::web
