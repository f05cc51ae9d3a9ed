#include "game/load_and_save.h"

#include "game/game_state.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/program.h"
#include "state/state_file.h"

namespace korvell {

void LoadState() {
  OpenStateForReading();
  game.Jackpot = ReadMoneyRecord(record::Jackpot);
  game.Bankroll = ReadMoneyRecord(record::Bankroll);
  game.BankrollRecord = record::Bankroll;
  game.BetPerCard = ReadMoneyRecord(record::BetPerCard);
  for (int k = 1; k <= 4; ++k) game.CardOn[k] = ReadSingleRecord(record::CardOn(k));
  CloseState();
  for (int n = 1; n <= 24; ++n) {
    OpenStateForReading();
    game.CardDigit[n] = ReadSingleRecord(record::CardDigit(n));
    CloseState();
  }
}

void SaveMoneyAndFlags() {
  OpenStateForWriting();
  WriteMoneyRecord(record::Jackpot, game.Jackpot);
  WriteMoneyRecord(record::Bankroll, game.Bankroll);
  WriteMoneyRecord(record::BetPerCard, game.BetPerCard);
  for (int k = 1; k <= 4; ++k) WriteSingleRecord(record::CardOn(k), game.CardOn[k]);
  CloseState();
}

void SaveCardDigits() {
  for (int n = 1; n <= 24; ++n) {
    OpenStateForWriting();
    WriteSingleRecord(record::CardDigit(n), game.CardDigit[n]);
    CloseState();
  }
}

void SaveMoneyFlagsAndDigits() {
  platform::BeginSave();
  SaveMoneyAndFlags();
  SaveCardDigits();
  platform::FinishSave();
}

void SaveMoneyAndFlagsAndEnd() {
  platform::PointerHide();
  SaveMoneyAndFlags();
  platform::EndProgram();
}

}  // namespace korvell
