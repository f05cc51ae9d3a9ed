// The input script of a headless run: one command a line, "#" starts a comment.
#pragma once

#include <cstdint>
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

// Parses a whole script; on the first bad line, returns false with the error.
bool ParseScript(std::string_view text, std::vector<ScriptCommand>& commands, ScriptError& error);

// "12.5" as hundredths of a second (1250); false for anything that is not a non-negative decimal
// with at most two places.
bool ParseSeconds(std::string_view text, int64_t& centiseconds);

}  // namespace platform::headless
