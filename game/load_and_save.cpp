#include "game/load_and_save.h"

#include "game/game_state.h"
#include "game/record_failures.h"
#include "game/state_file.h"
#include "platform/display.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/program.h"

namespace korvell {

void LoadPalette() {
  OpenStateForReading();
  for (std::size_t i = 0; i < EditableAttributes.size(); ++i) {
    const int colourRecord = record::Colour(static_cast<int>(i));
    const Money colour = ReadMoneyRecord(colourRecord);
    try {
      platform::SetPaletteEntry(EditableAttributes[i], colour.ToLong());
    } catch (const platform::PlatformError& e) {
      // A stored colour the display cannot take fails at every start: only the file can mend it.
      if (!e.FileName().empty()) throw;
      RefuseRecord(colourRecord, e.Number(), e.what());
    }
  }
  CloseState();
}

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
