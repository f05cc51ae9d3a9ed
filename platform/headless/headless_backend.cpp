/*
 * Plays a script against the running program in place of a player and a real clock. Each poll
 * fetches a turn of commands, which post input, move the virtual clock or write a screenshot.
 * Tones and music go through that same clock, so times come from the script and the sounds played.
 * ProgramEnded, thrown from a poll, ends the run.
 */
#include "platform/headless/headless_backend.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/display.h"
#include "platform/error.h"
#include "platform/headless/screenshot_place.h"
#include "platform/screen_rgb.h"
#include "platform/screenshot.h"
#include "platform/sound.h"

namespace platform::headless {

namespace {}  // namespace

// The folder is opened from the member, since the parameter has been moved from by then; this
// relies on startDirectory_, startFolder_ and startFolderError_ being declared in that order.
HeadlessBackend::HeadlessBackend(std::vector<replay::ScriptCommand> script,
                                 int64_t clockCentiseconds, std::string startDirectory)
    : script_(std::move(script)),
      clock_(clockCentiseconds),
      startDirectory_(std::move(startDirectory)),
      startFolder_(::open(startDirectory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      startFolderError_(startFolder_ < 0 ? errno : 0) {}

HeadlessBackend::~HeadlessBackend() {
  if (startFolder_ >= 0) ::close(startFolder_);
}

void HeadlessBackend::Poll() {
  ++polls_;
  switch (script_.AtPoll(turn_)) {
    case replay::ScriptRunner::Turn::UsedUp:
      throw ProgramEnded{};  // switched off: nothing is saved
    case replay::ScriptRunner::Turn::Skipped:
      return;
    case replay::ScriptRunner::Turn::Commands:
      for (const replay::ScriptCommand& c : turn_) Run(c);
      return;
  }
}

void HeadlessBackend::Run(const replay::ScriptCommand& c) {
  using Kind = replay::ScriptCommand::Kind;
  // Commands taken as input stop here; the switch sees only the rest.
  if (replay::PostScriptInput(c)) return;
  switch (c.kind) {
    case Kind::SetClock:
      clock_.Set(c.centiseconds);
      break;
    case Kind::Wait:
      clock_.Advance(c.centiseconds);
      break;
    case Kind::Screenshot: {
      std::string why = startFolder_ < 0 ? std::strerror(startFolderError_) : "";
      const std::vector<uint8_t> png =
          EncodePng(kScreenWidth, kScreenHeight, ScreenRgb(display::state));
      if (png.empty()) why = "the picture cannot be encoded as PNG";
      // A reason already set short-circuits the write, so a descriptor of -1 is never passed on.
      if (!why.empty() || !WriteScreenshotBelow(startFolder_, c.file, png, why)) {
        screenshotFailure_ = startDirectory_ + "/" + c.file + ": " + why;
        throw ProgramEnded{};
      }
      break;
    }
    default:  // a digest is looked at before the run
      break;
  }
}

void HeadlessBackend::MusicStarted(std::string_view text) {
  if (keepMusic_) music_.push_back(PlayedMusic{clock_.Ticks(), std::string(text)});
}

void HeadlessBackend::Tone(double frequency, double seconds) {
  if (keepSamples_) SynthesizeTone(frequency, seconds, samples_);
  // Told of the tone even when no samples are kept, so KeepSamples does not change the run's
  // timing.
  clock_.Sounded(seconds);
}

double HeadlessBackend::SecondsSinceMidnight() {
  return clock_.SecondsSinceMidnight();
}

}  // namespace platform::headless
