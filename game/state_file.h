// The state file jackpot.odf: 128-byte records holding the money, the cards and the 43 colours.
//
// Record 1 Jackpot, 2 Bankroll, 3 BetPerCard (Money); 4–27 the card digits and 28–31 the card
// flags (single precision); 32–203 one group of four records for each editable colour (colour
// value, red, green, blue, as Money). The file is opened and closed around each group of reads
// or writes, always as file number 1.
#pragma once

#include <array>

#include "platform/money.h"

namespace korvell {

inline constexpr const char* kStateFileName = "jackpot.odf";
constexpr int kStateFileNumber = 1;

// The 43 palette attributes whose colours the state file keeps, in record order.
extern const std::array<int, 43> EditableAttributes;
// The first record of the group of the colour at position i of EditableAttributes.
constexpr int PaletteRecord(int position) {
  return 32 + 4 * position;
}

// Reading and writing one value of the open state file.
platform::Money ReadMoneyRecord(int record);
float ReadSingleRecord(int record);
void WriteMoneyRecord(int record, platform::Money value);
void WriteSingleRecord(int record, float value);

void OpenStateForReading();
void OpenStateForWriting();
void CloseState();

// Applies the 43 stored colour values to the palette.
void LoadPalette();
// The money and the card flags in one opening, then the 24 digits with one opening each.
void LoadState();
// Records 1, 2, 3 and 28–31 in one opening.
void SaveMoneyAndFlags();
// Records 4–27, one opening each.
void SaveCardDigits();
// The save of a lamp exit: SaveMoneyAndFlags, then SaveCardDigits, landing in the file as one.
void SaveMoneyFlagsAndDigits();

}  // namespace korvell
