// The web backend: the game in a browser page, compiled to WebAssembly. The screen is a canvas,
// the pointer and keys come from the page's events (emscripten/html5.h), tones sound through Web
// Audio, and the game folder is kept in the browser's IndexedDB.
//
// The game's loops block; Asyncify unwinds them at every wait, so the page stays alive while the
// game waits for input, an animation step or a tone. A still screen waits on input events only.
// The pace is the window's (pacing.h): a ball step and a win frame each keep the screen for a set
// time, and each note sounds for its time. A page that is left, or hidden with its save to make,
// runs on to the next poll without pace or sound; once that save is made, a hidden page's game
// stands still until the page is shown again (web_library.js).
//
// A replay takes its input and clock from a recording at the pace it was played (PacedReplay):
// the page's mouse, keys and touch are not the game's then, the arrow is drawn where the
// recording's pointer is, and leaving the page stops it. Its game folder is a temporary one: no
// save of a replay is stored in the browser.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/note_clock.h"
#include "platform/pacing.h"
#include "platform/replay/paced_replay.h"
#include "platform/view_transform.h"
#include "platform/web/web_touch.h"

namespace platform::web {

class WebBackend final : public Backend, private replay::PacedReplay::Screen {
 public:
  // Takes the page's events and places the canvas.
  WebBackend();
  // A replay of the recording (checked by CheckScript): places the canvas, takes no input.
  explicit WebBackend(std::string recording);
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;
  ~WebBackend() override;

  void Poll() override;
  void Frame(AnimationStep step) override;
  void MusicStarted(std::string_view) override {}
  void Tone(double frequency, double seconds) override;
  double SecondsSinceMidnight() override;
  void ProgramStarting() override;
  void SaveLanded(const std::vector<std::string>& names) override;

  // The page's events that need the canvas's place (emscripten/html5.h callbacks): the room for
  // the canvas changed; the pointer units under a point of the canvas, in CSS pixels from its
  // corner (for the mouse and the touch sources).
  void PlaceCanvas();
  Point PointerUnitsAt(double canvasX, double canvasY) const;

 private:
  void ShowScreen();
  void UpdateCursor();
  // The arrow where the keys put the pointer, and the mark of their control, on the page.
  void ShowKeys();
  void ShowIfChanged();
  void ReplayPoll();
  void ShowReplayPointer();
  void KeepAliveUntil(Pacing::SteadyClock::time_point until) override;
  bool Stopped() override;

  PixelShape shape_ = PixelShape::Tall;
  Size picture_{kScreenWidth, kScreenHeight};  // on the canvas, in device pixels
  double pixelRatio_ = 1;
  uint64_t shownChanges_ = ~0ull;  // the display's change count on the canvas
  uint64_t polledChanges_ = 0;
  Pacing pacing_;
  bool cursorShown_ = true;
  double clockStart_ = -1;  // the address's clock start, or −1 for the time of day
  NoteClock virtualClock_;  // from it, moved by the notes alone, as the headless driver's
  std::array<uint32_t, kScreenWidth * kScreenHeight> rgba_{};  // bytes R, G, B, A a pixel
  std::array<int, 7> keysShown_{};                             // as ShowKeys last told the page
  TouchSource touch_;                                          // the finger on the canvas
  std::optional<replay::PacedReplay> replay_;                  // the recording a replay plays
};

// Shows a failure's message on the page.
void ReportFailure(const char* message);
// The program has ended with the status: after its own way out the page offers to start again.
void AfterTheProgramEnds(int status);

}  // namespace platform::web
