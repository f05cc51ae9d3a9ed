#include "platform/headless/headless_backend.h"

#include <cerrno>
#include <cmath>

#include "platform/display.h"
#include "platform/error.h"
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

void HeadlessBackend::Poll() {
  ++polls_;
  if (keepScreenDigests_) screenDigests_.push_back(ScreenDigest(display::state));
  switch (script_.AtPoll(turn_)) {
    case ScriptRunner::Turn::UsedUp:
      throw ProgramEnded{};  // switched off: nothing is saved
    case ScriptRunner::Turn::Skipped:
      return;
    case ScriptRunner::Turn::Commands:
      for (const ScriptCommand& c : turn_) Run(c);
      return;
  }
}

void HeadlessBackend::Run(const ScriptCommand& c) {
  using Kind = ScriptCommand::Kind;
  if (DeliverInputCommand(c)) return;
  switch (c.kind) {
    case Kind::SetClock:
      clock_ = c.centiseconds * kTicksPerCentisecond % kDay;
      break;
    case Kind::Wait:
      clock_ = (clock_ + c.centiseconds * kTicksPerCentisecond) % kDay;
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
    default:  // a digest is looked at before the run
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
