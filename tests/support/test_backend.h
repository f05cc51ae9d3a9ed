// The backend of the tests, benchmarks and fuzzers that run the game, or a part of it, in their
// own process. Each poll and animation frame is counted and handed to the test's hook, and the
// run ends at a bound like a machine switched off (nothing saved). A headless run behind it, when
// given, then does the call (its script, its clock, its notes); without one a poll and a frame do
// nothing and the clock stands still.
//
// Header only, so that the fuzzers and benchmarks take it without the tests' library.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/error.h"
#include "platform/headless/headless_backend.h"

namespace testing_support {

class TestBackend final : public platform::Backend {
 public:
  // Nothing behind it: the clock reads the seconds since midnight given.
  explicit TestBackend(double clock = 0) : clock_(clock) {}
  // The headless run behind it, which must outlive it.
  explicit TestBackend(platform::headless::HeadlessBackend& run) : run_(&run) {}

  // Called at each poll with its number, from 1, before the poll goes on.
  std::function<void(int poll)> beforePoll;
  // Called at each animation frame, before it is shown.
  std::function<void(platform::AnimationStep step)> atFrame;
  // The run ends at the poll after the first mostPolls, and at the frame after the first
  // mostFrames (0: at the first).
  int mostPolls = std::numeric_limits<int>::max();
  int mostFrames = std::numeric_limits<int>::max();

  void Poll() override {
    ++polls_;
    if (beforePoll) beforePoll(polls_);
    if (polls_ > mostPolls) throw platform::ProgramEnded{};
    if (run_ != nullptr) run_->Poll();
  }
  void Frame(platform::AnimationStep step) override {
    if (atFrame) atFrame(step);
    if (++frames_ > mostFrames) throw platform::ProgramEnded{};
    if (run_ != nullptr) run_->Frame(step);
  }
  void MusicStarted(std::string_view text) override {
    if (run_ != nullptr) run_->MusicStarted(text);
  }
  void Tone(double frequency, double seconds) override {
    if (run_ != nullptr) run_->Tone(frequency, seconds);
  }
  double SecondsSinceMidnight() override {
    return run_ != nullptr ? run_->SecondsSinceMidnight() : clock_;
  }
  void ProgramStarting() override {
    if (run_ != nullptr) run_->ProgramStarting();
  }
  void SaveLanded(const std::vector<std::string>& names) override {
    if (run_ != nullptr) run_->SaveLanded(names);
  }

 private:
  platform::headless::HeadlessBackend* run_ = nullptr;
  double clock_ = 0;
  int polls_ = 0, frames_ = 0;
};

}  // namespace testing_support
