// The game as a program of the platform: its names, and the run from a fresh start through every
// restart.
#include "colour/colour_changer.h"
#include "game/game_state.h"
#include "game/korvell.h"
#include "graphics/fontb.h"
#include "platform/program.h"

namespace korvell {

void HandIdentityToPlatform() {
  platform::SetProgramIdentity(platform::ProgramIdentity{
      .name = "korvell",
      .programFile = "KORVELL.exe",
      .title = "The Korvell Lottery",
      .errorTitle = "The Korvell Lottery - error",
  });
}

int RunKorvell(void (*reportFailure)(const char* message)) {
  HandIdentityToPlatform();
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
