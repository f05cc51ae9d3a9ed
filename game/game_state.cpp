/*
 * Holds the single game state; a reset assigns a default-constructed one.
 */
#include "game/game_state.h"

namespace korvell {

GameState game;

void ResetGameState() {
  game = GameState{};
}

}  // namespace korvell
