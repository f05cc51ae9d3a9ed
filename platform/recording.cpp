#include "platform/recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/backend.h"
#include "platform/clock_random.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/program.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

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
  bool pollOpen = false;       // a poll has been seen and its lines are not written yet
  std::string lines;           // the input lines of that poll
  std::vector<int32_t> reads;  // the clock reads since it (each below a day in hundredths)
  bool close = false;          // the window was closed at it
  int passes = 0;              // the passes not yet written
  int64_t lastClock = -1;      // of the last clock line
  int64_t lastWrite = 0;       // the clock when the file was last written
  std::string failure;
};
RecordingState state;

bool Active() {
  return state.fd >= 0;
}

int64_t ClockNow() {
  return CentisecondsOf(CurrentBackend().SecondsSinceMidnight()) % kDayCentiseconds;
}

InputSnapshot TakeSnapshot() {
  const PointerState& p = input::pointer;
  return InputSnapshot{p.x, p.y, p.presses, p.held, input::keyboard.count};
}

constexpr const char* kButtonWords[2] = {"left", "right"};

// The lines that take the program's input from before to after: the position, the presses and
// held state of each button, the keys typed.
std::string InputLines(const InputSnapshot& before, const InputSnapshot& after) {
  std::string position;
  if (after.x != before.x || after.y != before.y) {
    position = " " + std::to_string(after.x) + " " + std::to_string(after.y);
  }
  std::string buttons;
  auto line = [&](const char* verb, std::size_t b, bool withPosition) {
    buttons += std::string(verb) + " " + kButtonWords[b];
    if (withPosition) buttons += std::exchange(position, {});
    buttons += "\n";
  };
  for (std::size_t b = 0; b < 2; ++b) {
    const int presses = after.presses[b] - before.presses[b];
    const int clicks = after.held[b] ? presses - 1 : presses;
    for (int i = 0; i < clicks; ++i) line("click", b, true);
    if (after.held[b] && presses > 0) line("down", b, true);
    if (before.held[b] && !after.held[b]) line("up", b, false);
  }
  std::string text;
  if (!position.empty()) text = "move" + position + "\n";
  text += buttons;
  const KeyboardState& k = input::keyboard;
  for (std::size_t i = before.keys; i < after.keys; ++i) {
    const std::string word = KeyWord(k.keys[(k.head + i) % KeyboardState::kCapacity]);
    if (!word.empty()) text += "key " + word + "\n";
  }
  return text;
}

std::string PassLine(int passes) {
  return passes == 1 ? "pass\n" : "pass " + std::to_string(passes) + "\n";
}

void Stop() {
  if (state.fd >= 0) ::close(state.fd);
  state.fd = -1;
}

// Writes the text whole, or cuts the file back to its last whole poll and stops recording.
void Write(const std::string& text) {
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
  if (!state.lines.empty() || !state.reads.empty() || state.close) {
    std::string text;
    if (state.passes > 0) text = PassLine(state.passes);
    text += state.lines;
    if (!state.reads.empty()) {
      text += "reads";
      for (const int32_t r : state.reads) text += " " + SecondsText(r);
      text += "\n";
    }
    if (state.close) text += "close\n";
    state.passes = 0;
    Write(text);
  }
  ++state.passes;
  state.lines.clear();
  state.reads.clear();
  state.close = false;
  // A line holds at most kMostPasses: headless, still polls take no time on the clock.
  if (Active() &&
      (state.passes == kMostPasses ||
       (ClockNow() - state.lastWrite + kDayCentiseconds) % kDayCentiseconds >= kPassesHeldAtMost)) {
    Write(PassLine(std::exchange(state.passes, 0)));
  }
}

// The plain files of the folder (not symlinks), by name, except the recording itself and the
// files of writes in progress or cut short, which are no part of the game.
std::vector<fs::path> FolderFiles(const std::string& folder, const fs::path& except) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::error_code e;
    if (IsUnfinishedFileName(entry.path().filename().string()) ||
        !fs::is_regular_file(entry.symlink_status(e))) {
      continue;
    }
    if (!except.empty() && fs::equivalent(entry.path(), except, e)) continue;
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// A file's size and CRC-32, as a digest line gives them.
struct FileDigest {
  uint64_t size = 0;
  uint32_t crc = 0;
};

enum class Opened { Plain, Missing, NotPlain, Unreadable };

// Opens a plain file for reading: not through a symlink, and only a regular file (a FIFO would
// hold the opening, a device would never end).
Opened OpenPlainFile(const fs::path& file, int& fd) {
  fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return errno == ENOENT  ? Opened::Missing
           : errno == ELOOP ? Opened::NotPlain
                            : Opened::Unreadable;
  }
  struct stat s {};
  if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
    ::close(fd);
    fd = -1;
    return Opened::NotPlain;
  }
  return Opened::Plain;
}

// The digest of an open file, read in pieces: a file of any size takes little memory. False when
// reading fails (errno tells why).
bool DigestOfFile(int fd, FileDigest& digest) {
  uLong crc = crc32(0L, Z_NULL, 0);
  uint64_t size = 0;
  std::vector<Bytef> piece(1 << 16);
  for (;;) {
    const ssize_t n = ::read(fd, piece.data(), piece.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    crc = crc32(crc, piece.data(), static_cast<uInt>(n));
    size += static_cast<uint64_t>(n);
  }
  digest = FileDigest{size, static_cast<uint32_t>(crc)};
  return true;
}

// A name a script line can hold as one word.
bool PlainName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(),
                                      [](char c) { return c > ' ' && c < 0x7F && c != '#'; });
}

std::string Header(const fs::path& recording) {
  char when[64] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) != nullptr) {
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
  }
  std::string text = "# " + CurrentProgramIdentity().title + ", recorded " + when + ".\n" +
                     "# The files of the game folder as the recording began:\n";
  for (const fs::path& file : FolderFiles(GameFolder(), recording)) {
    const std::string name = file.filename().string();
    int fd = -1;
    if (!PlainName(name) || OpenPlainFile(file, fd) != Opened::Plain) continue;
    FileDigest d;
    const bool read = DigestOfFile(fd, d);
    ::close(fd);
    if (!read) continue;
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", d.crc);
    text += "digest " + name + " " + std::to_string(d.size) + " " + crc + "\n";
  }
  text += "clock " + SecondsText(state.lastClock) + "\n";
  return text;
}

}  // namespace

bool StartRecording(const std::string& path, std::string& why) {
  StopRecording();
  state = RecordingState{};
  state.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (state.fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  state.lastClock = ClockNow();
  Write(Header(path));
  if (!Active()) {
    why = state.failure;
    return false;
  }
  return true;
}

void StopRecording() {
  if (!Active()) return;
  FinishPoll();
  Stop();
}

const std::string& RecordingFailure() {
  return state.failure;
}

void RecordPollStarting() {
  if (!Active()) return;
  FinishPoll();
  state.before = TakeSnapshot();
}

void RecordPollDone(bool closeRequested) {
  if (!Active()) return;
  state.lines = InputLines(state.before, TakeSnapshot());
  state.close = closeRequested;
  if (!state.lines.empty() || closeRequested) {
    const int64_t now = ClockNow();
    if (now != state.lastClock) state.lines = "clock " + SecondsText(now) + "\n" + state.lines;
    state.lastClock = now;
  }
  state.pollOpen = true;
}

void RecordClockRead(int64_t centiseconds) {
  if (Active() && state.pollOpen) state.reads.push_back(static_cast<int32_t>(centiseconds));
}

std::vector<std::string> FolderDifferences(std::string_view script, const std::string& folder) {
  std::vector<std::string> differences;
  ScriptPlace place;
  std::optional<ScriptCommand> command;
  ScriptError error{};
  while (NextScriptCommand(script, place, command, error) && command) {
    const ScriptCommand& c = *command;
    if (c.kind != ScriptCommand::Kind::Digest) continue;
    // The name is a bare one (checked with the script): the file is in the folder.
    int fd = -1;
    switch (OpenPlainFile(fs::path(folder) / c.file, fd)) {
      case Opened::Missing:
        differences.push_back(c.file + " is missing");
        continue;
      case Opened::NotPlain:
        differences.push_back(c.file + " is not a plain file");
        continue;
      case Opened::Unreadable:
        differences.push_back(c.file + " cannot be read: " + std::strerror(errno));
        continue;
      case Opened::Plain:
        break;
    }
    struct stat s {};
    FileDigest d;
    if (::fstat(fd, &s) == 0 && static_cast<uint64_t>(s.st_size) != c.size) {
      differences.push_back(c.file + " differs");  // no need to read it
    } else if (!DigestOfFile(fd, d)) {
      differences.push_back(c.file + " cannot be read: " + std::strerror(errno));
    } else if (d.size != c.size || d.crc != c.crc) {
      differences.push_back(c.file + " differs");
    }
    ::close(fd);
  }
  return differences;
}

}  // namespace platform
