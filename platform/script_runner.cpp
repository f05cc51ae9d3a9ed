/*
 * Feeds a script's commands to the game in step with its polls. AtPoll gathers the commands up to
 * the next pass through the one-command look-ahead of LookAhead, and DeliverInputCommand turns
 * those that are input into calls of the input module.
 */
#include "platform/script_runner.h"

#include "platform/clock_random.h"
#include "platform/error.h"
#include "platform/input.h"

namespace platform {

// Keeps at most one command in ahead_, so asking twice consumes nothing. The parsed commands in
// script_ come first, then those still in text_, parsed one at a time.
bool ScriptRunner::LookAhead() {
  if (ahead_) return true;
  if (next_ < script_.size()) {
    ahead_ = script_[next_++];
    return true;
  }
  ScriptError error{};
  if (!NextScriptCommand(text_, place_, ahead_, error)) Fail(kIllegalFunctionCall);  // checked
  return ahead_.has_value();
}

ScriptRunner::Turn ScriptRunner::AtPoll(std::vector<ScriptCommand>& commands) {
  commands.clear();
  if (skipPolls_ > 0) {
    --skipPolls_;
    return Turn::Skipped;
  }
  if (!LookAhead()) return Turn::UsedUp;
  while (LookAhead()) {
    ScriptCommand c = std::move(*ahead_);
    ahead_.reset();
    if (c.kind == ScriptCommand::Kind::Pass) {
      // This poll counts as the first pass: "pass 3" sets 2, so the next two polls are skipped and
      // the third reads on.
      skipPolls_ = c.passes - 1;
      break;
    }
    commands.push_back(std::move(c));
  }
  return Turn::Commands;
}

bool DeliverInputCommand(const ScriptCommand& c) {
  using Kind = ScriptCommand::Kind;
  switch (c.kind) {
    case Kind::Move:
      PointerMovedTo(c.x, c.y);
      return true;
    case Kind::Click:
      if (c.hasPosition) PointerMovedTo(c.x, c.y);
      PointerClicked(c.button);
      return true;
    case Kind::Down:
      if (c.hasPosition) PointerMovedTo(c.x, c.y);
      PointerButtonDown(c.button);
      return true;
    case Kind::Up:
      PointerButtonUp(c.button);
      return true;
    case Kind::Key:
      KeyTyped(c.key);
      return true;
    case Kind::ClockReads:
      GiveClockReads(c.reads);
      return true;
    case Kind::Close:
      CloseRequested();
      return true;
    // False tells the caller that the command is not input and is still to be carried out.
    default:
      return false;
  }
}

}  // namespace platform
