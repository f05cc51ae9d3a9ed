#include "colour/hvnclr13.h"
#include "game/game_state.h"
#include "game/korvell.h"
#include "graphics/fontb.h"
#include "platform/program.h"

namespace korvell {

int RunKorvell(void (*reportFailure)(const char* message)) {
  platform::ProgramHooks hooks;
  hooks.resetState = [] {
    ResetGameState();
    hvnclr13::ResetColourChangerState();
    fontb::ResetFontToolbox();
  };
  hooks.start = [] { StartUp(); };
  return platform::RunProgramLoop(hooks, reportFailure);
}

}  // namespace korvell
