#include "platform/web/web_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/error.h"
#include "platform/input.h"
#include "platform/input_event.h"
#include "platform/screen_rgb.h"
#include "platform/sound.h"
#include "platform/web/page_layout.h"
#include "platform/web/web_mouse_keys.h"

// The page's side: platform/web/web_library.js.
extern "C" {
void web_wait(double ms, int wakeOnInput);
void web_show_screen(const uint8_t* rgba);
void web_place_canvas(double width, double height);
void web_show_cursor(int shown);
void web_play_tone(double frequency, double seconds, double level);
int web_store_files(const char* names);
double web_clock_start();
int web_square_pixels();
int web_page_leaving();
int web_save_due();
int web_page_newly_hidden();
void web_show_failure(const char* message);
void web_polled(int waiting);
void web_keys_at(int on, int x, int y, int xmin, int ymin, int xmax, int ymax);
void web_program_ended(int status);
void web_finger_at(int down, double canvasX, double canvasY);
}

namespace platform::web {

namespace {

using Clock = Pacing::SteadyClock;

constexpr const char* kView = "#view";  // the room the canvas has

// A refresh of the display: the canvas is shown no more often than this.
constexpr auto kRefresh =
    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));

// Waits on the page until the time (a time gone waits not at all).
void WaitUntil(Clock::time_point until) {
  const double ms = std::chrono::duration<double, std::milli>(until - Clock::now()).count();
  // A negative time must not get through, since Poll passes one to sleep without a time limit.
  if (ms > 0) web_wait(ms, 0);
}

// The pointer is the one the constructor registered, so the backend must stay at its address until
// its destructor takes the handlers away.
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

}  // namespace

WebBackend::WebBackend()
    : shape_(web_square_pixels() != 0 ? PixelShape::Square : PixelShape::Tall),
      clockStart_(web_clock_start()),
      virtualClock_(clockStart_ >= 0 ? std::llround(clockStart_ * 100) : 0) {
  PlaceCanvas();
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE,
                                           OnFullScreenChange);
  TakeMouseAndKeys(*this);
  TakeTouches(touch_, *this);
}

WebBackend::WebBackend(std::string recording)
    : shape_(web_square_pixels() != 0 ? PixelShape::Square : PixelShape::Tall),
      replay_(std::in_place, std::move(recording)) {
  PlaceCanvas();
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE,
                                           OnFullScreenChange);
}

// Every event is given back: once the program has ended, the keys are the page's and the
// browser's (its notice's buttons take Tab, Enter and Space).
WebBackend::~WebBackend() {
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE,
                                           nullptr);
  if (replay_) {
    web_finger_at(0, 0, 0);
    return;
  }
  GiveBackMouseAndKeys();
  GiveBackTouches(touch_);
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
  pacing_.RedrawShown(Clock::now());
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
  WaitUntil(pacing_.NextRedraw(kRefresh));
  ShowScreen();
}

void WebBackend::PlaceCanvas() {
  double width = 0, height = 0;
  emscripten_get_element_css_size(kView, &width, &height);
  // Read afresh each time, since zooming or moving to another display can change the ratio.
  pixelRatio_ = emscripten_get_device_pixel_ratio();
  picture_ = PictureSize(CssSize{width, height}, pixelRatio_, shape_);
  const CssSize size = CanvasSize(picture_, pixelRatio_);
  web_place_canvas(size.width, size.height);
}

Point WebBackend::PointerUnitsAt(double canvasX, double canvasY) const {
  return PointerUnitsOnCanvas(canvasX, canvasY, picture_, pixelRatio_);
}

void WebBackend::ShowKeys() {
  std::array<int, 7> now{};
  if (const Control* c = ControlWithKeys(); c != nullptr && PointerVisible()) {
    now = {1,
           input::pointer.x,
           input::pointer.y,
           c->region.xmin,
           c->region.ymin,
           c->region.xmax,
           c->region.ymax};
  }
  if (now == keysShown_) return;
  keysShown_ = now;
  web_keys_at(now[0], now[1], now[2], now[3], now[4], now[5], now[6]);
}

void WebBackend::Poll() {
  if (replay_) return ReplayPoll();
  ShowKeys();  // as the last poll's keys left them
  TouchBeforePoll(touch_);
  const bool drawn = display::state.changes != polledChanges_;
  if (!InputWaiting() && !drawn && display::state.changes == shownChanges_ && web_save_due() == 0) {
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
  web_polled(TouchAfterPoll(touch_));
}

// The page's own hide is not the game's: the recording has its hides. Taking it lets the game's
// waits stand still while the page is hidden.
void WebBackend::ReplayPoll() {
  const bool drawn = display::state.changes != polledChanges_;
  ShowIfChanged();
  polledChanges_ = display::state.changes;
  web_page_newly_hidden();
  replay_->AtPoll(*this, drawn);
  ShowReplayPointer();
  web_polled(0);
}

// The arrow the page draws under a finger, at the middle of the pointer unit.
void WebBackend::ShowReplayPointer() {
  const double ratio = pixelRatio_ > 0 ? pixelRatio_ : 1;
  const PointerState& p = input::pointer;
  web_finger_at(1, (p.x + 0.5) * picture_.width / (2.0 * kScreenWidth) / ratio,
                (p.y + 0.5) * picture_.height / kScreenHeight / ratio);
}

void WebBackend::KeepAliveUntil(Pacing::SteadyClock::time_point until) {
  ShowIfChanged();
  WaitUntil(until);
}

bool WebBackend::Stopped() {
  return web_page_leaving() != 0;
}

void WebBackend::Frame(AnimationStep step) {
  // The end time is fixed before the drawing is shown, so a wait for the refresh counts as part of
  // the step. Without a time, the step is neither shown nor waited for.
  const auto until = pacing_.StepShownUntil(step, Clock::now());
  if (!until) return;
  ShowIfChanged();
  WaitUntil(*until);
}

void WebBackend::Tone(double frequency, double seconds) {
  if (clockStart_ >= 0) virtualClock_.Sounded(seconds);
  if (web_save_due() != 0) return;  // unheard, and without its time
  web_play_tone(frequency, seconds, static_cast<double>(kToneAmplitude) / 32768);
  const Clock::time_point sounded = pacing_.ToneQueued(seconds, Clock::now());
  ShowIfChanged();
  WaitUntil(sounded);
}

double WebBackend::SecondsSinceMidnight() {
  if (replay_) return replay_->SecondsSinceMidnight();
  if (clockStart_ >= 0) return virtualClock_.SecondsSinceMidnight();
  return EM_ASM_DOUBLE({
    const d = new Date();
    return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
  });
}

void WebBackend::ProgramStarting() {
  pacing_.ProgramStarting();
}

void WebBackend::SaveLanded(const std::vector<std::string>& names) {
  if (replay_) return;  // the replay's folder is its own, for this page alone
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
