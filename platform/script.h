// The input script of a run: one command a line, "#" starts a comment. The headless driver runs
// hand-written scripts; a recording of a game in the window is a script too, so that it replays
// headless or in the window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"

namespace platform {

struct ScriptCommand {
  enum class Kind {
    SetClock,
    Wait,
    Move,
    Click,
    Down,
    Up,
    Key,
    Pass,
    Screenshot,
    ClockReads,  // the values the next clock reads give
    Close,       // the window is closed at this poll
    Digest,      // a file the run expects in the game folder at its start
  };
  Kind kind;
  int line = 0;              // in the script file, from 1
  int64_t centiseconds = 0;  // clock, wait
  Button button = Button::Left;
  bool hasPosition = false;
  int x = 0, y = 0;            // move, click, down
  std::string key;             // the bytes the key puts into the buffer
  int passes = 1;              // pass
  std::string file;            // screenshot, digest
  std::vector<int64_t> reads;  // clock reads, in hundredths of a second
  uint64_t size = 0;           // digest: the file's size in bytes
  uint32_t crc = 0;            // digest: its CRC-32
};

struct ScriptError {
  int line;
  std::string message;
};

// One line (without its line end): the command, or none for a blank or comment line; false with
// the error for a bad line.
bool ParseScriptLine(std::string_view line, int lineNumber, std::optional<ScriptCommand>& command,
                     ScriptError& error);

// Where a script is read from next: a long script is kept as its text and its commands are read
// one at a time as the run reaches them.
struct ScriptPlace {
  std::size_t offset = 0;
  int line = 0;  // of the line read last
};
// The next command from the place on, or none at the end of the text; false for a bad line.
bool NextScriptCommand(std::string_view text, ScriptPlace& place,
                       std::optional<ScriptCommand>& command, ScriptError& error);

// Checks every line of a script, keeping nothing; on the first bad line, false with the error.
// With wholeLines, a last line without its line end is bad too: a file cut off in a line.
bool CheckScript(std::string_view text, ScriptError& error, bool wholeLines = false);
// Every byte of a file (a script, or a file a digest line names); false when it cannot be read.
bool ReadFileContent(const std::filesystem::path& file, std::string& content);

// Parses a whole script; on the first bad line, returns false with the error.
bool ParseScript(std::string_view text, std::vector<ScriptCommand>& commands, ScriptError& error);

// "12.5" as hundredths of a second (1250); false for anything that is not a non-negative decimal
// with at most two places.
bool ParseSeconds(std::string_view text, int64_t& centiseconds);
// Hundredths of a second as a script writes them: "43200.05", "12", "0.5".
std::string SecondsText(int64_t centiseconds);

// The word of the key command for the bytes a key puts into the buffer ("a", "esc", "f10"), or
// empty for bytes no key command gives.
std::string KeyWord(std::string_view bytes);

// A digest line's view of a file: its size and CRC-32.
struct FileDigest {
  uint64_t size = 0;
  uint32_t crc = 0;
  friend bool operator==(const FileDigest&, const FileDigest&) = default;
};
FileDigest DigestOf(std::string_view bytes);

}  // namespace platform
