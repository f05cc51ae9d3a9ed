/*
 * Carries a run from its parsed options to its exit status. A script or recording is read and
 * checked first, and a recording's start laid out in the replay's folder. StartRunRecording then
 * turns on the listener, the screen digests and the recording that the options ask for; EndRun
 * turns them off, writes the digests and may turn the status into a failure. Messages go to
 * standard error, which leaves standard output to the described words.
 */
#include "programs/game_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/replay/folder_digests.h"
#include "platform/replay/recording.h"
#include "platform/replay/screen_digests.h"
#include "platform/replay/script.h"
#include "platform/screen_words.h"

namespace programs {

namespace {

// One line of the program's messages on stderr.
void SayLine(const std::string& line) {
  std::fputs(line.c_str(), stderr);
  std::fputc('\n', stderr);
}

}  // namespace

// The table's functions hold references into run, so run must stay in place while the table is
// used. Without replays, "--replay" is not in the table and ReadCommandLine calls it an unknown
// option.
std::vector<Option> RunOptionTable(RunOptions& run, bool replays) {
  std::vector<Option> table = {
      {"--dir", "folder", StoreIn(run.dir)},
      {"--record", "file", StoreIn(run.record)},
      {"--screens", "file", StoreIn(run.screens.name)},
      {"--describe", "", SetFlag(run.describe)},
  };
  if (replays) table.push_back({"--replay", "file", StoreIn(run.replay)});
  return table;
}

std::string ScriptFileProblem(ScriptFile kind, const std::string& file, std::string& text) {
  const bool recording = kind == ScriptFile::Recording;
  // Cleared so that a read that fails without setting errno is told without a reason, not with a
  // stale one.
  errno = 0;
  if (!platform::replay::ReadFileContent(file, text)) {
    const int reason = errno;
    std::string problem =
        std::string("cannot read the ") + (recording ? "recording " : "script ") + file;
    if (reason != 0) problem += std::string(": ") + std::strerror(reason);
    return problem;
  }
  platform::replay::ScriptError error{0, ""};
  if (platform::replay::CheckScript(text, error, recording)) return "";
  return (error.line > 0 ? file + ":" + std::to_string(error.line) + ": " : "") + error.message;
}

bool ReadScriptFile(std::string_view program, ScriptFile kind, const std::string& file,
                    std::string& text) {
  const std::string problem = ScriptFileProblem(kind, file, text);
  if (problem.empty()) return true;
  SayLine(std::string(program) + ": " + problem);
  return false;
}

void SayFolderDifferences(std::string_view program, const std::string& script,
                          const std::string& folder) {
  for (const std::string& d : platform::replay::FolderDifferences(script, folder)) {
    SayLine(std::string(program) + ": the game folder is not as the recording began: " + d);
  }
}

void SayReplayFolderDifferences(std::string_view program, const std::string& recording,
                                const std::string& folder, const std::string& name) {
  const std::vector<std::string> differences =
      platform::replay::FolderDifferences(recording, folder);
  if (differences.empty()) return;
  std::string line =
      std::string(program) + ": the game folder " + name + " is not as this recording began:";
  // Each difference ends in a semicolon, so "a" and "b" give "began: a; b; the replay will not
  // show...".
  for (const std::string& d : differences) line += " " + d + ";";
  SayLine(line + " the replay will not show the game that was recorded");
}

bool ReadRecordingStart(std::string_view program, const std::string& file,
                        const std::string& script, platform::replay::RecordedStart& start) {
  platform::replay::ScriptError error{};
  if (platform::replay::ReadRecordedStart(script, start, error)) return true;
  SayLine(std::string(program) + ": " + file + ":" + std::to_string(error.line) + ": " +
          error.message);
  return false;
}

// Differences are only warned of and the replay goes on; only a file that cannot be written gives
// false.
bool LayOutRecordingStart(std::string_view program, const platform::replay::RecordedStart& start,
                          const std::string& folder, std::optional<uint32_t> ownFiles) {
  for (const std::string& d :
       platform::replay::StartDifferences(start, ProjectVersion(), ownFiles)) {
    SayLine(std::string(program) + ": the replay may not show the game that was recorded: " + d);
  }
  std::string why;
  if (platform::replay::WriteRecordedStart(start, folder, why)) return true;
  CannotWrite(program, folder + "/" + why);
  return false;
}

bool RecordingCanBeMade(const RunOptions& run, std::string& why) {
  const std::string& file = run.record;
  if (file.empty()) return true;
  // Noted before the open, which may itself make the file. There is no O_TRUNC, so an existing
  // file keeps its content.
  const bool existed = ::access(file.c_str(), F_OK) == 0;
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) {
    ::close(fd);
    if (!existed) ::unlink(file.c_str());
    return true;
  }
  why = "cannot write " + file + ": " + std::strerror(errno);
  return false;
}

namespace {
// Each line as it is said, at once: a terminal's reader speaks it while the game goes on.
class DescribedOnStandardOutput : public platform::WordsListener {
 public:
  void Said(std::string_view line) override {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Into a pipe or a file stdout is buffered in blocks, and a line would wait there without
    // this.
    std::fflush(stdout);
  }
};
DescribedOnStandardOutput describedOnStandardOutput;
}  // namespace

bool StartRunRecording(std::string_view program, const RunOptions& run) {
  if (run.describe) platform::ListenToWords(&describedOnStandardOutput);
  // Tests the open file, not the name: run.screens.Open() must come before this call for digests
  // to be taken.
  if (run.screens.file != nullptr) platform::replay::StartScreenDigests();
  std::string why;
  if (run.record.empty() || platform::replay::StartRecording(run.record, ProjectVersion(), why))
    return true;
  CannotWrite(program, run.record + ": " + why);
  return false;
}

int EndRun(std::string_view program, RunOptions& run, int status) {
  // Comes before the listener is taken away, so that the last words still reach it.
  platform::SayChangedWords();
  platform::StopListeningToWords(&describedOnStandardOutput);
  platform::replay::StopRecording();
  platform::replay::StopScreenDigests();
  if (!platform::replay::RecordingFailure().empty()) {
    status = CannotWrite(program, run.record + ": " + platform::replay::RecordingFailure());
  }
  // The outcome is not looked at here: a write error stays marked on the stream, and Close below
  // reports it.
  if (run.screens.file != nullptr)
    platform::replay::WriteScreenDigests(run.screens.file, platform::replay::ScreenDigests());
  // Close can fail for an earlier write error while fclose itself succeeds; with errno cleared,
  // CannotWrite then adds no unrelated reason. A run that came in with status 0 leaves with 1.
  errno = 0;
  if (!run.screens.Close()) status = CannotWrite(program, run.screens.name, errno);
  return status;
}

}  // namespace programs
