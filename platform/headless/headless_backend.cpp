#include "platform/headless/headless_backend.h"

#include <cerrno>
#include <cmath>

#include "platform/display.h"
#include "platform/error.h"
#include "platform/input.h"
#include "platform/screenshot.h"
#include "platform/sound.h"

namespace platform::headless {

namespace {
constexpr int64_t kDay = 86400 * kTicksPerSecond;
constexpr int64_t kTicksPerCentisecond = kTicksPerSecond / 100;
}  // namespace

HeadlessBackend::HeadlessBackend(std::vector<ScriptCommand> script, int64_t clockCentiseconds,
                                 std::string startDirectory)
    : script_(std::move(script)),
      clock_(clockCentiseconds * kTicksPerCentisecond % kDay),
      startDirectory_(std::move(startDirectory)) {}

bool HeadlessBackend::LookAhead() {
  if (ahead_) return true;
  if (next_ < script_.size()) {
    ahead_ = script_[next_++];
    return true;
  }
  ScriptError error{};
  if (!NextScriptCommand(text_, place_, ahead_, error)) Fail(kIllegalFunctionCall);  // checked
  return ahead_.has_value();
}

void HeadlessBackend::Poll() {
  ++polls_;
  if (skipPolls_ > 0) {
    --skipPolls_;
    return;
  }
  if (!LookAhead()) throw ProgramEnded{};  // switched off: nothing is saved
  while (LookAhead()) {
    const ScriptCommand c = std::move(*ahead_);
    ahead_.reset();
    if (c.kind == ScriptCommand::Kind::Pass) {
      skipPolls_ = c.passes - 1;
      return;
    }
    Run(c);
  }
}

void HeadlessBackend::Run(const ScriptCommand& c) {
  using Kind = ScriptCommand::Kind;
  switch (c.kind) {
    case Kind::SetClock:
      clock_ = c.centiseconds * kTicksPerCentisecond % kDay;
      break;
    case Kind::Wait:
      clock_ = (clock_ + c.centiseconds * kTicksPerCentisecond) % kDay;
      break;
    case Kind::Move:
      PointerMovedTo(c.x, c.y);
      break;
    case Kind::Click:
      if (c.hasPosition) PointerMovedTo(c.x, c.y);
      PointerClicked(c.button);
      break;
    case Kind::Down:
      if (c.hasPosition) PointerMovedTo(c.x, c.y);
      PointerButtonDown(c.button);
      break;
    case Kind::Up:
      PointerButtonUp(c.button);
      break;
    case Kind::Key:
      KeyTyped(c.key);
      break;
    case Kind::Screenshot: {
      std::string path = c.file;
      if (!path.empty() && path[0] != '/') path = startDirectory_ + "/" + path;
      errno = 0;
      if (!WritePng(path, kScreenWidth, kScreenHeight, ScreenRgb(display::state))) {
        screenshotError_ = errno;
        screenshotFailure_ = path;
        throw ProgramEnded{};
      }
      break;
    }
    case Kind::Pass:
      break;
  }
}

void HeadlessBackend::MusicStarted(std::string_view text) {
  music_.push_back(PlayedMusic{clock_, std::string(text)});
}

void HeadlessBackend::Tone(double frequency, double seconds) {
  if (keepSamples_) SynthesizeTone(frequency, seconds, samples_);
  clock_ = (clock_ + std::llround(seconds * kTicksPerSecond)) % kDay;
}

double HeadlessBackend::SecondsSinceMidnight() {
  return static_cast<double>(clock_) / kTicksPerSecond;
}

}  // namespace platform::headless
