/*
 * Copies the money, card flags and digits between the game state and the state file's records.
 * Loading and saving use the same record numbers, so a change to one side needs the same change on
 * the other. Every open is paired with a close before the next open. Sound and automatic play are
 * not among the records.
 */
#include "game/load_and_save.h"

#include "game/game_state.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/program.h"
#include "state/state_file.h"

namespace korvell {

void LoadState() {
  state::OpenStateForReading();
  game.Jackpot = state::ReadMoneyRecord(state::record::Jackpot);
  game.Bankroll = state::ReadMoneyRecord(state::record::Bankroll);
  game.BankrollRecord = state::record::Bankroll;
  game.BetPerCard = state::ReadMoneyRecord(state::record::BetPerCard);
  for (int k = 1; k <= 4; ++k) game.CardOn[k] = state::ReadSingleRecord(state::record::CardOn(k));
  state::CloseState();
  for (int n = 1; n <= 24; ++n) {
    state::OpenStateForReading();
    game.CardDigit[n] = state::ReadSingleRecord(state::record::CardDigit(n));
    state::CloseState();
  }
}

void SaveMoneyAndFlags() {
  state::OpenStateForWriting();
  state::WriteMoneyRecord(state::record::Jackpot, game.Jackpot);
  state::WriteMoneyRecord(state::record::Bankroll, game.Bankroll);
  state::WriteMoneyRecord(state::record::BetPerCard, game.BetPerCard);
  for (int k = 1; k <= 4; ++k) state::WriteSingleRecord(state::record::CardOn(k), game.CardOn[k]);
  state::CloseState();
}

void SaveCardDigits() {
  for (int n = 1; n <= 24; ++n) {
    state::OpenStateForWriting();
    state::WriteSingleRecord(state::record::CardDigit(n), game.CardDigit[n]);
    state::CloseState();
  }
}

// The pair around both saves joins their 25 openings, 1 for money and flags and 24 for digits,
// into one save.
void SaveMoneyFlagsAndDigits() {
  platform::BeginSave();
  SaveMoneyAndFlags();
  SaveCardDigits();
  platform::FinishSave();
}

// Digits edited since the last full save are not written here.
void SaveMoneyAndFlagsAndEnd() {
  platform::PointerHide();
  SaveMoneyAndFlags();
  platform::EndProgram();
}

}  // namespace korvell
