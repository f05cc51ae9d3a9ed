// A run of the game from a program: the options the programs share (the game folder, a
// recording made or replayed, the screen digests), the script or recording read before the run,
// and what the end of a run writes and the status it ends with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/replay/recording_start.h"
#include "programs/command_line.h"

namespace programs {

struct RunOptions {
  std::string dir;        // --dir DIR: the game folder (the program's own choice when not given)
  std::string record;     // --record FILE: the run recorded into FILE
  std::string replay;     // --replay FILE: a recording played back
  OutputFile screens;     // --screens FILE: the CRC-32 of the screen at every poll
  bool describe = false;  // --describe: the words the screen shows, on standard output
};

// The options of the table that fill run: --dir, --record, --screens and --describe, and --replay
// when the program replays recordings.
std::vector<Option> RunOptionTable(RunOptions& run, bool replays);

// What a script file is to the program that reads it: a script to run, or a recording to replay
// (which a cut-off last line makes bad: the file was cut in the middle of a line).
enum class ScriptFile { Script, Recording };

// Reads the script or recording in file and checks every line. False, with the failure said on
// standard error ("PROGRAM: cannot read the script FILE: reason", or "PROGRAM: FILE:LINE: why"),
// when the file cannot be read or a line is bad: the program then ends with kBadCommandLine.
bool ReadScriptFile(std::string_view program, ScriptFile kind, const std::string& file,
                    std::string& text);
// The same read and check, the failure given back instead ("cannot read the recording FILE:
// reason", "FILE:LINE: why"), for a program that says it elsewhere too; empty when the file is
// good.
std::string ScriptFileProblem(ScriptFile kind, const std::string& file, std::string& text);

// Says on standard error, before the run, each file of the game folder that is not as the
// script's recording began. Headless, for the tests and tools that read it, each on a line of its
// own; in the window, for the player, in one sentence with the folder's name and what it means.
void SayFolderDifferences(std::string_view program, const std::string& script,
                          const std::string& folder);
void SayReplayFolderDifferences(std::string_view program, const std::string& recording,
                                const std::string& folder, const std::string& name);

// The start a recording carries (platform/replay/recording_start.h), read from its text; false,
// with "PROGRAM: FILE:LINE: why" said, for a bad one: the program then ends with kBadCommandLine.
bool ReadRecordingStart(std::string_view program, const std::string& file,
                        const std::string& script, platform::replay::RecordedStart& start);

// Writes the start's files into folder, a fresh folder of the replay's, and says on standard
// error how the game that replays it differs from the one recorded (its version; its own files,
// whose digest is ownFiles when known). False, with the failure said, when a file cannot be
// written.
bool LayOutRecordingStart(std::string_view program, const platform::replay::RecordedStart& start,
                          const std::string& folder, std::optional<uint32_t> ownFiles);

// The recording's file (run.record) can be made: its folder is there and takes it; true without
// --record. False, with "cannot write FILE: why", when it cannot: checked before a window opens,
// which a recording that cannot be made would only close again. The file is made afresh when the
// recording starts; one that was not there is not left behind meanwhile.
bool RecordingCanBeMade(const RunOptions& run, std::string& why);

// Starts the recording that run asks for (none without --record), once the backend and the game
// folder are set: its first lines name the folder's files; the screen digests, when --screens
// is open; and with --describe the words the screen shows, a line each on standard output as
// they change. False, with "PROGRAM: cannot write FILE: why" said, when the recording cannot start:
// the program then ends with kFailure.
bool StartRunRecording(std::string_view program, const RunOptions& run);

// The end of a run that ended with status: the last words said, the recording stopped and the
// screen digests written.
// A recording that stopped early (a full disk) or screens that are not written whole are said
// ("PROGRAM: cannot write FILE: why") and make the status kFailure. Returns the status.
int EndRun(std::string_view program, RunOptions& run, int status);

}  // namespace programs
