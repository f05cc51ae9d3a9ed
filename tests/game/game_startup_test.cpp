// Start-up and the main loop's regions, end to end on the headless game.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "game/game_state.h"
#include "platform/clock_random.h"
#include "state/state_file.h"
#include "tests/support/game_fixture.h"
#include "tests/support/state_records.h"

namespace {

using namespace testing_support;
using platform::Cents;
using platform::Dollars;
namespace record = state::record;

// Entry 0 is a filler so that cards 1 to 4 index these tables directly. The lower pair is not
// level: card 3's switch stands at y 175 and card 4's at 176.
constexpr int kOnOffX[5] = {0, 19, 169, 19, 169};
constexpr int kOnOffY[5] = {0, 90, 90, 175, 176};

std::string DigitFile(int d, bool red = false) {
  return "numb" + std::to_string(d) + (red ? "r" : "") + ".but";
}

// Whether (x, y) lies in one of the 21 × 17 boxes that start-up draws over the card picture.
bool InStartUpBox(int x, int y) {
  // Both ends are inclusive, so bx + 20 gives 21 columns and by + 16 gives 17 rows.
  auto in = [&](int bx, int by) { return x >= bx && x <= bx + 20 && y >= by && y <= by + 16; };
  if (in(0, 16)) return true;  // the bet-down button reaches into the card picture
  for (int k = 1; k <= 4; ++k) {
    if (in(kOnOffX[k], kOnOffY[k])) return true;
    for (int i = 1; i <= 6; ++i) {
      if (in(korvell::DigitX(k, i), korvell::DigitY(k))) return true;
    }
  }
  return false;
}

TEST(StartUp, EveryPictureStandsAtItsPlace) {
  GameFolder g;
  const auto r = g.Run("screenshot start.png\n");
  ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  const Image shot = g.Screenshot("start.png");
  const Palette palette = PaletteOf(g.State());

  EXPECT_EQ(PictureMismatches(shot, 265, 1, g.PictureFile("stoplite.scr"), palette), 0);
  EXPECT_EQ(PictureMismatches(shot, 0, 16, g.PictureFile("downup.but"), palette), 0);
  Picture upTop = g.PictureFile("upup.but");  // its last row lies under the bet-down box
  // Pixels are stored row by row, one entry each, so cutting the vector to width × 16 keeps rows 0
  // to 15. Height has to be lowered with it, or the picture would claim rows it no longer holds.
  upTop.pixels.resize(static_cast<std::size_t>(upTop.width) * 16);
  upTop.height = 16;
  EXPECT_EQ(PictureMismatches(shot, 0, 0, upTop, palette), 0);

  // The digits the fixture's state file is expected to hold, looked up by DigitIndex. Card 1's
  // first digit is number 1, so entry 0 is a filler.
  const float digits[25] = {0, 1, 7, 3, 9, 2, 5, 4, 0, 8, 6, 1, 3,
                            2, 2, 5, 7, 9, 0, 6, 8, 4, 1, 3, 7};
  for (int k = 1; k <= 4; ++k) {
    for (int i = 1; i <= 6; ++i) {
      const int d = static_cast<int>(
          ReadSingleRecord(g.State(), record::CardDigit(korvell::DigitIndex(k, i))));
      // Pinning the stored digit first keeps the picture check honest: the picture name is built
      // from d, so without this a changed fixture would go unnoticed.
      ASSERT_EQ(d, digits[korvell::DigitIndex(k, i)]);
      EXPECT_EQ(PictureMismatches(shot, korvell::DigitX(k, i), korvell::DigitY(k),
                                  g.PictureFile(DigitFile(d)), palette),
                0)
          << "card " << k << " position " << i;
    }
    // Any flag other than zero is drawn as on, not just −1.
    const bool on = ReadSingleRecord(g.State(), record::CardOn(k)) != 0;
    EXPECT_EQ(PictureMismatches(shot, kOnOffX[k], kOnOffY[k],
                                g.PictureFile(on ? "cardon.but" : "cardoff.but"), palette),
              0)
        << "card " << k;
  }

  const Picture cards = g.PictureFile("plcard1.scr");
  // Counting the compared pixels guards against an empty pass: if the boxes masked too much, zero
  // mismatches would prove nothing.
  int mismatches = 0, compared = 0;
  for (int y = 0; y < cards.height; ++y) {
    for (int x = 0; x < cards.width; ++x) {
      // Picture pixel (0, 0) lands on screen (11, 31), inside the bet-down box, so it is skipped.
      if (InStartUpBox(11 + x, 31 + y)) continue;
      ++compared;
      mismatches += !(shot.At(11 + x, 31 + y) ==
                      palette[cards.pixels[static_cast<std::size_t>(y) * cards.width + x]]);
    }
  }
  EXPECT_GT(compared, 30000);
  EXPECT_EQ(mismatches, 0);
}

TEST(StartUp, ThePaletteComesFromTheFirstRecordOfEachGroup) {
  GameFolder g;
  // A colour is one whole number with its components at weights 1, 256 and 65536. Here 10 + 5120 +
  // 1966080 = 1971210, which must show as (10, 20, 30).
  WriteMoneyRecord(g.State(), record::Colour(0),
                   platform::Money::FromWhole(10 + 256 * 20 + 65536 * 30));
  WriteMoneyRecord(g.State(), record::Colour(2), platform::Money::FromWhole(63 + 65536 * 63));
  ASSERT_EQ(g.Run("screenshot start.png\n").exitStatus, 0);
  const Image shot = g.Screenshot("start.png");
  EXPECT_EQ(shot.At(310, 150), ShownColour(10, 20, 30));  // the background, attribute 0
  // The bankroll is drawn in attribute 71 right of x 265, above line 31.
  EXPECT_GT(CountColour(shot, 265, 10, 319, 30, ShownColour(63, 0, 63)), 10);
}

TEST(StartUp, CardFlagsAndDigitsAreTakenAsStored) {
  GameFolder g;
  // Each row is one card's six digits and the last list holds the four flags. Card 3 carries both
  // odd values: a first digit of 12 and a flag of 0.5, which is neither off nor −1.
  WriteCards(g.State(),
             {{{1, 2, 3, 4, 5, 6}, {7, 1, 1, 1, 1, 1}, {12, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}}},
             {0, -1, 0.5f, -1});
  // The screenshot comes before the play, so it shows the cards as loaded. Leaving through the
  // exit lamp writes the state back, which lets the last check prove that 0.5 was not rounded to 0
  // or −1.
  const auto r = g.Run(std::string("screenshot start.png\n") + kClickPlay + "pass\n" + kClickExit);
  ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  const Image shot = g.Screenshot("start.png");
  const Palette palette = PaletteOf(g.State());
  EXPECT_EQ(PictureMismatches(shot, 19, 90, g.PictureFile("CARDOFF.BUT"), palette), 0);
  EXPECT_EQ(PictureMismatches(shot, 169, 90, g.PictureFile("CARDON.BUT"), palette), 0);
  EXPECT_EQ(PictureMismatches(shot, 19, 175, g.PictureFile("CARDON.BUT"), palette), 0);
  EXPECT_EQ(PictureMismatches(shot, 169, 176, g.PictureFile("CARDON.BUT"), palette), 0);
  EXPECT_EQ(PictureMismatches(shot, 169, 56, g.PictureFile("numb7.but"), palette), 0);
  // A stored 12 is named by its last character.
  EXPECT_EQ(PictureMismatches(shot, 19, 141, g.PictureFile("numb2.but"), palette), 0);
  // That only a flag of exactly −1 is charged, paid and framed: Play tests, with a known draw.
  EXPECT_EQ(ReadSingleRecord(g.State(), record::CardOn(3)), 0.5f);
}

// This is a macro because the compiler joins it to the literal before it, which a constant would
// not allow. Only state file failures carry this hint; picture and font failures do not.
#define START_AFRESH \
  "; to start afresh see \"Resetting money or colours\" in man korvell or the README"

// One way to spoil a fresh game folder. The function is a plain pointer, so the lambdas in the
// table cannot capture anything. The message is the whole error text after the program's name, not
// just a part of it.
struct Failure {
  const char* what;
  void (*spoil)(const GameFolder&);
  const char* message;
};

const Failure kFailures[] = {
    {"missing card picture", [](const GameFolder& g) { fs::remove(g.dir.Path() / "plcard1.scr"); },
     "File not found: plcard1.scr"},
    {"no font library",
     [](const GameFolder& g) {
       for (const auto& e : fs::directory_iterator(g.dir.Path())) {
         if (e.path().extension() == ".fon") fs::remove(e.path());
       }
     },
     "Illegal function call"},
    {"empty state file", [](const GameFolder& g) { WriteFileBytes(g.State(), {}); },
     "jackpot.odf, record 32 (colour 1's value): the file ends before this record (Input past "
     "end of file: jackpot.odf)" START_AFRESH},
    {"short state file",
     [](const GameFolder& g) {
       auto bytes = ReadFileBytes(g.State());
       // Colour n's value is in record 32 + 4 × (n − 1). Keeping 100 records of 128 bytes leaves
       // colour 18 (record 100) readable, so colour 19 (record 104) is the first to fail.
       bytes.resize(100 * 128);
       WriteFileBytes(g.State(), bytes);
     },
     "jackpot.odf, record 104 (colour 19's value): the file ends before this record (Input past "
     "end of file: jackpot.odf)" START_AFRESH},
    {"state file cut in the last record the start reads",
     [](const GameFolder& g) {
       auto bytes = ReadFileBytes(g.State());
       // 199 whole records plus 4 bytes: record 200 exists in part, and a partly present value
       // must be reported just like an absent one.
       bytes.resize(199 * 128 + 4);  // in the middle of the last colour's value
       WriteFileBytes(g.State(), bytes);
     },
     "jackpot.odf, record 200 (colour 43's value): the file ends before this record (Input past "
     "end of file: jackpot.odf)" START_AFRESH},
    {"state file of hundreds of megabytes (sparse)",
     [](const GameFolder& g) { fs::resize_file(g.State(), 300u << 20); },
     "jackpot.odf is 314572800 bytes, more than such a file can be (at most 65536)" START_AFRESH},
    {"state file that is a FIFO",
     [](const GameFolder& g) {
       // The old file must go first, since mkfifo fails on an existing path. An ordinary open for
       // reading would block on a FIFO without a writer, so a missing check would show as a hang.
       fs::remove(g.State());
       ::mkfifo(g.State().c_str(), 0644);
     },
     "Bad file mode: jackpot.odf is not a plain file" START_AFRESH},
    {"state file that is a folder",
     [](const GameFolder& g) {
       fs::remove(g.State());
       fs::create_directory(g.State());
     },
     "Bad file mode: jackpot.odf is not a plain file" START_AFRESH},
    {"colour with a bit outside its fields",
     [](const GameFolder& g) {
       // Components go up to 63, so 64 sets a bit between the first field and the second, which
       // starts at 256.
       WriteMoneyRecord(g.State(), record::Colour(1), platform::Money::FromWhole(64));
     },
     "jackpot.odf, record 36 (colour 2's value): Illegal function call" START_AFRESH},
    {"colour past a whole number's range",
     [](const GameFolder& g) {
       // This amount fits Money but not a whole number, so it must fail as Overflow before its
       // bits are looked at.
       WriteMoneyRecord(g.State(), record::Colour(2), platform::Money{INT64_MAX});
     },
     "jackpot.odf, record 40 (colour 3's value): Overflow" START_AFRESH},
    {"picture that is a FIFO",
     [](const GameFolder& g) {
       fs::remove(g.dir.Path() / "upup.but");
       ::mkfifo((g.dir.Path() / "upup.but").c_str(), 0644);
     },
     "Bad file mode: upup.but is not a plain file"},
    {"picture with a wrong marker",
     [](const GameFolder& g) {
       auto bytes = ReadFileBytes(g.dir.Path() / "upup.but");
       // Only the first byte changes and the length stays the same, so the marker alone causes the
       // refusal.
       bytes[0] = 0xFE;
       WriteFileBytes(g.dir.Path() / "upup.but", bytes);
     },
     "Bad file mode: upup.but"},
    {"picture that ends early",
     [](const GameFolder& g) {
       auto bytes = ReadFileBytes(g.dir.Path() / "downup.but");
       bytes.resize(bytes.size() / 2);
       WriteFileBytes(g.dir.Path() / "downup.but", bytes);
     },
     "Bad file mode: downup.but"},
    {"picture larger than its buffer",
     [](const GameFolder& g) {
       // The picture is well formed, with 60 × 50 = 3000 pixels, so only its size can be at fault.
       WritePicture(g.dir.Path() / "numb1.but", Picture{60, 50, std::vector<uint8_t>(3000, 5)});
     },
     "Bad file mode: numb1.but"},
    {"picture off the screen",
     [](const GameFolder& g) {
       // This picture is placed at x 265, and 265 + 60 runs past the last column, 319. The file
       // itself is sound, hence a different message from the other picture failures.
       WritePicture(g.dir.Path() / "stoplite.scr", Picture{60, 10, std::vector<uint8_t>(600, 5)});
     },
     "Illegal function call: stoplite.scr"},
};

TEST(StartUp, BadFilesEndTheRunWithTheirMessage) {
  // Each row gets its own folder, so damage cannot carry over, and the expectations do not stop
  // the loop, so one wrong message does not hide the rest.
  for (const Failure& f : kFailures) {
    GameFolder g;
    f.spoil(g);
    const auto r = g.Run("");
    EXPECT_EQ(r.exitStatus, 1) << f.what;
    EXPECT_EQ(r.standardError, "korvell-headless: " + std::string(f.message) + "\n") << f.what;
  }
}

TEST(StartUp, AMissingStateFileIsNotCreated) {
  GameFolder g;
  fs::remove(g.State());
  const auto r = g.Run("");
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.standardError, "korvell-headless: File not found: jackpot.odf\n");
  // Opening a file for both reading and writing can create it, so the error message alone would
  // not prove that the folder was left as it was.
  EXPECT_FALSE(fs::exists(g.State()));
}

// A left click at (x, y) after a bet-up press: saved (the exit lamp) or not.
struct ExitLampCase {
  int x, y;
  bool saves;
};

TEST(MainLoop, TheExitLampsBoundsAreInclusive) {
  const ExitLampCase cases[] = {{533, 10, false}, {534, 10, true}, {562, 10, true},
                                {563, 10, false}, {548, 1, true},  {548, 0, false},
                                {548, 17, true},  {548, 18, false}};
  for (const auto& c : cases) {
    GameFolder g;
    // The first click raises the bet from 0.25 to 0.50 in memory only. The file shows 0.50 if the
    // second click hit the lamp and 0.25 if it missed; the run ends with status 0 either way.
    const auto r = g.Run("click left 20 10\npass\nclick left " + std::to_string(c.x) + " " +
                         std::to_string(c.y) + "\npass\n");
    EXPECT_EQ(r.exitStatus, 0) << r.standardError;
    EXPECT_EQ(ReadMoneyRecord(g.State(), record::BetPerCard), c.saves ? Cents(50) : Cents(25))
        << c.x << "," << c.y;
  }
}

TEST(MainLoop, LineSixteenIsBetUpAndSeventeenBetDown) {
  GameFolder g;
  WriteMoneyRecord(g.State(), record::BetPerCard, Cents(50));
  const auto r = g.Run(
      "click left 4 16\npass\nclick left 40 17\npass\nclick left 3 17\npass\n"
      "click left 20 33\npass\nclick left 20 34\npass\n");
  EXPECT_EQ(MusicOf(r), (std::vector<std::string>{"o2 f", "o2 e", "o2 d"}));
}

TEST(MainLoop, ARightAndALeftPressInOnePassActRightFirstAtOnePlace) {
  GameFolder g;
  WriteMoneyRecord(g.State(), record::Bankroll, Dollars(-12) - Cents(50));
  // Cards that cannot match the draw: every digit one above the drawn one.
  unsigned state = platform::random::kInitialState;
  // The draw can be predicted because the game's generator starts from this same fixed state. The
  // results used are at positions 1 to 6.
  const auto draw = PredictDraw(state, 1000, true);
  std::array<int, 6> miss{};
  // The remainder keeps the value a digit: a drawn 9 becomes 0, which still differs.
  for (int i = 1; i <= 6; ++i) miss[i - 1] = (draw[i] + 1) % 10;
  WriteCards(g.State(), {miss, miss, miss, miss}, {-1, -1, 0, 0});
  // No pass stands between the two clicks, so both are pending at once. Reset then charge gives
  // 500 − 2 × 0.25 = 499.50; the opposite order would end at 500.00.
  const auto r = g.Run("click right 620 10\n" + std::string(kClickPlay) + "pass\n" + kClickExit);
  ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  EXPECT_EQ(ReadMoneyRecord(g.State(), record::Bankroll),
            Dollars(500) - Cents(50));  // reset, then charged
  EXPECT_EQ(MusicOf(r).size(), 6u);
}

TEST(MainLoop, TheFirstLampSavesWhatIsInMemory) {
  GameFolder g;
  // Bet up twice (0.75), switch card 3 on, raise card 1's first digit, then leave.
  const auto r = g.Run(
      "click left 20 10\npass\nclick left 20 10\npass\nclick left 50 180\npass\n"
      "click left 50 45\npass\n" +
      std::string(kClickExit));
  ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  EXPECT_EQ(ReadMoneyRecord(g.State(), record::Jackpot), Dollars(1000));
  EXPECT_EQ(ReadMoneyRecord(g.State(), record::Bankroll), Dollars(500));
  EXPECT_EQ(ReadMoneyRecord(g.State(), record::BetPerCard), Cents(75));
  EXPECT_EQ(ReadSingleRecord(g.State(), record::CardOn(3)), -1.0f);
  EXPECT_EQ(ReadSingleRecord(g.State(), record::CardDigit(1)), 2.0f);
  // One note for each click, in order: bet 0.50, bet 0.75, the card switch and the digit raise.
  EXPECT_EQ(MusicOf(r), (std::vector<std::string>{"o2 e", "o2 f", "O2 AB", "o2 e"}));
}

TEST(MainLoop, ARestartReadsEverythingBack) {
  GameFolder g;
  // The s key silences the first bet-up, so the only note expected comes from the click after the
  // restart. It raises 0.50 to 0.75 and plays f; had the bet been lost, it would play e.
  const auto r = g.Run("key s\npass\nclick left 20 10\npass\n" + std::string(kClickPayoffs) +
                       "pass\nkey x\npass\nkey esc\npass\nscreenshot restarted.png\n"
                       "click left 20 10\npass\n");
  ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  // The bet of 0.50 was saved and read back; sound is on again after the restart.
  EXPECT_EQ(MusicOf(r), (std::vector<std::string>{"o2 f"}));
  // A second folder with the same bet written straight into its file gives the reference picture.
  // Equal pixels mean the restart leaves nothing of the earlier screens behind.
  GameFolder fresh;
  WriteMoneyRecord(fresh.State(), record::BetPerCard, Cents(50));
  ASSERT_EQ(fresh.Run("screenshot start.png\n").exitStatus, 0);
  EXPECT_EQ(g.Screenshot("restarted.png").rgb, fresh.Screenshot("start.png").rgb);
}

TEST(MainLoop, ARestartNeverRunsAProgramFileOfTheGameFolder) {
  GameFolder g;
  // The marker lies outside the game folder and appears only if the planted script runs.
  const fs::path marker = g.shots.Path() / "ran";
  const fs::path program = g.dir.Path() / "KORVELL.exe";
  std::ofstream(program) << "#!/bin/sh\ntouch '" << marker.string() << "'\n";
  // Without execute permission the script could not start at all, and a missing marker would prove
  // nothing.
  fs::permissions(program, fs::perms::owner_all);
  const auto r = g.Run(std::string(kClickPayoffs) + "pass\nkey esc\npass\nscreenshot main.png\n");
  ASSERT_EQ(r.exitStatus, 0) << r.standardError;
  EXPECT_TRUE(fs::exists(g.Shot("main.png")));  // the game itself started again
  EXPECT_FALSE(fs::exists(marker));
}

}  // namespace
