// The headless backend: a scripted, repeatable run with a virtual clock, for tests and automation.
//
// The script runs at the program's polls (ScriptRunner). When the script is used up, the next poll
// ends the run like a machine switched off (nothing saved).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/note_clock.h"
#include "platform/replay/script.h"
#include "platform/replay/script_runner.h"

namespace platform::headless {

// The virtual clock (a NoteClock) counts ten-thousandths of a second.
constexpr int64_t kTicksPerSecond = NoteClock::kTicksPerSecond;

struct PlayedMusic {
  int64_t startTicks;
  std::string text;
};

class HeadlessBackend final : public Backend {
 public:
  // startDirectory: the folder the run started in, held open for the run. A screenshot is
  // written only below it, and never over a file of the game (WriteScreenshotBelow).
  HeadlessBackend(std::vector<replay::ScriptCommand> script, int64_t clockCentiseconds,
                  std::string startDirectory);
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;
  // Goes on, after the commands given, with a script as its text, already checked by
  // CheckScript: its lines are read as the run reaches them, so that a long script takes little
  // more memory than its text.
  void ContinueWithScriptText(std::string text) { script_.ContinueWithScriptText(std::move(text)); }

  void Poll() override;
  void Frame(AnimationStep) override {}
  void MusicStarted(std::string_view text) override;
  void Tone(double frequency, double seconds) override;
  double SecondsSinceMidnight() override;

  const std::vector<PlayedMusic>& Music() const { return music_; }
  const std::vector<int16_t>& Samples() const { return samples_; }
  int64_t ClockTicks() const { return clock_.Ticks(); }
  int Polls() const { return polls_; }
  // Samples and the music played are kept only when asked for (for a WAV file, a list of the
  // notes): a long run makes many, and a replayed recording may be hours long.
  void KeepSamples(bool keep) { keepSamples_ = keep; }
  void KeepMusic(bool keep) { keepMusic_ = keep; }
  // A screenshot that could not be written, if any: its file and why ("FILE: REASON"); the run
  // ends there.
  const std::string& ScreenshotFailure() const { return screenshotFailure_; }

 private:
  void Run(const replay::ScriptCommand& c);
  replay::ScriptRunner script_;
  std::vector<replay::ScriptCommand> turn_;  // the commands of the poll in progress
  NoteClock clock_;
  std::string startDirectory_;
  int startFolder_;  // its descriptor, or -1 (with the error) when it cannot be opened
  int startFolderError_;
  int polls_ = 0;
  std::vector<PlayedMusic> music_;
  std::vector<int16_t> samples_;
  bool keepSamples_ = false;
  bool keepMusic_ = false;
  std::string screenshotFailure_;
};

}  // namespace platform::headless
