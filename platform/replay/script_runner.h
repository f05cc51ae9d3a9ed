// A script run at the program's polls: at a poll, the lines up to the next "pass" take effect,
// then the poll goes on and the program acts on them. The headless backend and a replay in the
// window run scripts alike: the script is one more source of input events.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/replay/script.h"

namespace platform::replay {

class ScriptRunner {
 public:
  explicit ScriptRunner(std::vector<ScriptCommand> script = {}) : script_(std::move(script)) {}
  // Goes on, after the commands given, with a script as its text, already checked by
  // CheckScript: its lines are read as the run reaches them, so that a long script takes little
  // more memory than its text.
  void ContinueWithScriptText(std::string text) { text_ = std::move(text); }

  enum class Turn { Commands, Skipped, UsedUp };
  // At a poll: the commands that take effect now (up to the next pass), or Skipped at a poll a
  // "pass N" passes over, or UsedUp when the script has ended.
  Turn AtPoll(std::vector<ScriptCommand>& commands);

 private:
  // Puts the next command in ahead_; false when the script is used up.
  bool LookAhead();

  std::vector<ScriptCommand> script_;
  std::size_t next_ = 0;
  std::string text_;
  ScriptPlace place_;
  std::optional<ScriptCommand> ahead_;
  int skipPolls_ = 0;
};

// Posts a command that is input (move, click, down, up, key, close) as an input event, and gives
// a reads command's values to the clock; false for every other command, which the backend runs
// itself.
bool PostScriptInput(const ScriptCommand& c);

}  // namespace platform::replay
