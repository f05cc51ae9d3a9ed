#include "colour/hvnclr13.h"
#include "game/game_state.h"
#include "game/korvell.h"
#include "platform/program.h"

namespace korvell {

int RunKorvell(void (*reportFailure)(const char* message)) {
  platform::ProgramHooks hooks;
  hooks.resetState = [] {
    ResetGameState();
    hvnclr13::ResetColourChangerState();
  };
  hooks.start = [] { StartUp(); };
  return platform::RunProgramLoop(hooks, reportFailure);
}

}  // namespace korvell
