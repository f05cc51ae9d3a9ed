/*
 * Moves the game's money, card flags, card digits and palette between memory and numbered records
 * of one file. The record functions turn a value into raw bytes and back, and need the file to be
 * open already; the load and save functions open it, call them and close it again. All share one
 * file number, so each opening is closed before the next. The loaders write straight into the
 * global game state, and the savers read from it.
 */
#include "game/state_file.h"

#include <bit>
#include <cstring>

#include "game/game_state.h"
#include "platform/display.h"
#include "platform/files.h"

namespace korvell {

// Values are copied byte for byte with no swapping, so a big-endian build would misread existing
// files.
static_assert(std::endian::native == std::endian::little, "records are stored little-endian");

// The position in this list, not the attribute number, selects the record: attribute 71 at
// position 2 is kept in record 40. Reordering the list would give stored colours to the wrong
// attributes.
const std::array<int, 43> EditableAttributes = {
    0,  4,  71, 21, 22, 23, 24, 25, 26, 27, 28, 31, 32, 33, 34, 35, 36, 37, 38, 41, 42, 43,
    44, 45, 46, 47, 48, 51, 52, 53, 54, 55, 56, 57, 58, 61, 62, 63, 64, 65, 66, 67, 68};

using platform::Money;

Money ReadMoneyRecord(int record) {
  std::array<uint8_t, 8> bytes{};
  platform::GetRecord(kStateFileNumber, record, bytes);
  int64_t count = 0;
  std::memcpy(&count, bytes.data(), sizeof count);
  return Money{count};
}

float ReadSingleRecord(int record) {
  std::array<uint8_t, 4> bytes{};
  platform::GetRecord(kStateFileNumber, record, bytes);
  return std::bit_cast<float>(bytes);
}

void WriteMoneyRecord(int record, Money value) {
  const auto bytes = std::bit_cast<std::array<uint8_t, 8>>(value.count);
  platform::PutRecord(kStateFileNumber, record, bytes);
}

void WriteSingleRecord(int record, float value) {
  const auto bytes = std::bit_cast<std::array<uint8_t, 4>>(value);
  platform::PutRecord(kStateFileNumber, record, bytes);
}

void OpenStateForReading() {
  platform::OpenRecordFile(kStateFileNumber, kStateFileName, platform::Access::Read);
}
void OpenStateForWriting() {
  platform::OpenRecordFile(kStateFileNumber, kStateFileName, platform::Access::Write);
}
void CloseState() {
  platform::CloseFile(kStateFileNumber);
}

void LoadPalette() {
  OpenStateForReading();
  for (std::size_t i = 0; i < EditableAttributes.size(); ++i) {
    // Reads only the first record of each group of four, the combined colour value.
    const Money colour = ReadMoneyRecord(PaletteRecord(static_cast<int>(i)));
    platform::SetPaletteEntry(EditableAttributes[i], colour.ToLong());
  }
  CloseState();
}

void LoadState() {
  OpenStateForReading();
  game.Jackpot = ReadMoneyRecord(1);
  game.Bankroll = ReadMoneyRecord(2);
  game.BetPerCard = ReadMoneyRecord(3);
  for (int k = 1; k <= 4; ++k) game.CardOn[k] = ReadSingleRecord(27 + k);
  CloseState();
  for (int n = 1; n <= 24; ++n) {
    OpenStateForReading();
    // Digit 1 is in record 4 and digit 24 in record 27, right before the card flags.
    game.CardDigit[n] = ReadSingleRecord(n + 3);
    CloseState();
  }
}

void SaveMoneyAndFlags() {
  OpenStateForWriting();
  WriteMoneyRecord(1, game.Jackpot);
  WriteMoneyRecord(2, game.Bankroll);
  WriteMoneyRecord(3, game.BetPerCard);
  for (int k = 1; k <= 4; ++k) WriteSingleRecord(27 + k, game.CardOn[k]);
  CloseState();
}

void SaveCardDigits() {
  for (int n = 1; n <= 24; ++n) {
    OpenStateForWriting();
    WriteSingleRecord(n + 3, game.CardDigit[n]);
    CloseState();
  }
}

void SaveMoneyFlagsAndDigits() {
  // The two saves below open the file 25 times in all, so the bracket must enclose both for them
  // to land as one.
  platform::BeginSave();
  SaveMoneyAndFlags();
  SaveCardDigits();
  platform::FinishSave();
}

}  // namespace korvell
