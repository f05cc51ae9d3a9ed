// The first-install state file: 500.00 to play with, a 1000.00 jackpot, a 0.25 bet, four cards
// and the 43 colours that the pictures are drawn for.
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "asset_makers/asset_makers.h"
#include "asset_makers/file_writer.h"
#include "asset_makers/first_install_colours.h"
#include "platform/money.h"
#include "state/state_file.h"

namespace asset_makers {

namespace {

namespace record = state::record;

// Record numbers count from 1, so record 1 starts at byte 0 and record 3 at twice kBytes. Nothing
// is resized here: the file must already have its full length.
void Put(std::vector<uint8_t>& file, int number, std::span<const uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), file.begin() + (number - 1) * record::kBytes);
}

void PutMoney(std::vector<uint8_t>& file, int number, platform::Money m) {
  Put(file, number, state::EncodeMoney(m));
}

void PutSingle(std::vector<uint8_t>& file, int number, float v) {
  Put(file, number, state::EncodeSingle(v));
}

}  // namespace

bool WriteFirstInstallState(const std::string& dir) {
  const std::string path = dir + "/" + state::kStateFileName;
  struct stat s {};
  // Whatever already bears the name stops the write, even an empty file. When stat fails for
  // another reason, the write below is tried and reports its own error.
  if (::stat(path.c_str(), &s) == 0) return false;

  // Records that are not put below stay all zero bytes.
  std::vector<uint8_t> file(static_cast<std::size_t>(record::kCount) * record::kBytes, 0);
  PutMoney(file, record::Jackpot, platform::Dollars(1000));
  PutMoney(file, record::Bankroll, platform::Dollars(500));
  PutMoney(file, record::BetPerCard, platform::Cents(25));
  // Four cards with a spread of digits; cards 1 and 2 are on.
  constexpr std::array<int, 24> kDigits = {1, 7, 3, 9, 2, 5, 4, 0, 8, 6, 1, 3,
                                           2, 2, 5, 7, 9, 0, 6, 8, 4, 1, 3, 7};
  for (int n = 1; n <= 24; ++n) {
    PutSingle(file, record::CardDigit(n), static_cast<float>(kDigits[n - 1]));
  }
  // The state file marks a card that is on with -1 and one that is off with 0.
  constexpr std::array<float, 4> kCardOn = {-1, -1, 0, 0};
  for (int k = 1; k <= 4; ++k) PutSingle(file, record::CardOn(k), kCardOn[k - 1]);

  for (std::size_t i = 0; i < state::EditableAttributes.size(); ++i) {
    const Rgb6Colour c = FirstInstallColour(state::EditableAttributes[i]);
    const int at = static_cast<int>(i);
    // Colour records go by position in EditableAttributes, not by attribute number. The combined
    // value has red lowest: {63, 14, 10} gives 63 + 3584 + 655360 = 659007. The parts are also
    // stored singly, so both forms must come from the same colour.
    PutMoney(file, record::Colour(at),
             platform::Money::FromWhole(c.red + 256 * c.green + 65536 * c.blue));
    PutMoney(file, record::Red(at), platform::Money::FromWhole(c.red));
    PutMoney(file, record::Green(at), platform::Money::FromWhole(c.green));
    PutMoney(file, record::Blue(at), platform::Money::FromWhole(c.blue));
  }

  WriteWholeFile(path, file);
  return true;
}

}  // namespace asset_makers
