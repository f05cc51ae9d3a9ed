// EvaluateWins and SettleJackpot: the payoff table applied to one draw.
#include <array>

#include "game/game_state.h"
#include "game/korvell.h"
#include "state/record_failures.h"
#include "state/state_file.h"

namespace korvell {

using platform::Cents;
using platform::Dollars;
using platform::Money;

namespace {

// Bet columns: 0.25, 0.50, 0.75, 1.00.
constexpr std::array<Money, 4> kBetLevels = {Cents(25), Cents(50), Cents(75), Dollars(1)};

// FirstPrize[N][column], N = 1–6; Match First 5 at 1.00 is the jackpot (marked by a negative).
constexpr float kJackpotPrize = -1;
constexpr float kFirstPrize[7][4] = {
    {},
    {0.25f, 0.50f, 0.75f, 1.00f},
    {3.00f, 6.00f, 9.00f, 12.00f},
    {12.50f, 25.00f, 37.50f, 50.00f},
    {50.00f, 100.00f, 150.00f, 200.00f},
    {250.00f, 500.00f, 750.00f, kJackpotPrize},
    {5000.00f, 10000.00f, 15000.00f, 20000.00f},
};
// AnyPrize[N][column], N = 2–5.
constexpr float kAnyPrize[6][4] = {
    {},
    {},
    {1.00f, 2.00f, 3.00f, 4.00f},
    {2.50f, 5.00f, 7.50f, 10.00f},
    {10.00f, 20.00f, 30.00f, 40.00f},
    {75.00f, 150.00f, 225.00f, 300.00f},
};

// Adds the prize of each bet column that the bet equals (a bet of no level earns nothing).
void AddPrize(int card, const float (&prizes)[4]) {
  for (std::size_t column = 0; column < kBetLevels.size(); ++column) {
    if (game.BetPerCard != kBetLevels[column]) continue;
    if (prizes[column] == kJackpotPrize) {
      game.CardWin[card] = state::FromRecord(state::record::Jackpot, [card] {
        return (Money::FromSingle(game.CardWin[card]) + game.Jackpot).ToSingle();
      });
    } else {
      game.CardWin[card] += prizes[column];
    }
  }
}

}  // namespace

void EvaluateWins() {
  int positionMatch[5][7] = {};
  for (int i = 1; i <= 6; ++i) {
    for (int k = 1; k <= 4; ++k) {
      if (game.CardDigit[DigitIndex(k, i)] == game.DrawnDigit[i]) positionMatch[k][i] = 1;
    }
  }

  for (int n = 6; n >= 1; --n) {
    for (int k = 1; k <= 4; ++k) {
      if (game.CardOn[k] != kOn) continue;
      bool all = true;
      for (int i = 1; i <= n; ++i) all = all && positionMatch[k][i] == 1;
      if (all) AddPrize(k, kFirstPrize[n]);
    }
  }

  for (int k = 1; k <= 4; ++k) {
    float count = 0;
    if (game.CardOn[k] == kOn) {
      for (int i = 1; i <= 6; ++i) count += static_cast<float>(positionMatch[k][i]);
      for (int n = 5; n >= 2; --n) {
        if (count == static_cast<float>(n)) AddPrize(k, kAnyPrize[n]);
      }
    }
  }

  game.TotalWin = game.CardWin[1] + game.CardWin[2];
  game.TotalWin += game.CardWin[3];
  game.TotalWin += game.CardWin[4];
}

void SettleJackpot() {
  // The game grows the jackpot by a cent a play from 1000.00: only a stored jackpot far beyond
  // that makes the total win or the jackpot itself overflow here.
  state::FromRecord(state::record::Jackpot, [] {
    if (Money::FromSingle(game.TotalWin) >= game.Jackpot) game.Jackpot = Dollars(1000);
    game.Jackpot += Cents(1);
  });
}

}  // namespace korvell
