#include "game/game_state.h"

namespace korvell {

GameState game;

void ResetGameState() {
  game = GameState{};
}

char DigitCharacter(float digit) {
  return platform::NumberText(digit).back();
}

}  // namespace korvell
