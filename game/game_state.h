// The lottery game's state: one set of program-wide values that every game operation reads and
// writes directly. Arrays are indexed from 1 as the game counts (element 0 is unused).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/money.h"

namespace korvell {

using platform::Money;

constexpr float kOn = -1;  // flags: −1 on, 0 off; "on" is exactly −1
constexpr float kOff = 0;

struct GameState {
  std::array<float, 25> CardDigit{};  // card k, position i at n = (k − 1) × 6 + i
  std::array<float, 5> CardOn{};      // −1 on, 0 off
  std::array<float, 7> DrawnDigit{};  // the last draw
  std::array<float, 5> CardWin{};     // dollars won by each card in the last play
  float TotalWin = 0;
  Money BetPerCard;
  Money Jackpot;
  Money Bankroll;
  // The record whose stored value the bankroll's size comes from, so that an overflow names it:
  // the bankroll's own as loaded, none (0) after a reset, the bet's or the jackpot's once a
  // charge or a win larger than the bankroll has come into it.
  int BankrollRecord = 0;
  int16_t SoundOn = -1;
  float AutoPlay = 0;
  float WinFlashStep = 0;
  int16_t MouseX = 0, MouseY = 0;
  int16_t LeftPresses = 0, RightPresses = 0;
  Money CardsInPlay;
  std::string KeyIn;
  float PickValue = 0;  // the digit formula's scratch value (quick pick and draw)
};

extern GameState game;

// Back to the state of a program that has just started.
void ResetGameState();

// The index n of card k's digit at position i.
constexpr int DigitIndex(int card, int position) {
  return (card - 1) * 6 + position;
}

// Main screen places.
constexpr int DigitX(int card, int position) {
  return card == 1 || card == 3 ? 21 * position - 2 : 21 * position + 148;
}
constexpr int DigitY(int card) {
  return card <= 2 ? 56 : 141;
}

}  // namespace korvell
