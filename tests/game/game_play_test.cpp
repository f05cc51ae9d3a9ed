// Playing the lottery end to end: bets, the bankroll, card editing, the draw, wins, the jackpot,
// the payoff screen and the keys. Every draw is known in advance from the generator and the
// virtual clock, so the cards are set to win what each case wants.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/game_state.h"
#include "graphics/fontb.h"
#include "graphics/pfnts.h"
#include "platform/clock_random.h"
#include "platform/display.h"
#include "platform/files.h"
#include "state/state_file.h"
#include "tests/support/game_fixture.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/state_records.h"

namespace {

using namespace testing_support;
using platform::Cents;
using platform::Dollars;
using platform::Money;
namespace record = state::record;

using Digits = std::array<int, 6>;
using Draw = std::array<int, 7>;  // positions 1–6

// The draw of the first play of a fresh start with the clock at 1000 s and the sound on.
Draw FirstDraw(double clock = 1000, bool soundOn = true) {
  unsigned state = platform::random::kInitialState;
  return PredictDraw(state, clock, soundOn);
}

// Card digits equal to the draw where the pattern has a 1, different elsewhere.
Digits Matching(const Draw& draw, const char* pattern) {
  Digits d{};
  for (int i = 0; i < 6; ++i) d[i] = pattern[i] == '1' ? draw[i + 1] : (draw[i + 1] + 1) % 10;
  return d;
}

Money Saved(const GameFolder& g, int number) {
  return ReadMoneyRecord(g.State(), number);
}

// ---- Bet and bankroll ----------------------------------------------------------------------

struct BetCase {
  Money start;
  const char* clicks;  // u = bet up, d = bet down, s = the S key
  Money end;
  std::vector<std::string> music;
};

TEST(Bet, StepsByAQuarterBetweenTheLimitsWithItsNote) {
  const BetCase cases[] = {
      {Cents(75), "u", Dollars(1), {"o2 g"}},
      {Dollars(1), "u", Dollars(1), {"o2 g"}},
      {Cents(25), "d", Cents(25), {"o2 d"}},
      {Cents(25), "uuu", Dollars(1), {"o2 e", "o2 f", "o2 g"}},
      {Cents(60), "u", Cents(85), {}},
      {Cents(60), "dd", Cents(25), {"o2 d"}},
      {Cents(25), "su", Cents(50), {}},
  };
  for (const auto& c : cases) {
    GameFolder g;
    WriteMoneyRecord(g.State(), record::BetPerCard, c.start);
    std::string script;
    for (const char* p = c.clicks; *p != 0; ++p) {
      script += *p == 'u' ? "click left 20 10\n" : *p == 'd' ? "click left 20 25\n" : "key s\n";
      script += "pass\n";
    }
    const auto r = g.Run(script + kClickExit);
    ASSERT_EQ(r.exitStatus, 0) << r.standardError;
    EXPECT_EQ(Saved(g, record::BetPerCard), c.end) << c.clicks;
    EXPECT_EQ(MusicOf(r), c.music) << c.clicks;
  }
}

TEST(Bet, APressShowsTheBetInTheMessageLineAndTheReleasedButton) {
  GameFolder g;
  ASSERT_EQ(g.Run("click left 20 10\npass\nscreenshot bet.png\n").exitStatus, 0);
  const Image shot = g.Screenshot("bet.png");
  const Palette palette = PaletteOf(g.State());
  EXPECT_GT(CountColour(shot, 24, 1, 260, 29, palette[71]), 20);  // the message
  EXPECT_EQ(PictureMismatches(shot, 1, 1, g.PictureFile("upup.but"), palette), 0);
}

TEST(Bankroll, ARightClickOnTheThirdLampResetsItTo500) {
  GameFolder g;
  WriteMoneyRecord(g.State(), record::Bankroll, Dollars(-12) - Cents(50));
  const auto r =
      g.Run("click right 620 10\npass\nscreenshot reset.png\n" + std::string(kClickExit));
  ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  EXPECT_EQ(Saved(g, record::Bankroll), Dollars(500));
  EXPECT_TRUE(r.notes.empty());
  EXPECT_GT(CountColour(g.Screenshot("reset.png"), 24, 1, 260, 29, PaletteOf(g.State())[71]), 20);
}

// ---- Card editing ---------------------------------------------------------------------------

TEST(Cards, DigitsWrapBothWaysAndOffCardsIgnoreTheirArrowsAndQuickPick) {
  GameFolder g;
  WriteCards(g.State(),
             {{{9, 0, 5, 5, 5, 5}, {5, 5, 5, 5, 5, 5}, {5, 5, 5, 5, 5, 5}, {5, 5, 5, 5, 5, 5}}},
             {-1, -1, 0, 0});
  const auto r = g.Run(
      "click left 50 45\npass\n"    // card 1 position 1 up: 9 → 0
      "click left 90 80\npass\n"    // card 1 position 2 down: 0 → 9
      "click left 50 130\npass\n"   // card 3 (off) up arrow
      "click left 260 180\npass\n"  // card 3 (off) quick pick
      "screenshot edits.png\n" +
      std::string(kClickExit));
  ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  EXPECT_EQ(ReadSingleRecord(g.State(), record::CardDigit(1)), 0.0f);
  EXPECT_EQ(ReadSingleRecord(g.State(), record::CardDigit(2)), 9.0f);
  EXPECT_EQ(ReadSingleRecord(g.State(), record::CardDigit(13)), 5.0f);
  EXPECT_EQ(MusicOf(r), (std::vector<std::string>{"o2 e", "o2 e"}));
  const Image shot = g.Screenshot("edits.png");
  const Palette palette = PaletteOf(g.State());
  EXPECT_EQ(PictureMismatches(shot, 19, 56, g.PictureFile("numb0.but"), palette), 0);
  EXPECT_EQ(PictureMismatches(shot, 40, 56, g.PictureFile("numb9.but"), palette), 0);
  EXPECT_EQ(PictureMismatches(shot, 19, 39, g.PictureFile("upup.but"), palette), 0);
  EXPECT_EQ(PictureMismatches(shot, 40, 73, g.PictureFile("downup.but"), palette), 0);
}

struct StoredDigitCase {
  float stored;
  bool up;
  float saved;
  const char* picture;  // that of the new value's last character
};

TEST(Cards, EachArrowWrapsOnlyAtItsOwnEndAndStepsStoredValuesAsTheyAre) {
  const StoredDigitCase cases[] = {
      {15, false, 14, "numb4.but"},    {-3, true, -2, "numb2.but"}, {12, true, 0, "numb0.but"},
      {-5, false, 9, "numb9.but"},     {10, false, 9, "numb9.but"}, {-1, true, 0, "numb0.but"},
      {2.5f, true, 3.5f, "numb5.but"},
  };
  for (const auto& c : cases) {
    GameFolder g;
    WriteCards(g.State(), {}, {-1, 0, 0, 0});
    WriteSingleRecord(g.State(), record::CardDigit(1), c.stored);  // card 1, position 1
    const auto r = g.Run(std::string(c.up ? "click left 50 45\n" : "click left 50 80\n") +
                         "pass\nscreenshot step.png\n" + kClickExit);
    ASSERT_EQ(r.exitStatus, 0) << r.standardError;
    EXPECT_EQ(ReadSingleRecord(g.State(), record::CardDigit(1)), c.saved)
        << c.stored << (c.up ? " up" : " down");
    EXPECT_EQ(PictureMismatches(g.Screenshot("step.png"), 19, 56, g.PictureFile(c.picture),
                                PaletteOf(g.State())),
              0)
        << c.stored << (c.up ? " up" : " down");
  }
}

struct RegionCase {
  int x, y;
  int record;  // the digit's record that changes, or 0 for none
  float value;
};

TEST(Cards, TheIrregularRegions) {
  const RegionCase cases[] = {
      {125, 45, record::CardDigit(3), 6},    // card 1 up row at 125: position 3
      {77, 45, record::CardDigit(2), 6},     // at 77: position 2
      {76, 45, record::CardDigit(1), 6},     // at 76: position 1
      {470, 80, 0, 0},                       // card 2 down row at 470: nothing
      {473, 80, record::CardDigit(10), 4},   // at 473: position 4
      {470, 45, record::CardDigit(10), 6},   // card 2 up row at 470: position 4
      {300, 45, 0, 0},                       // between the cards
      {588, 141, record::CardDigit(24), 6},  // card 4 up row reaches line 141
      {588, 142, 0, 0},
  };
  for (const auto& c : cases) {
    GameFolder g;
    WriteCards(g.State(),
               {{{5, 5, 5, 5, 5, 5}, {5, 5, 5, 5, 5, 5}, {5, 5, 5, 5, 5, 5}, {5, 5, 5, 5, 5, 5}}},
               {-1, -1, -1, -1});
    const auto r = g.Run("click left " + std::to_string(c.x) + " " + std::to_string(c.y) +
                         "\npass\n" + kClickExit);
    ASSERT_EQ(r.exitStatus, 0) << r.standardError;
    for (int n = 1; n <= 24; ++n) {
      const int digit = record::CardDigit(n);
      EXPECT_EQ(ReadSingleRecord(g.State(), digit), digit == c.record ? c.value : 5.0f)
          << c.x << "," << c.y << " record " << digit;
    }
  }
}

TEST(Cards, TheOnOffButtonInBothStates) {
  GameFolder g;
  WriteCards(g.State(),
             {{{1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}}},
             {-1, 0, 0.5f, -1});
  const auto r = g.Run(
      "click left 50 95\npass\nclick left 350 95\npass\nclick left 50 180\npass\n"
      "click left 350 180\npass\nscreenshot toggled.png\n" +
      std::string(kClickExit));
  ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  EXPECT_EQ(MusicOf(r), (std::vector<std::string>{"O2 GFEDBA", "O2 AB", "O2 AB", "O2 GFEDBA"}));
  EXPECT_EQ(ReadSingleRecord(g.State(), record::CardOn(1)), 0.0f);
  EXPECT_EQ(ReadSingleRecord(g.State(), record::CardOn(2)), -1.0f);
  EXPECT_EQ(ReadSingleRecord(g.State(), record::CardOn(3)),
            -1.0f);  // 0.5 is not on: the button switches it on
  EXPECT_EQ(ReadSingleRecord(g.State(), record::CardOn(4)), 0.0f);
  const Image shot = g.Screenshot("toggled.png");
  const Palette palette = PaletteOf(g.State());
  EXPECT_EQ(PictureMismatches(shot, 19, 90, g.PictureFile("cardoff.but"), palette), 0);
  EXPECT_EQ(PictureMismatches(shot, 169, 90, g.PictureFile("cardon.but"), palette), 0);
  EXPECT_EQ(PictureMismatches(shot, 169, 176, g.PictureFile("cardoff.but"), palette), 0);
}

TEST(Cards, AQuickPickDrawsSixDigitsFromTheClockOneNoteApart) {
  GameFolder g;
  const auto r =
      g.Run("click left 260 95\npass\nscreenshot picked.png\n" + std::string(kClickExit), "2000.5");
  ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  const Draw expected = FirstDraw(2000.5, true);  // the same formula, reseeded before each digit
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(ReadSingleRecord(g.State(), record::CardDigit(i)), static_cast<float>(expected[i]))
        << i;
  }
  EXPECT_EQ(MusicOf(r), std::vector<std::string>(6, "O1 g"));
  EXPECT_EQ(r.notes[1].substr(0, 7), "2001.00");
  // Card 2 is untouched.
  EXPECT_EQ(ReadSingleRecord(g.State(), record::CardDigit(7)), 4.0f);
  const Palette palette = PaletteOf(g.State());
  EXPECT_EQ(
      PictureMismatches(g.Screenshot("picked.png"), 124, 90, g.PictureFile("qpon.but"), palette),
      0);
}

// ---- The play ---------------------------------------------------------------------------------

TEST(Play, ChargesEveryCardThatIsOnAndNeverRefuses) {
  struct ChargeCase {
    Money bankroll, bet;
    std::array<float, 4> on;
    Money after;
  };
  const ChargeCase cases[] = {
      {Dollars(500), Cents(50), {-1, 0, -1, 0}, Dollars(499)},
      {Cents(25), Dollars(1), {-1, -1, -1, -1}, Cents(-375)},
  };
  const Draw draw = FirstDraw();
  for (const auto& c : cases) {
    GameFolder g;
    WriteMoneyRecord(g.State(), record::Bankroll, c.bankroll);
    WriteMoneyRecord(g.State(), record::BetPerCard, c.bet);
    const Digits miss = Matching(draw, "000000");
    WriteCards(g.State(), {miss, miss, miss, miss}, c.on);
    const auto r = g.Run(std::string(kClickPlay) + "pass\n" + kClickExit);
    ASSERT_EQ(r.exitStatus, 0) << r.standardError;
    EXPECT_EQ(Saved(g, record::Bankroll), c.after);
    EXPECT_EQ(Saved(g, record::Jackpot), Dollars(1000) + Cents(1));
    EXPECT_EQ(MusicOf(r),
              (std::vector<std::string>{"O2 c", "O2 d", "O2 e", "O2 f", "O2 g", "O2 c"}));
  }
}

TEST(Play, WithNoCardOnItStillDrawsMarksAndGrowsTheJackpot) {
  GameFolder g;
  const Draw draw = FirstDraw();
  WriteCards(g.State(),
             {Matching(draw, "111111"), Matching(draw, "100001"), Matching(draw, "000000"),
              Matching(draw, "010000")},
             {0, 0, 0, 0});
  const auto r = g.Run(std::string(kClickPlay) + "pass\nscreenshot played.png\n" + kClickExit);
  ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  EXPECT_EQ(Saved(g, record::Bankroll), Dollars(500));
  EXPECT_EQ(Saved(g, record::Jackpot), Dollars(1000) + Cents(1));
  const Image shot = g.Screenshot("played.png");
  const Palette palette = PaletteOf(g.State());
  const char* patterns[5] = {"", "111111", "100001", "000000", "010000"};
  for (int k = 1; k <= 4; ++k) {
    for (int i = 1; i <= 6; ++i) {
      const bool match = patterns[k][i - 1] == '1';
      const int d = match ? draw[i] : (draw[i] + 1) % 10;
      EXPECT_EQ(
          PictureMismatches(shot, korvell::DigitX(k, i), korvell::DigitY(k),
                            g.PictureFile("numb" + std::to_string(d) + (match ? "r" : "") + ".but"),
                            palette),
          0)
          << "card " << k << " position " << i;
    }
    // No "Won" line: the boxes stay black.
    const int x = k == 1 || k == 3 ? 42 : 192, y = k <= 2 ? 90 : 175;
    EXPECT_EQ(CountColour(shot, x, y, x + 82, y + 16, palette[0]), 83 * 17) << k;
  }
  // The six balls rest side by side in the top row.
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(PictureMismatches(shot, 21 * i + 6, 10,
                                g.PictureFile("ball" + std::to_string(draw[i]) + ".but"), palette),
              0)
        << i;
  }
}

// One play with card 1 on in a pattern: what it wins, paid into the bankroll.
struct PayoffCase {
  const char* name;
  Money bet;
  const char* pattern;
  float on;
  float (*win)(Money jackpot);
};

const PayoffCase kPayoffs[] = {
    {"all six at 0.25", Cents(25), "111111", -1, [](Money) { return 5315.75f; }},
    {"all six at 1.00", Dollars(1), "111111", -1,
     [](Money j) {
       float w = 20000.0f;                         // First 6
       w = (Money::FromSingle(w) + j).ToSingle();  // First 5: the jackpot, added in Money
       w += 200.0f;
       w += 50.0f;
       w += 12.0f;
       return w + 1.0f;
     }},
    {"first five at 1.00", Dollars(1), "111110", -1,
     [](Money j) {
       float w = (Money::FromSingle(0) + j).ToSingle();
       w += 200.0f;
       w += 50.0f;
       w += 12.0f;
       w += 1.0f;
       return w + 300.0f;
     }},
    {"first four at 0.50", Cents(50), "111100", -1, [](Money) { return 151.5f; }},
    {"positions 2-6 at 0.25", Cents(25), "011111", -1, [](Money) { return 75.0f; }},
    {"first only at 0.25", Cents(25), "100000", -1, [](Money) { return 0.25f; }},
    {"first and sixth at 0.75", Cents(75), "100001", -1, [](Money) { return 3.75f; }},
    {"three anywhere at 1.00", Dollars(1), "010101", -1, [](Money) { return 10.0f; }},
    {"an off card matching all", Cents(25), "111111", 0, [](Money) { return 0.0f; }},
    {"a bet of 0.60", Cents(60), "111111", -1, [](Money) { return 0.0f; }},
};

TEST(Payoffs, TheTableOverBetsAndMatchPatterns) {
  const Draw draw = FirstDraw();
  for (const auto& c : kPayoffs) {
    GameFolder g;
    const Money jackpot = Dollars(1000) + Cents(1);
    WriteMoneyRecord(g.State(), record::Jackpot, jackpot);
    WriteMoneyRecord(g.State(), record::BetPerCard, c.bet);
    const Digits miss = Matching(draw, "000000");
    WriteCards(g.State(), {Matching(draw, c.pattern), miss, miss, miss}, {c.on, 0, 0, 0});
    const auto r = g.Run(std::string(kClickPlay) + "pass\nscreenshot won.png\n" + kClickExit);
    ASSERT_EQ(r.exitStatus, 0) << c.name << ": " << r.standardError;
    const float win = c.win(jackpot);
    const Money charged = c.on == -1 ? c.bet : Money{};
    EXPECT_EQ(Saved(g, record::Bankroll), Dollars(500) - charged + Money::FromSingle(win))
        << c.name;
    const Money settled = Money::FromSingle(win) >= jackpot ? Dollars(1000) : jackpot;
    EXPECT_EQ(Saved(g, record::Jackpot), settled + Cents(1)) << c.name;
    // A win shows "Won $" in colour 4 in the card's box; no win leaves it black.
    const int red = CountColour(g.Screenshot("won.png"), 42, 90, 124, 106, PaletteOf(g.State())[4]);
    EXPECT_EQ(red > 0, win > 0) << c.name;
  }
}

TEST(Payoffs, TheJackpotPrizeIsAddedInMoneyAndRoundedToSinglePrecision) {
  GameFolder g;
  const Money jackpot = Money{12345678912};  // 1234567.8912
  WriteMoneyRecord(g.State(), record::Jackpot, jackpot);
  WriteMoneyRecord(g.State(), record::BetPerCard, Dollars(1));
  const Draw draw = FirstDraw();
  const Digits miss = Matching(draw, "000000");
  WriteCards(g.State(), {Matching(draw, "111110"), miss, miss, miss}, {-1, 0, 0, 0});
  ASSERT_EQ(g.Run(std::string(kClickPlay) + "pass\n" + kClickExit).exitStatus, 0);
  // 1234567.8912 in single precision is 1234567.875; then 200, 50, 12, 1 and Any 5's 300.
  const float expected = 1234567.875f + 200.0f + 50.0f + 12.0f + 1.0f + 300.0f;
  EXPECT_EQ(expected, 1235130.875f);
  EXPECT_EQ(Saved(g, record::Bankroll), Dollars(499) + Money::FromSingle(expected));
  EXPECT_EQ(Saved(g, record::Jackpot), Dollars(1000) + Cents(1));
}

TEST(Payoffs, FourCardsReachingTheJackpotResetItWithoutTheJackpotPrize) {
  GameFolder g;
  WriteMoneyRecord(g.State(), record::Jackpot, Dollars(1100));
  WriteMoneyRecord(g.State(), record::BetPerCard, Dollars(1));
  const Digits d = Matching(FirstDraw(), "011111");
  WriteCards(g.State(), {d, d, d, d}, {-1, -1, -1, -1});
  const auto r = g.Run(std::string(kClickPlay) + "pass\nscreenshot four.png\n" + kClickExit);
  ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  EXPECT_EQ(Saved(g, record::Bankroll), Dollars(500 - 4 + 1200));
  EXPECT_EQ(Saved(g, record::Jackpot), Dollars(1000) + Cents(1));
}

TEST(Payoffs, ATotalEqualToTheJackpotResetsItOneCentBelowDoesNot) {
  for (const Money jackpot : {Money{53157500}, Money{53157600}}) {
    GameFolder g;
    WriteMoneyRecord(g.State(), record::Jackpot, jackpot);
    const Draw draw = FirstDraw();
    const Digits miss = Matching(draw, "000000");
    WriteCards(g.State(), {Matching(draw, "111111"), miss, miss, miss}, {-1, 0, 0, 0});
    ASSERT_EQ(g.Run(std::string(kClickPlay) + "pass\n" + kClickExit).exitStatus, 0);
    const Money expected = jackpot == Money{53157500} ? Dollars(1000) : jackpot;
    EXPECT_EQ(Saved(g, record::Jackpot), expected + Cents(1)) << platform::MoneyText(jackpot);
  }
}

TEST(Play, AutomaticPlayRunsTwiceInThePassOfAClickOnTheThirdLamp) {
  GameFolder g;
  const auto r = g.Run("key a\n" + std::string(kClickPlay) + "pass\n" + kClickExit);
  ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  EXPECT_EQ(Saved(g, record::Jackpot), Dollars(1000) + Cents(2));
  EXPECT_EQ(MusicOf(r).size(), 12u);
}

TEST(Play, WinFramesAnimateOnlyForCardsThatWon) {
  GameFolder g;
  const Draw draw = FirstDraw();
  WriteCards(g.State(),
             {Matching(draw, "000000"), Matching(draw, "100000"), Matching(draw, "110000"),
              Matching(draw, "111111")},
             {-1, -1, -1, 0});
  ASSERT_EQ(g.Run(std::string(kClickPlay) + "pass\nscreenshot frames.png\n").exitStatus, 0);
  const Image shot = g.Screenshot("frames.png");
  const Palette palette = PaletteOf(g.State());
  // After a pass every ring of a winning card is dark; ring 1's top-left corner per card.
  EXPECT_EQ(shot.At(161, 31), palette[61]);  // card 2 won 0.25
  EXPECT_EQ(shot.At(11, 116), palette[61]);  // card 3 won
  EXPECT_EQ(shot.At(18, 123), palette[68]);
}

// Only a flag of exactly −1 is on: a card holding the whole draw under any other flag is neither
// charged, nor paid, nor framed. (Card 1's frame shows the framing: the game draws its rings
// whole, over the bet-down button's box, where the picture leaves the corner to the button.)
TEST(Play, OnlyAFlagOfExactlyMinusOneIsChargedPaidOrFramed) {
  const Draw draw = FirstDraw();
  const Digits miss = Matching(draw, "000000");
  for (float flag : {-1.0f, 0.5f, 1.0f, -0.5f, 2.0f, -2.0f}) {
    SCOPED_TRACE(flag);
    GameFolder g;
    WriteCards(g.State(), {Matching(draw, "111111"), miss, miss, miss}, {flag, 0, 0, 0});
    const auto r = g.Run(std::string(kClickPlay) + "pass\nscreenshot after.png\n" + kClickExit);
    ASSERT_EQ(r.exitStatus, 0) << r.standardError;
    const bool on = flag == -1.0f;
    const Money bankroll = Saved(g, record::Bankroll);
    if (on) {
      EXPECT_GT(bankroll, Dollars(500));
    } else {
      EXPECT_EQ(bankroll, Dollars(500)) << "charged or paid";
    }
    const Image shot = g.Screenshot("after.png");
    const Palette palette = PaletteOf(g.State());
    EXPECT_EQ(CountColour(shot, 42, 90, 124, 106, palette[4]) > 0, on) << "the Won line";
    EXPECT_EQ(shot.At(11, 31) == palette[61], on) << "the frame";
    EXPECT_EQ(ReadSingleRecord(g.State(), record::CardOn(1)), flag);
  }
}

// A card holding the draw's digits in other positions wins nothing: the draw turned by as many
// places as leave no position equal to the draw's, on every card.
TEST(Play, ACardHoldingTheDrawRotatedWinsNothing) {
  const Draw draw = FirstDraw();
  std::vector<Digits> turned;
  for (int by = 1; by <= 5; ++by) {
    Digits d{};
    bool anyEqual = false;
    for (int i = 0; i < 6; ++i) {
      d[i] = draw[1 + (i + by) % 6];
      anyEqual = anyEqual || d[i] == draw[i + 1];
    }
    if (!anyEqual) turned.push_back(d);
  }
  ASSERT_FALSE(turned.empty());
  GameFolder g;
  std::array<Digits, 4> cards{};
  for (int k = 0; k < 4; ++k) cards[k] = turned[k % turned.size()];
  WriteCards(g.State(), cards, {-1, -1, -1, -1});
  ASSERT_EQ(g.Run(std::string(kClickPlay) + "pass\nscreenshot after.png\n" + kClickExit).exitStatus,
            0);
  EXPECT_EQ(Saved(g, record::Bankroll), Dollars(500) - Dollars(1));
  const Image shot = g.Screenshot("after.png");
  EXPECT_EQ(CountColour(shot, 42, 90, 274, 191, PaletteOf(g.State())[4]), 0) << "a Won line";
}

// ---- The payoff screen ----------------------------------------------------------------------

// The 8 × 8 text cells as PrintAt draws them, for comparing with a screenshot.
bool CellsShow(const Image& shot, int row, int column, const std::string& text,
               const Palette& palette, int attribute) {
  platform::SetGraphicsMode();
  platform::PrintAt(row, column, attribute, text);
  for (int y = (row - 1) * 8; y < row * 8; ++y) {
    for (int x = (column - 1) * 8; x < (column - 1 + static_cast<int>(text.size())) * 8; ++x) {
      if (!(shot.At(x, y) == palette[platform::PixelAt(x, y)])) return false;
    }
  }
  return true;
}

TEST(PayoffScreen, ShowsTheColumnOfTheBetOnly) {
  struct ScreenCase {
    Money bet;
    int row, column;
    const char* text;
  };
  const ScreenCase cases[] = {
      {Cents(25), 8, 6, "$5,000.00"},
      {Cents(50), 10, 9, "$100.00"},
      {Cents(75), 7, 10, ".75"},
      {Dollars(1), 9, 8, "JACKPOT"},
  };
  for (const auto& c : cases) {
    GameFolder g;
    WriteMoneyRecord(g.State(), record::BetPerCard, c.bet);
    const auto r = g.Run(std::string(kClickPayoffs) + "pass\nscreenshot payoffs.png\n");
    ASSERT_EQ(r.exitStatus, 0) << r.standardError;
    const Image shot = g.Screenshot("payoffs.png");
    const Palette palette = PaletteOf(g.State());
    EXPECT_TRUE(CellsShow(shot, c.row, c.column, c.text, palette, 7)) << c.text;
    EXPECT_TRUE(CellsShow(shot, 6, 10, "BET", palette, 7));
    EXPECT_TRUE(CellsShow(shot, 7, 1, "First", palette, 14));
    EXPECT_TRUE(CellsShow(shot, 15, 1, " Any", palette, 14));
  }
  GameFolder odd;
  WriteMoneyRecord(odd.State(), record::BetPerCard, Cents(60));
  ASSERT_EQ(odd.Run(std::string(kClickPayoffs) + "pass\nscreenshot payoffs.png\n").exitStatus, 0);
  const Image shot = odd.Screenshot("payoffs.png");
  // Rows 6–19 of the amount column, above the first help line.
  EXPECT_EQ(CountColour(shot, 40, 40, 135, 153, PaletteOf(odd.State())[0]), 96 * 114);
  EXPECT_TRUE(CellsShow(shot, 8, 5, "6", PaletteOf(odd.State()), 14));
}

TEST(PayoffScreen, OnlyEscLeavesItAndTheGameRestartsFromTheSavedState) {
  GameFolder g;
  const auto r =
      g.Run(std::string(kClickPayoffs) + "pass\nscreenshot before.png\n" +
            "key a\npass\nkey up\npass\nclick left 300 150\npass\nscreenshot after.png\n" +
            "key esc\npass\nscreenshot main.png\n");
  ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  EXPECT_EQ(g.Screenshot("before.png").rgb, g.Screenshot("after.png").rgb);
  GameFolder fresh;
  ASSERT_EQ(fresh.Run("screenshot start.png\n").exitStatus, 0);
  EXPECT_EQ(g.Screenshot("main.png").rgb, fresh.Screenshot("start.png").rgb);
  EXPECT_TRUE(r.notes.empty());
}

// ---- Keys -----------------------------------------------------------------------------------

TEST(Keys, SoundToggleByKeyAndByTheMiddleLamp) {
  GameFolder g;
  const auto r = g.Run(
      "key S\npass\nclick left 20 10\npass\nkey s\npass\nclick left 20 10\npass\n"
      "click right 583 10\nkey s\npass\nclick left 20 10\npass\n");
  ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  // Off: no note at 0.50; on: "o2 f" at 0.75; toggled twice in one pass: still on, "o2 g".
  EXPECT_EQ(MusicOf(r), (std::vector<std::string>{"o2 f", "o2 g"}));
}

TEST(Keys, EscSavesTheMoneyAndFlagsButNotTheDigits) {
  GameFolder g;
  const auto r = g.Run(
      "click left 20 10\npass\nclick left 50 45\npass\nclick left 50 95\npass\n"
      "key up\npass\nkey esc\npass\nscreenshot never.png\n");
  ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  EXPECT_EQ(Saved(g, record::BetPerCard), Cents(50));
  EXPECT_EQ(ReadSingleRecord(g.State(), record::CardOn(1)), 0.0f);  // card 1 switched off
  EXPECT_EQ(ReadSingleRecord(g.State(), record::CardDigit(1)),
            1.0f);  // its first digit stays as last saved
  EXPECT_FALSE(fs::exists(g.Shot("never.png")));
}

TEST(Keys, AutomaticPlayOnAndOffInEitherCase) {
  for (const char* on : {"a", "A"}) {
    for (const char* off : {"m", "M"}) {
      GameFolder g;
      const auto r = g.Run(std::string("key s\npass\nkey ") + on + "\npass\npass\nkey " + off +
                           "\npass\npass\n" + kClickExit);
      ASSERT_EQ(r.exitStatus, 0) << r.standardError;
      // Plays at the end of the pass of the key and of the next one, none after M.
      EXPECT_EQ(Saved(g, record::Jackpot), Dollars(1000) + Cents(2)) << on << off;
    }
  }
}

// ---- A hidden window ---------------------------------------------------------------------------

// A hidden window (a page the browser may drop without a word) saves what a close would save on
// the screen in front, and the game goes on as if nothing happened. Each run ends with its
// script, like a machine switched off, so the state file holds what the hide saved and no more.
TEST(Hide, SavesWhatClosingSavesOnEachScreenAndTheGameGoesOn) {
  struct HideCase {
    const char* name;
    std::string before;  // the input up to the hide
    std::string saved;   // the way out that saves, at the hide, what the hide saves
    std::string after;   // input after the hide, which nothing saves
  };
  const HideCase cases[] = {
      {"MainScreen",
       "click left 20 10\npass\nclick left 57 47\npass\nclick left 58 183\npass\n" +
           std::string(kClickPlay) + "pass\n",
       "key esc\npass\n", "click left 20 10\npass\nclick left 58 183\npass\n"},
      {"PayoffScreen", "click left 20 10\npass\n" + std::string(kClickPayoffs) + "pass\n", "",
       "key esc\npass\nclick left 20 10\npass\n"},
      {"ColourChanger",
       "click right 548 10\npass\nclick left 560 50\npass\nclick left 376 85\npass\n", "",
       "click left 500 130\npass\n"},
  };
  for (const HideCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder hidden, shown, closed;
    const auto r = hidden.Run(c.before + "hide\npass\n" + c.after + "screenshot after.png\n");
    ASSERT_EQ(r.exitStatus, 0) << r.standardError;
    ASSERT_EQ(shown.Run(c.before + "pass\n" + c.after + "screenshot after.png\n").exitStatus, 0);
    ASSERT_EQ(closed.Run(c.before + c.saved).exitStatus, 0);
    EXPECT_EQ(ReadFileBytes(hidden.State()), ReadFileBytes(closed.State()));
    EXPECT_EQ(hidden.Screenshot("after.png").rgb, shown.Screenshot("after.png").rgb);
  }
  // The main screen's hide saved the play's money, the bet and the flag, not the digit.
  GameFolder fresh, hidden;
  ASSERT_EQ(hidden.Run(cases[0].before + "hide\npass\n").exitStatus, 0);
  EXPECT_NE(Saved(hidden, record::Bankroll), Saved(fresh, record::Bankroll));
  EXPECT_EQ(Saved(hidden, record::Jackpot), Dollars(1000) + Cents(1));
  EXPECT_EQ(Saved(hidden, record::BetPerCard), Cents(50));
  EXPECT_NE(ReadSingleRecord(hidden.State(), record::CardOn(3)),
            ReadSingleRecord(fresh.State(), record::CardOn(3)));
  EXPECT_EQ(ReadSingleRecord(hidden.State(), record::CardDigit(1)),
            ReadSingleRecord(fresh.State(), record::CardDigit(1)));
}

// ---- The texts the game shows, read back from the screen ---------------------------------------

// One PFNTS call of the game: where, in which font and colour, and the text.
struct TextCall {
  int x, y, font, colour;
  std::string text;
};

struct ShownTextCase {
  const char* name;
  std::function<void(const GameFolder&)> setUp;
  std::string script;  // ends with "screenshot text.png"
  std::vector<TextCall> calls;
  Box area;                           // where the text (and nothing else of the screen) lies
  std::vector<Box> notCompared = {};  // what the game draws over it afterwards
};

// The texts drawn on their own, with the game folder's font library, onto a black screen.
ScreenModel DrawnOnTheirOwn(const GameFolder& g, const std::vector<TextCall>& calls) {
  fontb::ResetFontToolbox();
  platform::SetGraphicsMode();
  platform::SetGameFolder(g.dir.Path().string());
  for (const TextCall& c : calls) graphics::PFNTS(c.x, c.y, c.font, c.colour, c.text);
  ScreenModel model;
  std::copy(platform::display::state.pixels.begin(), platform::display::state.pixels.end(),
            model.pixels.begin());
  platform::SetGameFolder(".");
  fontb::ResetFontToolbox();
  return model;
}

TEST(Texts, EachShowsTheSamePixelsAsTheTextDrawnOnItsOwn) {
  constexpr Box kMessageLine{24, 1, 260, 30}, kBankroll{265, 20, 319, 30};
  const Draw draw = FirstDraw();
  auto winning = [draw](Money bet, const char* pattern1, const char* pattern2) {
    return [=](const GameFolder& g) {
      WriteMoneyRecord(g.State(), record::BetPerCard, bet);
      const Digits miss = Matching(draw, "000000");
      WriteCards(g.State(), {Matching(draw, pattern1), Matching(draw, pattern2), miss, miss},
                 {-1, -1, 0, 0});
    };
  };
  auto nothing = [](const GameFolder&) {};
  const std::string shot = "pass\nscreenshot text.png\n";
  // The rolling balls sweep the middle of the message line and stay there.
  const Box ballRows{27, 10, 264, 26};
  const ShownTextCase cases[] = {
      {"bet up",
       nothing,
       "click left 20 10\n" + shot,
       {{24, 30, 5, 71, "BET Per Card is $  .5"}},
       kMessageLine},
      {"bet down to the least",
       [](const GameFolder& g) { WriteMoneyRecord(g.State(), record::BetPerCard, Cents(50)); },
       "click left 20 25\n" + shot,
       {{24, 30, 5, 71, "BET Per Card is $  .25"}},
       kMessageLine},
      {"bet of 1.00",
       [](const GameFolder& g) { WriteMoneyRecord(g.State(), record::BetPerCard, Cents(75)); },
       "click left 20 10\n" + shot,
       {{24, 30, 5, 71, "BET Per Card is $  1"}},
       kMessageLine},
      {"no card on",
       [](const GameFolder& g) {
         WriteCards(g.State(), {}, {0, 0, 0, 0});
       },
       std::string(kClickPlay) + shot,
       {{24, 30, 5, 71, "Turn Card On; To PLAY!"}},
       kMessageLine,
       {ballRows}},
      {"sound off", nothing, "key s\n" + shot, {{24, 30, 5, 71, "Sound is OFF !"}}, kMessageLine},
      {"sound on again",
       nothing,
       "key s\npass\nkey s\n" + shot,
       {{24, 30, 5, 71, "Sound is ON !"}},
       kMessageLine},
      {"sound off by the middle lamp",
       nothing,
       "click right 583 10\n" + shot,
       {{24, 30, 5, 71, "Sound is OFF !"}},
       kMessageLine},
      {"bankroll at start", nothing, shot, {{265, 31, 0, 71, "$  500"}}, kBankroll},
      {"odd bankroll",
       [](const GameFolder& g) {
         WriteMoneyRecord(g.State(), record::Bankroll, Dollars(1234) + Cents(50));
       },
       shot,
       {{265, 31, 0, 71, "$  1234.5"}},
       kBankroll},
      {"bankroll below zero",
       [](const GameFolder& g) {
         WriteMoneyRecord(g.State(), record::Bankroll, Dollars(-12) - Cents(50));
       },
       shot,
       {{265, 31, 0, 71, "$ -12.5"}},
       kBankroll},
      {"bankroll after a play",
       nothing,
       std::string(kClickPlay) + shot,
       {{265, 31, 0, 71, "$  499.5"}},
       kBankroll},
      {"won on card 1",
       winning(Cents(75), "100001", "000000"),
       std::string(kClickPlay) + shot,
       {{45, 107, 2, 4, "Won $ 3.75"}},
       {42, 90, 124, 106}},
      {"won on card 2",
       winning(Dollars(1), "000000", "010101"),
       std::string(kClickPlay) + shot,
       {{195, 107, 2, 4, "Won $ 10"}},
       {192, 90, 274, 106}},
      {"jackpot total",
       [](const GameFolder& g) {
         WriteMoneyRecord(g.State(), record::Jackpot, Money{12345678912});
       },
       std::string(kClickPayoffs) + shot,
       {{30, 20, 4, 2, "JACKPOT TOTAL  $ 1234567.8912"}},
       {0, 0, 319, 19}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder g;
    c.setUp(g);
    const auto r = g.Run(c.script);
    ASSERT_EQ(r.exitStatus, 0) << r.standardError;
    const ScreenModel model = DrawnOnTheirOwn(g, c.calls);
    int lit = 0;
    for (int y = c.area.y1; y <= c.area.y2; ++y) {
      for (int x = c.area.x1; x <= c.area.x2; ++x) {
        const bool hidden = std::any_of(c.notCompared.begin(), c.notCompared.end(),
                                        [&](const Box& b) { return b.Contains(x, y); });
        lit += !hidden && model.At(x, y) != 0;
      }
    }
    EXPECT_GT(lit, 5) << "the text must show in the compared area";
    EXPECT_EQ(FirstDifference(g.Screenshot("text.png"), model, PaletteOf(g.State()), c.area,
                              c.notCompared),
              "");
  }
}

}  // namespace
