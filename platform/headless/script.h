// The input script of a headless run: one command a line, "#" starts a comment.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"

namespace platform::headless {

struct ScriptCommand {
  enum class Kind { SetClock, Wait, Move, Click, Down, Up, Key, Pass, Screenshot };
  Kind kind;
  int line = 0;              // in the script file, from 1
  int64_t centiseconds = 0;  // clock, wait
  Button button = Button::Left;
  bool hasPosition = false;
  int x = 0, y = 0;  // move, click, down
  std::string key;   // the bytes the key puts into the buffer
  int passes = 1;    // pass
  std::string file;  // screenshot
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
bool CheckScript(std::string_view text, ScriptError& error);

// Parses a whole script; on the first bad line, returns false with the error.
bool ParseScript(std::string_view text, std::vector<ScriptCommand>& commands, ScriptError& error);

// "12.5" as hundredths of a second (1250); false for anything that is not a non-negative decimal
// with at most two places.
bool ParseSeconds(std::string_view text, int64_t& centiseconds);

}  // namespace platform::headless
