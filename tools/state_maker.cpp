// The first-install state file: 500.00 to play with, a 1000.00 jackpot, a 0.25 bet, four cards
// and the 43 colours that the pictures are drawn for.
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "game/state_file.h"
#include "platform/money.h"
#include "tools/asset_makers.h"
#include "tools/first_install_colours.h"

namespace assets {

namespace {

// Three money amounts, 24 digits, four card switches and four records for each of 43 colours: 3 +
// 24 + 4 + 172 = 203.
constexpr int kRecords = 203;
constexpr std::size_t kRecordBytes = 128;

// Copies the raw count to the start of the record, leaving the rest zero. The record must lie
// between 1 and kRecords, as nothing checks it here.
void PutMoney(std::vector<uint8_t>& file, int record, platform::Money m) {
  std::memcpy(&file[(record - 1) * kRecordBytes], &m.count, sizeof m.count);
}

void PutSingle(std::vector<uint8_t>& file, int record, float v) {
  std::memcpy(&file[(record - 1) * kRecordBytes], &v, sizeof v);
}

}  // namespace

// Returns true only when a new file was written; an existing one is left untouched and gives
// false.
bool WriteFirstInstallState(const std::string& dir) {
  const std::string path = dir + "/" + korvell::kStateFileName;
  struct stat s {};
  if (::stat(path.c_str(), &s) == 0) return false;

  std::vector<uint8_t> file(kRecords * kRecordBytes, 0);
  PutMoney(file, 1, platform::Dollars(1000));
  PutMoney(file, 2, platform::Dollars(500));
  PutMoney(file, 3, platform::Cents(25));
  // Four cards with a spread of digits; cards 1 and 2 are on.
  constexpr std::array<int, 24> kDigits = {1, 7, 3, 9, 2, 5, 4, 0, 8, 6, 1, 3,
                                           2, 2, 5, 7, 9, 0, 6, 8, 4, 1, 3, 7};
  // Digits fill records 4 to 27: n = 1 goes to record 4 and n = 24 to record 27.
  for (int n = 1; n <= 24; ++n) PutSingle(file, n + 3, static_cast<float>(kDigits[n - 1]));
  constexpr std::array<float, 4> kCardOn = {-1, -1, 0, 0};
  // The switches follow in records 28 to 31, with -1 for on and 0 for off.
  for (int k = 1; k <= 4; ++k) PutSingle(file, 27 + k, kCardOn[k - 1]);

  for (std::size_t i = 0; i < korvell::EditableAttributes.size(); ++i) {
    const Rgb6Colour c = FirstInstallColour(korvell::EditableAttributes[i]);
    const int record = korvell::PaletteRecord(static_cast<int>(i));
    // Each colour is stored twice: packed into one number with red lowest, then as separate
    // channels in the next three records. Attribute 4, {63, 16, 12}, packs to 63 + 4096 + 786432 =
    // 790591.
    PutMoney(file, record, platform::Money::FromWhole(c.red + 256 * c.green + 65536 * c.blue));
    PutMoney(file, record + 1, platform::Money::FromWhole(c.red));
    PutMoney(file, record + 2, platform::Money::FromWhole(c.green));
    PutMoney(file, record + 3, platform::Money::FromWhole(c.blue));
  }

  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}

}  // namespace assets
