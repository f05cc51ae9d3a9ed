// The web backend: the game in a browser page, compiled to WebAssembly. The screen is a canvas,
// the pointer and keys come from the page's events (emscripten/html5.h), tones sound through Web
// Audio, and the game folder is kept in the browser's IndexedDB.
//
// The game's loops block; Asyncify unwinds them at every wait, so the page stays alive while the
// game waits for input, an animation step or a tone. A still screen waits on input events only.
// Pacing is the desktop window's: a ball step and a win frame each keep the screen for a set
// time, and each note sounds for its time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace platform::web {

// Takes the page's events and places the canvas.
void StartWeb();

class WebBackend final : public Backend {
 public:
  void Poll() override;
  void Frame(AnimationStep step) override;
  void MusicStarted(std::string_view) override {}
  void Tone(double frequency, double seconds) override;
  double SecondsSinceMidnight() override;
  void ProgramStarting() override;
  void SaveLanded(const std::vector<std::string>& names) override;
};

// Shows a failure's message on the page.
void ReportFailure(const char* message);
// The program has ended with the status: after its own way out the page offers to start again.
void ProgramEnded(int status);

}  // namespace platform::web
