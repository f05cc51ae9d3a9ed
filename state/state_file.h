// The state file jackpot.odf: its layout, the encoding of a record, and reading and writing one
// record of the open file. The game's load and save sequences are in game/load_and_save.h.
//
// The file is opened and closed around each group of reads or writes, always as file number 1.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/files.h"
#include "platform/money.h"

namespace state {

inline constexpr const char* kStateFileName = "jackpot.odf";
constexpr int kStateFileNumber = 1;

// The 43 palette attributes whose colours the state file keeps, in record order.
extern const std::array<int, 43> EditableAttributes;

// The record numbers of the file (numbered from 1, kBytes each). Money records hold a Money;
// the card records a single-precision number.
namespace record {
constexpr int kBytes = platform::kRecordLength;
constexpr int Jackpot = 1;
constexpr int Bankroll = 2;
constexpr int BetPerCard = 3;
// Digit n (1–24) of the cards: records 4–27.
constexpr int CardDigit(int n) {
  return 3 + n;
}
// The on/off flag of card k (1–4): records 28–31.
constexpr int CardOn(int k) {
  return 27 + k;
}
// One group of four records for the colour at position (0–42) of EditableAttributes: its
// colour value (red + 256 × green + 65536 × blue), then red, green and blue, all Money.
constexpr int Colour(int position) {
  return 32 + 4 * position;
}
constexpr int Red(int position) {
  return Colour(position) + 1;
}
constexpr int Green(int position) {
  return Colour(position) + 2;
}
constexpr int Blue(int position) {
  return Colour(position) + 3;
}
// Records in a whole file.
constexpr int kCount = Blue(42);
}  // namespace record

// The largest state file the game takes: its records with room to spare for what follows them,
// which a save keeps as it is. A larger file is no state file of the game's (a state file sent
// by a stranger might be hundreds of megabytes that compress to a few kilobytes).
constexpr uint64_t kMostStateFileBytes = 65536;
static_assert(kMostStateFileBytes >= uint64_t{record::kCount} * record::kBytes);

// The bytes a value takes at the start of its record, little-endian.
using MoneyBytes = std::array<uint8_t, 8>;
using SingleBytes = std::array<uint8_t, 4>;
MoneyBytes EncodeMoney(platform::Money value);
platform::Money DecodeMoney(std::span<const uint8_t, 8> bytes);
SingleBytes EncodeSingle(float value);
float DecodeSingle(std::span<const uint8_t, 4> bytes);

// Reading and writing one value of the open state file. A file that ends before the record
// stops the game, naming the record and the way to start afresh.
platform::Money ReadMoneyRecord(int record);
float ReadSingleRecord(int record);
void WriteMoneyRecord(int record, platform::Money value);
void WriteSingleRecord(int record, float value);

// A state file that is no file of its kind (not a plain file, or too large) stops the game with
// the way to start afresh.
void OpenStateForReading();
void OpenStateForWriting();
void CloseState();

}  // namespace state
