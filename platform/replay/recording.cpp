#include "platform/replay/recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "platform/backend.h"
#include "platform/clock_random.h"
#include "platform/control_keys.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/poll_observer.h"
#include "platform/program.h"
#include "platform/replay/folder_digests.h"
#include "platform/replay/recording_start.h"
#include "platform/replay/script.h"

namespace platform::replay {

namespace {

constexpr int64_t kDayCentiseconds = 86400 * 100;
// Polls where nothing arrives are written as one "pass N" at most this long after the last line,
// so that a recording cut short keeps them too.
constexpr int64_t kPassesHeldAtMost = 100;  // hundredths of a second

// What the program can read of the input, as it stands before and after a poll.
struct InputSnapshot {
  int x = 0, y = 0;
  std::array<int, 2> presses{};
  std::array<bool, 2> held{};
  std::size_t keys = 0;
};

struct RecordingState {
  int fd = -1;        // the recording's file, while one is running
  off_t written = 0;  // bytes of whole polls in the file
  InputSnapshot before;
  bool pollOpen = false;          // a poll has been seen and its lines are not written yet
  std::string lines;              // the input lines of that poll
  std::vector<int32_t> reads;     // the clock reads since it (each below a day in hundredths)
  bool close = false;             // the window was closed at it
  bool hide = false;              // or hidden
  PollObserver* watch = nullptr;  // the recording's watch on the polls, while it records
  int passes = 0;                 // the passes not yet written
  int64_t lastClock = -1;         // of the last clock line
  int64_t lastWrite = 0;          // the clock when the file was last written
  off_t most = 0;                 // the bytes the file may take, or 0 for no bound
  std::string failure;
};
RecordingState state;

bool Active() {
  return state.fd >= 0;
}

int64_t ClockNow() {
  return CentisecondsOf(CurrentBackend().SecondsSinceMidnight()) % kDayCentiseconds;
}

InputSnapshot SnapshotOf(const PointerState& p, std::size_t keys) {
  return InputSnapshot{p.x, p.y, p.presses, p.held, keys};
}

InputSnapshot TakeSnapshot() {
  return SnapshotOf(input::pointer, input::keyboard.count);
}

ScriptCommand Command(ScriptCommand::Kind kind) {
  ScriptCommand c{};
  c.kind = kind;
  return c;
}

std::string Line(const ScriptCommand& c) {
  return FormatScriptLine(c) + '\n';
}

std::string ClockLine(int64_t centiseconds) {
  ScriptCommand c = Command(ScriptCommand::Kind::SetClock);
  c.centiseconds = centiseconds;
  return Line(c);
}

std::string PassLine(int passes) {
  ScriptCommand c = Command(ScriptCommand::Kind::Pass);
  c.passes = passes;
  return Line(c);
}

// The lines that take the program's input from before to after: the position, the presses and
// held state of each button, the keys typed.
std::string InputLines(const InputSnapshot& before, const InputSnapshot& after) {
  using Kind = ScriptCommand::Kind;
  // A new position goes on the first click or down, or on a move line before them.
  bool moved = after.x != before.x || after.y != before.y;
  std::string buttons;
  auto line = [&](Kind kind, std::size_t b) {
    ScriptCommand c = Command(kind);
    c.button = static_cast<Button>(b);
    if (kind != Kind::Up && std::exchange(moved, false)) {
      c.hasPosition = true;
      c.x = after.x;
      c.y = after.y;
    }
    buttons += Line(c);
  };
  for (std::size_t b = 0; b < 2; ++b) {
    const int presses = after.presses[b] - before.presses[b];
    const int clicks = after.held[b] ? presses - 1 : presses;
    for (int i = 0; i < clicks; ++i) line(Kind::Click, b);
    if (after.held[b] && presses > 0) line(Kind::Down, b);
    if (before.held[b] && !after.held[b]) line(Kind::Up, b);
  }
  std::string text;
  if (moved) {
    ScriptCommand move = Command(Kind::Move);
    move.hasPosition = true;
    move.x = after.x;
    move.y = after.y;
    text = Line(move);
  }
  text += buttons;
  const KeyboardState& k = input::keyboard;
  for (std::size_t i = before.keys; i < after.keys; ++i) {
    ScriptCommand key = Command(Kind::Key);
    key.key = k.keys[(k.head + i) % KeyboardState::kCapacity];
    // A key no key command gives is left out.
    if (std::string written = FormatScriptLine(key); !written.empty()) text += written + '\n';
  }
  return text;
}

// The lines of a whole poll. A key that moved among the controls is written as the key, between
// the lines of the input before and after it, so that the replay's keys act as the player's did.
std::string PollLines(const InputSnapshot& before, const InputSnapshot& after) {
  std::string text;
  InputSnapshot from = before;
  for (const ControlKeyStep& step : ControlKeySteps()) {
    text += InputLines(from, SnapshotOf(step.before, step.keys));
    ScriptCommand key = Command(ScriptCommand::Kind::Key);
    key.key = step.key;
    text += Line(key);
    from = SnapshotOf(step.after, step.keys);
  }
  return text + InputLines(from, after);
}

void Stop() {
  if (state.fd >= 0) ::close(state.fd);
  state.fd = -1;
  if (state.watch != nullptr) StopWatchingPolls(state.watch);
  state.watch = nullptr;
}

// Writes the text whole, or cuts the file back to its last whole poll and stops recording.
void Write(const std::string& text) {
  if (state.most > 0 && state.written + static_cast<off_t>(text.size()) > state.most) {
    state.failure =
        "the recording has reached the most it keeps, " + std::to_string(state.most) + " bytes";
    Stop();
    return;
  }
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(state.fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      state.failure = std::strerror(n < 0 ? errno : ENOSPC);
      // Should even this fail, the file ends in a cut line, which a replay refuses by its number.
      if (::ftruncate(state.fd, state.written) != 0)
        state.failure += "; the file ends in a cut line";
      Stop();
      return;
    }
    done += static_cast<std::size_t>(n);
  }
  state.written += static_cast<off_t>(text.size());
  state.lastWrite = ClockNow();
}

// The poll that was open is over: its lines, with the clock reads that followed it.
void FinishPoll() {
  if (!state.pollOpen) return;
  state.pollOpen = false;
  if (!state.lines.empty() || !state.reads.empty() || state.close || state.hide) {
    std::string text;
    if (state.passes > 0) text = PassLine(state.passes);
    text += state.lines;
    if (!state.reads.empty()) {
      ScriptCommand reads = Command(ScriptCommand::Kind::ClockReads);
      reads.reads = std::move(state.reads);
      text += Line(reads);
    }
    if (state.close) text += Line(Command(ScriptCommand::Kind::Close));
    if (state.hide) text += Line(Command(ScriptCommand::Kind::Hide));
    state.passes = 0;
    Write(text);
  }
  ++state.passes;
  state.lines.clear();
  state.reads.clear();
  state.close = false;
  state.hide = false;
  // A line holds at most kMostPasses: headless, still polls take no time on the clock.
  if (Active() &&
      (state.passes == kMostPasses ||
       (ClockNow() - state.lastWrite + kDayCentiseconds) % kDayCentiseconds >= kPassesHeldAtMost)) {
    Write(PassLine(std::exchange(state.passes, 0)));
  }
}

std::string Header(const std::string& recording, std::string_view version) {
  // The fields by hand rather than strftime, which the page's runtime carries in a script of
  // its own (a first visit's bytes).
  char when[64] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) != nullptr) {
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  }
  std::string text = "# " + CurrentProgramIdentity().title + ", recorded " + when + ".\n" +
                     "# The files of the game folder as the recording began:\n";
  text += FolderDigestLines(GameFolder(), recording);
  text += "# What the game started with, so that the recording replays anywhere:\n";
  text += RecordingStartLines(version);
  text += ClockLine(state.lastClock);
  return text;
}

// The input of a poll is what it changed of what the program can read: the lines are taken from
// the input as it stood before and after the poll, not from the events that came (a place out of
// the range is kept to it, a key into a full buffer is lost).
class PollNotes final : public PollObserver {
 public:
  void PollStarting() override {
    if (!Active()) return;
    FinishPoll();
    state.before = TakeSnapshot();
  }

  void PollDone(AfterPoll after) override {
    if (!Active()) return;
    state.lines = PollLines(state.before, TakeSnapshot());
    state.close = after == AfterPoll::Close;
    state.hide = after == AfterPoll::Hide;
    if (!state.lines.empty() || after != AfterPoll::GoOn) {
      const int64_t now = ClockNow();
      if (now != state.lastClock) state.lines = ClockLine(now) + state.lines;
      state.lastClock = now;
    }
    state.pollOpen = true;
  }

  void ClockRead(int64_t centiseconds) override {
    if (Active() && state.pollOpen) state.reads.push_back(static_cast<int32_t>(centiseconds));
  }
};
PollNotes notes;

}  // namespace

bool StartRecording(const std::string& path, std::string_view version, std::string& why) {
  StopRecording();
  state = RecordingState{};
  state.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (state.fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  state.lastClock = ClockNow();
  Write(Header(path, version));
  if (!Active()) {
    why = state.failure;
    return false;
  }
  WatchPolls(&notes);
  state.watch = &notes;
  return true;
}

void BoundRecording(std::size_t mostBytes) {
  state.most = static_cast<off_t>(mostBytes);
}

void StopRecording() {
  if (!Active()) return;
  FinishPoll();
  Stop();
}

const std::string& RecordingFailure() {
  return state.failure;
}

}  // namespace platform::replay
