// BetUp, BetDown and ResetBankroll.
#include "game/game_state.h"
#include "game/korvell.h"
#include "graphics/pictures.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "state/record_failures.h"
#include "state/state_file.h"

namespace korvell {

using platform::Cents;
using platform::Dollars;

namespace {

// Matches exact amounts only: a stored bet of 0.30 raised to 0.55 equals none of the four, so the
// change is silent.
void PlayBetNote() {
  if (game.SoundOn != -1) return;
  if (game.BetPerCard == Cents(25)) platform::PlayMusic("o2 d");
  if (game.BetPerCard == Cents(50)) platform::PlayMusic("o2 e");
  if (game.BetPerCard == Cents(75)) platform::PlayMusic("o2 f");
  if (game.BetPerCard == Dollars(1)) platform::PlayMusic("o2 g");
}

// Expects the new bet already limited and the pointer hidden by the caller; it shows the pointer
// again once the released button is drawn.
void ShowBet(int x, int y, const char* pressed, const char* released) {
  PlayBetNote();
  graphics::WP(x, y, pressed);
  ShowMessage("BET Per Card is $ " + platform::MoneyText(game.BetPerCard));
  graphics::WP(x, y, released);
  platform::PointerShow();
}

}  // namespace

void BetUp() {
  platform::PointerHide();
  // Only a bet stored near an end of the range overflows here: the buttons keep their own bets
  // within 0.25–1.00.
  game.BetPerCard =
      state::FromRecord(state::record::BetPerCard, [] { return game.BetPerCard + Cents(25); });
  // At 1.00 a press gives 1.25 and comes back to 1.00, so the note and button still respond.
  if (game.BetPerCard > Dollars(1)) game.BetPerCard = Dollars(1);
  ShowBet(1, 1, "updown.but", "upup.but");
}

void BetDown() {
  platform::PointerHide();
  game.BetPerCard =
      state::FromRecord(state::record::BetPerCard, [] { return game.BetPerCard - Cents(25); });
  // Also lifts a low stored bet: 0.10 less 0.25 is -0.15, which becomes 0.25.
  if (game.BetPerCard < Cents(25)) game.BetPerCard = Cents(25);
  ShowBet(1, 17, "downdown.but", "downup.but");
}

// Changes the state in memory only; the file keeps the old bankroll until the next save.
void ResetBankroll() {
  ShowMessage("Bankroll Reset !");
  EraseBankroll();
  game.Bankroll = Dollars(500);
  game.BankrollRecord = 0;
  ShowBankroll();
}

}  // namespace korvell
