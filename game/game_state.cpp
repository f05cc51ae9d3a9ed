#include "game/game_state.h"

namespace korvell {

GameState game;

void ResetGameState() {
  game = GameState{};
}

char DigitCharacter(float digit) {
  return platform::NumberText(digit).back();
}

std::string CardDigitPictureName(float digit) {
  return std::string("numb") + DigitCharacter(digit) + ".but";
}

std::string MatchedDigitPictureName(float digit) {
  return std::string("numb") + DigitCharacter(digit) + "r.but";
}

std::string BallPictureName(float digit) {
  return std::string("ball") + DigitCharacter(digit) + ".but";
}

}  // namespace korvell
