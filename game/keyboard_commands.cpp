// KeyCommands and ToggleSound.
#include "game/game_state.h"
#include "game/korvell.h"
#include "game/load_and_save.h"
#include "platform/input.h"
#include "platform/program.h"

namespace korvell {

// Keys are compared exactly, so each letter needs both cases. Esc does not return, and its save
// leaves out the card digits.
void KeyCommands() {
  game.KeyIn = platform::ReadKey();
  const std::string& k = game.KeyIn;
  if (k == "A") game.AutoPlay = kOn;
  if (k == "a") game.AutoPlay = kOn;
  if (k == "M") game.AutoPlay = kOff;
  if (k == "m") game.AutoPlay = kOff;
  if (k == "S") ToggleSound();
  if (k == "s") ToggleSound();
  if (k == "\x1b") SaveMoneyAndFlagsAndEnd();
}

// Any value other than -1 counts as off and turns to -1.
void ToggleSound() {
  game.SoundOn = game.SoundOn == -1 ? 0 : -1;
  ShowMessage(game.SoundOn == -1 ? "Sound is ON !" : "Sound is OFF !");
}

}  // namespace korvell
