/*
 * Feeds a script into the program poll by poll. AtPoll gathers the commands up to the next pass
 * through the one-command buffer that LookAhead fills, and PostScriptInput turns those that are
 * input into events.
 */
#include "platform/replay/script_runner.h"

#include "platform/clock_random.h"
#include "platform/error.h"
#include "platform/input_event.h"

namespace platform::replay {

bool ScriptRunner::LookAhead() {
  if (ahead_) return true;
  // Commands given at construction go first; the text is parsed only once they run out.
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
    // Moving the value out leaves the optional engaged, so without the reset LookAhead would hand
    // back the emptied command again.
    ahead_.reset();
    if (c.kind == ScriptCommand::Kind::Pass) {
      // This poll counts as the first one: "pass 3" ends the batch here and skips the next two
      // polls.
      skipPolls_ = c.passes - 1;
      break;
    }
    commands.push_back(std::move(c));
  }
  return Turn::Commands;
}

bool PostScriptInput(const ScriptCommand& c) {
  using Kind = ScriptCommand::Kind;
  InputEvent e;
  switch (c.kind) {
    case Kind::Move:
      e = MoveEvent(c.x, c.y);
      break;
    case Kind::Click:
    case Kind::Down:
      e = ButtonEvent(c.kind == Kind::Click ? InputEvent::Kind::Click : InputEvent::Kind::Down,
                      c.button);
      e.hasPlace = c.hasPosition;
      e.x = c.x;
      e.y = c.y;
      break;
    case Kind::Up:
      e = ButtonEvent(InputEvent::Kind::Up, c.button);
      break;
    case Kind::Key:
      e = KeyEvent(c.key);
      break;
    case Kind::Close:
      e = CloseEvent();
      break;
    case Kind::Hide:
      e = HideEvent();
      break;
    case Kind::ClockReads:
      GiveClockReads(c.reads);
      return true;
    default:
      return false;
  }
  PostInputEvent(std::move(e));
  return true;
}

}  // namespace platform::replay
