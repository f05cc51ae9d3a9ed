/*
 * Runs the program from a script against a clock that moves only when a script command or a tone
 * moves it. The program's own calls to Poll drive the run: the script runner fills turn_ for that
 * poll, and Run then posts input, changes clock_ or writes a screenshot. Music is stamped with the
 * same clock_ the program reads as its time of day. A used-up script and a failed screenshot both
 * end the run by throwing ProgramEnded.
 */
#include "platform/headless/headless_backend.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/display.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/replay/screen_digests.h"
#include "platform/screen_rgb.h"
#include "platform/screenshot.h"
#include "platform/sound.h"

namespace platform::headless {

namespace {
constexpr int64_t kDay = 86400 * kTicksPerSecond;
constexpr int64_t kTicksPerCentisecond = kTicksPerSecond / 100;

// Compares device and inode, which stat reads through symlinks, so two spellings of one folder
// match. A path that stat fails on counts as different.
bool SameFolder(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string RealPath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string text = real;
  std::free(real);
  return text;
}

// Where the screenshot's file goes, with its folder's symlinks resolved; empty with the reason
// when it may not be written there. The name was checked with the script: a relative path
// without "..".
std::string ScreenshotPlace(const std::string& start, const std::string& path, std::string& why) {
  // Run joins the start folder and the name with "/", so there is a slash to find.
  const std::size_t slash = path.rfind('/');
  const std::string folder = RealPath(path.substr(0, slash));
  if (folder.empty()) {
    why = std::strerror(errno);
    return {};
  }
  const std::string top = RealPath(start);
  if (top.empty()) {
    why = std::strerror(errno);
    return {};
  }
  // The character after the prefix must be a slash: with top "/run/a", "/run/a/b" passes but
  // "/run/ab" does not. The root is a case of its own because its path already ends in the slash.
  if (folder != top && !(folder.starts_with(top) && (top == "/" || folder[top.size()] == '/'))) {
    why = "it leads out of the folder the run started in";
    return {};
  }
  // By the folder's identity, whatever names lead to it: a screenshot named jackpot.odf would
  // land over the state file, one named *.fon would become the font library.
  if (SameFolder(folder, GameFolder())) {
    why = "it would be a file of the game folder";
    return {};
  }
  return folder + path.substr(slash);
}

}  // namespace

HeadlessBackend::HeadlessBackend(std::vector<replay::ScriptCommand> script,
                                 int64_t clockCentiseconds, std::string startDirectory)
    : script_(std::move(script)),
      clock_(clockCentiseconds * kTicksPerCentisecond % kDay),
      startDirectory_(std::move(startDirectory)) {}

void HeadlessBackend::Poll() {
  ++polls_;
  // Taken before this poll's commands run, and also at a poll that is skipped or ends the run.
  if (keepScreenDigests_) screenDigests_.push_back(replay::ScreenDigest(display::state));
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
  if (replay::PostScriptInput(c)) return;
  switch (c.kind) {
    case Kind::SetClock:
      clock_ = c.centiseconds * kTicksPerCentisecond % kDay;
      break;
    case Kind::Wait:
      // Wraps at midnight: at 86399 s a wait of 2 s gives 864,010,000 ticks, which becomes 10,000,
      // or 1 s.
      clock_ = (clock_ + c.centiseconds * kTicksPerCentisecond) % kDay;
      break;
    case Kind::Screenshot: {
      const std::string path = startDirectory_ + "/" + c.file;
      std::string why;
      const std::string place = ScreenshotPlace(startDirectory_, path, why);
      // Cleared so that a WritePng failure that sets no errno is not given a stale reason; the
      // failure text is then the path alone.
      errno = 0;
      if (place.empty() ||
          !WritePng(place, kScreenWidth, kScreenHeight, ScreenRgb(display::state))) {
        if (why.empty() && errno != 0) why = std::strerror(errno);
        screenshotFailure_ = why.empty() ? path : path + ": " + why;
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
  // The clock advances whether or not samples are kept, so keeping them does not change the run's
  // timing.
  clock_ = (clock_ + std::llround(seconds * kTicksPerSecond)) % kDay;
}

double HeadlessBackend::SecondsSinceMidnight() {
  return static_cast<double>(clock_) / kTicksPerSecond;
}

}  // namespace platform::headless
