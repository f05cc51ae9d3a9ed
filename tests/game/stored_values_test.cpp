// A state file with values no game writes, end to end: every failure such a value causes names
// the file and the record, whenever it comes; a value that can only fail stops the start with the
// way to start afresh; a value that merely might fail later is played as it is.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "game/game_state.h"
#include "platform/clock_random.h"
#include "state/state_file.h"
#include "tests/support/game_fixture.h"
#include "tests/support/state_records.h"

namespace {

using namespace testing_support;
using platform::Cents;
using platform::Dollars;
using platform::Money;
namespace record = state::record;

using Digits = std::array<int, 6>;
using Draw = std::array<int, 7>;  // positions 1–6

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

const std::string kAfresh =
    "; to start afresh see \"Resetting money or colours\" in man korvell or the README";

// The draws of the first and second play of a start with the clock at 1000 s and the sound on
// (the six notes of a play move the clock on by 3 s).
struct Draws {
  Draw first, second;
};
Draws PlayedDraws() {
  unsigned state = platform::random::kInitialState;
  Draws d;
  d.first = PredictDraw(state, 1000, true);
  d.second = PredictDraw(state, 1003, true);
  return d;
}

// Card digits equal to the draw where the pattern has a 1, different elsewhere.
Digits Matching(const Draw& draw, const char* pattern) {
  Digits d{};
  for (int i = 0; i < 6; ++i) d[i] = pattern[i] == '1' ? draw[i + 1] : (draw[i + 1] + 1) % 10;
  return d;
}

// Cards that win nothing in the first play, all four switched on or only card 1.
void AllMissing(const GameFolder& g, bool fourOn) {
  const Digits miss = Matching(PlayedDraws().first, "000000");
  const float others = fourOn ? -1.0f : 0.0f;
  WriteCards(g.State(), {miss, miss, miss, miss}, {-1, others, others, others});
}

void SetDigit(const GameFolder& g, int card, int position, float value) {
  WriteSingleRecord(g.State(), record::CardDigit(korvell::DigitIndex(card, position)), value);
}

constexpr const char* kBetUp = "click left 20 10\npass\n";
constexpr const char* kBetDown = "click left 20 25\npass\n";
constexpr const char* kCard1Digit1Down = "click left 57 81\npass\n";
constexpr const char* kResetBankroll = "click right 620 10\npass\n";
const std::string kPlay = std::string(kClickPlay) + "pass\n";

struct CraftedCase {
  const char* what;
  std::function<void(const GameFolder&)> craft;
  std::string script;
  std::string message;  // after "korvell-headless: "; empty when the run ends well
};

const CraftedCase kCrafted[] = {
    // Values that can only fail: the start refuses them.
    {"a jackpot at the end of the range",
     [](const GameFolder& g) { WriteMoneyRecord(g.State(), record::Jackpot, Money{kMax}); }, "",
     "jackpot.odf, record 1 (the jackpot): Overflow at every play" + kAfresh},
    {"a jackpot less than a cent below it",
     [](const GameFolder& g) { WriteMoneyRecord(g.State(), record::Jackpot, Money{kMax - 99}); },
     "", "jackpot.odf, record 1 (the jackpot): Overflow at every play" + kAfresh},
    {"a digit that is not a number", [](const GameFolder& g) { SetDigit(g, 1, 4, std::nanf("")); },
     "",
     "jackpot.odf, record 7 (card 1's digit 4): NAN names no digit picture (numbN.but)" + kAfresh},
    {"an infinite digit",
     [](const GameFolder& g) { SetDigit(g, 2, 1, std::numeric_limits<float>::infinity()); }, "",
     "jackpot.odf, record 10 (card 2's digit 1): INF names no digit picture (numbF.but)" + kAfresh},
    {"a digit of minus infinity",
     [](const GameFolder& g) { SetDigit(g, 4, 6, -std::numeric_limits<float>::infinity()); }, "",
     "jackpot.odf, record 27 (card 4's digit 6): -INF names no digit picture (numbF.but)" +
         kAfresh},

    // Values that fail where they are used.
    {"a bet at the top of the range, stepped up",
     [](const GameFolder& g) { WriteMoneyRecord(g.State(), record::BetPerCard, Money{kMax}); },
     kBetUp, "jackpot.odf, record 3 (the bet per card): Overflow"},
    {"a bet at the bottom of the range, stepped down",
     [](const GameFolder& g) { WriteMoneyRecord(g.State(), record::BetPerCard, Money{kMin}); },
     kBetDown, "jackpot.odf, record 3 (the bet per card): Overflow"},
    {"a bet charged on four cards past the range",
     [](const GameFolder& g) {
       WriteMoneyRecord(g.State(), record::BetPerCard, Money{kMax / 2});
       AllMissing(g, true);
     },
     kPlay, "jackpot.odf, record 3 (the bet per card): Overflow"},
    {"a bankroll at the bottom of the range, charged",
     [](const GameFolder& g) {
       WriteMoneyRecord(g.State(), record::Bankroll, Money{kMin});
       AllMissing(g, false);
     },
     kPlay, "jackpot.odf, record 2 (the bankroll): Overflow"},
    {"a bankroll at the top of the range, paid",
     [](const GameFolder& g) {
       WriteMoneyRecord(g.State(), record::Bankroll, Money{kMax});
       const Draw d = PlayedDraws().first;
       const Digits miss = Matching(d, "000000");
       WriteCards(g.State(), {Matching(d, "111111"), miss, miss, miss}, {-1, 0, 0, 0});
     },
     kPlay, "jackpot.odf, record 2 (the bankroll): Overflow"},
    {"a bankroll made huge by a huge negative bet",
     [](const GameFolder& g) {
       // The first play's charge of −2^62 counts makes the bankroll that large; the second's
       // overflows it, and the bet is what the file holds wrong.
       WriteMoneyRecord(g.State(), record::BetPerCard, Money{-(int64_t{1} << 60)});
       AllMissing(g, true);
     },
     kPlay + kPlay, "jackpot.odf, record 3 (the bet per card): Overflow"},
    {"a jackpot won on top of First 6",
     [](const GameFolder& g) {
       WriteMoneyRecord(g.State(), record::Jackpot, Money{kMax} - Dollars(1));
       WriteMoneyRecord(g.State(), record::BetPerCard, Dollars(1));
       const Draw d = PlayedDraws().first;
       const Digits miss = Matching(d, "000000");
       WriteCards(g.State(), {Matching(d, "111111"), miss, miss, miss}, {-1, 0, 0, 0});
     },
     kPlay, "jackpot.odf, record 1 (the jackpot): Overflow"},
    {"a jackpot won on four cards",
     [](const GameFolder& g) {
       WriteMoneyRecord(g.State(), record::Jackpot, Money{int64_t{1} << 62});
       WriteMoneyRecord(g.State(), record::BetPerCard, Dollars(1));
       const Digits five = Matching(PlayedDraws().first, "111110");
       WriteCards(g.State(), {five, five, five, five}, {-1, -1, -1, -1});
     },
     kPlay, "jackpot.odf, record 1 (the jackpot): Overflow"},
    {"a bankroll made huge by a jackpot won, won again",
     [](const GameFolder& g) {
       // A cent above a single-precision value, the jackpot won is a little less than itself,
       // so it stays to be won again; the bankroll of 500 in the file is not what is wrong.
       WriteMoneyRecord(g.State(), record::Jackpot, Money::FromSingle(7e14f) + Cents(1));
       WriteMoneyRecord(g.State(), record::BetPerCard, Dollars(1));
       const Draws d = PlayedDraws();
       const Digits miss = Matching(d.first, "000000");
       WriteCards(g.State(),
                  {Matching(d.first, "111110"), Matching(d.second, "111110"), miss, miss},
                  {-1, -1, 0, 0});
     },
     kPlay + kPlay, "jackpot.odf, record 1 (the jackpot): Overflow"},
    {"a stored 12 whose picture is missing",
     [](const GameFolder& g) {
       WriteCards(
           g.State(),
           {{{5, 5, 5, 5, 5, 5}, {5, 5, 5, 5, 5, 5}, {12, 5, 5, 5, 5, 5}, {5, 5, 5, 5, 5, 5}}},
           {0, 0, 0, 0});
       fs::remove(g.dir.Path() / "numb2.but");
     },
     "", "jackpot.odf, record 16 (card 3's digit 1): File not found: numb2.but"},
    {"a stored 13 stepped down to 12 whose picture is missing",
     [](const GameFolder& g) {
       WriteCards(
           g.State(),
           {{{13, 5, 5, 5, 5, 5}, {5, 5, 5, 5, 5, 5}, {5, 5, 5, 5, 5, 5}, {5, 5, 5, 5, 5, 5}}},
           {-1, 0, 0, 0});
       fs::remove(g.dir.Path() / "numb2.but");
     },
     kCard1Digit1Down, "jackpot.odf, record 4 (card 1's digit 1): File not found: numb2.but"},

    // The picture of a game's own digit is the picture's fault.
    {"a stored 2 whose picture is missing",
     [](const GameFolder& g) {
       WriteCards(
           g.State(),
           {{{5, 5, 5, 5, 5, 5}, {5, 5, 5, 5, 5, 5}, {2, 5, 5, 5, 5, 5}, {5, 5, 5, 5, 5, 5}}},
           {0, 0, 0, 0});
       fs::remove(g.dir.Path() / "numb2.but");
     },
     "", "File not found: numb2.but"},

    // Values that might fail later are played as they are.
    {"a bankroll at the bottom of the range, reset in the game, then charged",
     [](const GameFolder& g) {
       WriteMoneyRecord(g.State(), record::Bankroll, Money{kMin});
       AllMissing(g, true);
     },
     kResetBankroll + kPlay, ""},
    {"a jackpot at the bottom of the range, settled by a play",
     [](const GameFolder& g) { WriteMoneyRecord(g.State(), record::Jackpot, Money{kMin}); },
     kPlay + kPlay, ""},
    {"a jackpot near the top, on the payoff screen and back",
     [](const GameFolder& g) {
       WriteMoneyRecord(g.State(), record::Jackpot, Money{kMax} - Dollars(1));
     },
     std::string(kClickPayoffs) + "pass\nkey esc\npass\n" + kPlay, ""},
};

TEST(StoredValues, EachFailureNamesTheRecordAndWhatOnlyFailsStopsTheStart) {
  for (const CraftedCase& c : kCrafted) {
    GameFolder g;
    c.craft(g);
    const auto r = g.Run(c.script);
    if (c.message.empty()) {
      EXPECT_EQ(r.exitStatus, 0) << c.what << ": " << r.standardError;
    } else {
      EXPECT_EQ(r.exitStatus, 1) << c.what;
      EXPECT_EQ(r.standardError, "korvell-headless: " + c.message + "\n") << c.what;
    }
  }
}

TEST(StoredValues, AJackpotACentBelowItsLimitIsPlayedOnceThenRefused) {
  GameFolder g;
  WriteMoneyRecord(g.State(), record::Jackpot, Money{kMax - 100});
  const auto played = g.Run(kPlay + kClickExit);
  ASSERT_EQ(played.exitStatus, 0) << played.standardError;
  EXPECT_EQ(ReadMoneyRecord(g.State(), record::Jackpot), Money{kMax});
  const auto next = g.Run("");
  EXPECT_EQ(next.exitStatus, 1);
  EXPECT_EQ(next.standardError,
            "korvell-headless: jackpot.odf, record 1 (the jackpot): Overflow "
            "at every play" +
                kAfresh + "\n");
}

}  // namespace
