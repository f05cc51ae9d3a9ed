// The pictures that korvell-assets writes, and how the game shows them: every file the game names,
// their sizes and repeatability, and the main screen before, during and after a play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "platform/display.h"
#include "platform/starting_palette.h"
#include "state/state_file.h"
#include "tests/support/game_fixture.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/png_images.h"
#include "tests/support/program_runs.h"
#include "tests/support/state_records.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
namespace record = state::record;
using testing_support::Box;
using testing_support::FirstDifference;
using testing_support::Image;
using testing_support::Picture;
using testing_support::ReadPicture;
using testing_support::RunGame;
using testing_support::ScreenModel;
using testing_support::TempFolder;

constexpr Box kWholeScreen{0, 0, 319, 199};
constexpr Box kMessageArea{24, 1, 260, 30};
constexpr Box kBankrollText{265, 20, 319, 30};

// Every picture name the game uses, spelled as the game spells it.
std::vector<std::string> GamePictureNames() {
  std::vector<std::string> names = {"plcard1.scr",  "stoplite.scr", "upup.but",    "updown.but",
                                    "downup.but",   "downdown.but", "DOWNup.but",  "DOWNUP.but",
                                    "DOWNdown.but", "CARDON.BUT",   "CARDOFF.BUT", "qpon.but",
                                    "qpoff.but"};
  for (char d = '0'; d <= '9'; ++d) {
    names.push_back(std::string("numb") + d + ".but");
    names.push_back(std::string("numb") + d + "r.but");
    names.push_back(std::string("ball") + d + ".but");
  }
  return names;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

int At(const Picture& p, int x, int y) {
  return p.pixels[static_cast<std::size_t>(y * p.width + x)];
}

bool IsPictureFile(const fs::path& p) {
  const std::string ext = Lower(p.extension().string());
  return ext == ".but" || ext == ".scr";
}

// One game folder made by the tool for the whole suite, its pictures read once.
class PictureAssets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempFolder;
    testing_support::MakeGameFolder(folder_->Path());
    for (const auto& entry : fs::directory_iterator(folder_->Path())) {
      if (IsPictureFile(entry.path())) {
        (*pictures_)[Lower(entry.path().filename().string())] = ReadPicture(entry.path());
      }
    }
    *palette_ = testing_support::PaletteOf(folder_->Path() / state::kStateFileName);
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  static const fs::path& Dir() { return folder_->Path(); }
  static const Picture& Pic(const std::string& name) {
    const auto it = pictures_->find(Lower(name));
    if (it == pictures_->end()) throw std::runtime_error("no picture " + name);
    return it->second;
  }
  static const testing_support::Palette& Palette() { return *palette_; }

  // The main screen right after start-up, from the picture files and the state file.
  static ScreenModel StartUpScreen(const fs::path& gameDir) {
    const fs::path state = gameDir / state::kStateFileName;
    ScreenModel m;
    m.Put(Pic("plcard1.scr"), 11, 31);
    m.Put(Pic("stoplite.scr"), 265, 1);
    m.PutOnBox(Pic("upup.but"), 0, 0);
    m.PutOnBox(Pic("downup.but"), 0, 16);
    for (int i = 1; i <= 6; ++i) {
      for (int k = 1; k <= 4; ++k) {
        const int digit = static_cast<int>(
            testing_support::ReadSingleRecord(state, record::CardDigit(korvell::DigitIndex(k, i))));
        m.PutOnBox(Pic("numb" + std::to_string(digit) + ".but"), DigitX(k, i), DigitY(k));
      }
    }
    for (int k = 1; k <= 4; ++k) {
      const bool off = testing_support::ReadSingleRecord(state, record::CardOn(k)) == 0;
      m.PutOnBox(Pic(off ? "cardoff.but" : "cardon.but"), kOnOffX[k], kOnOffY[k]);
    }
    return m;
  }

  static int DigitX(int card, int position) {
    return card == 1 || card == 3 ? 21 * position - 2 : 21 * position + 148;
  }
  static int DigitY(int card) { return card <= 2 ? 56 : 141; }
  static constexpr int kOnOffX[5] = {0, 19, 169, 19, 169};
  static constexpr int kOnOffY[5] = {0, 90, 90, 175, 176};

  // Whether the screenshot's 21 × 17 box at (x, y) shows the picture exactly.
  static bool Shows(const Image& shot, const Picture& picture, int x, int y) {
    ScreenModel m;
    m.PutOnBox(picture, x, y);
    return FirstDifference(shot, m, Palette(), Box{x, y, x + 20, y + 16}).empty();
  }

  static TempFolder* folder_;
  static std::map<std::string, Picture>* pictures_;
  static testing_support::Palette* palette_;
};

TempFolder* PictureAssets::folder_ = nullptr;
std::map<std::string, Picture>* PictureAssets::pictures_ = new std::map<std::string, Picture>;
testing_support::Palette* PictureAssets::palette_ = new testing_support::Palette;

// ---- The files ----

TEST_F(PictureAssets, EveryPictureTheGameNamesIsWrittenWithItsSize) {
  for (const std::string& name : GamePictureNames()) {
    SCOPED_TRACE(name);
    ASSERT_NO_THROW(Pic(name));
    const Picture& p = Pic(name);
    if (Lower(name).ends_with(".but")) {
      EXPECT_EQ(p.width, 21);
      EXPECT_EQ(p.height, 17);
    }
  }
  // The width field counts bits.
  const auto bytes = testing_support::ReadFileBytes(Dir() / "upup.but");
  ASSERT_GE(bytes.size(), 11u);
  EXPECT_EQ(bytes[7] | (bytes[8] << 8), 168);

  const Picture& cards = Pic("plcard1.scr");
  EXPECT_EQ(cards.width, 292);
  EXPECT_EQ(cards.height, 169);
  EXPECT_LE(4 + cards.width * cards.height, 52000);
  EXPECT_LE(11 + cards.width, 320);
  EXPECT_LE(31 + cards.height, 200);

  // The stoplight covers the three lamps and stays above the bankroll text.
  const Picture& light = Pic("stoplite.scr");
  EXPECT_LE(4 + light.width * light.height, 4900);
  EXPECT_GE(265 + light.width - 1, 317);
  EXPECT_LE(265 + light.width, 320);
  EXPECT_LE(1 + light.height - 1, 20);
}

TEST_F(PictureAssets, EachPictureIsWrittenOnceInLowerCase) {
  std::set<std::string> seen;
  for (const auto& entry : fs::directory_iterator(Dir())) {
    const std::string name = entry.path().filename().string();
    if (!IsPictureFile(entry.path())) continue;
    EXPECT_EQ(name, Lower(name));
    EXPECT_TRUE(seen.insert(Lower(name)).second) << name;
  }
  std::set<std::string> named;
  for (const std::string& name : GamePictureNames()) named.insert(Lower(name));
  EXPECT_EQ(seen, named);
}

TEST_F(PictureAssets, TwoRunsOfTheToolWriteIdenticalFiles) {
  TempFolder other;
  testing_support::MakeGameFolder(other.Path());
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(Dir())) {
    names.insert(entry.path().filename().string());
  }
  std::set<std::string> otherNames;
  for (const auto& entry : fs::directory_iterator(other.Path())) {
    otherNames.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, otherNames);
  for (const std::string& name : names) {
    EXPECT_EQ(testing_support::ReadFileBytes(Dir() / name),
              testing_support::ReadFileBytes(other.Path() / name))
        << name;
  }
}

// The game puts a pressed button one pixel right of and below the released one and then the
// released one over it, stacks the bet buttons on a shared line, clears the "Won" box over the
// quick-pick button's first column and rolls balls in seven pixels a step: whatever a picture
// draws in those margins stays behind on the screen.
TEST_F(PictureAssets, SmallPicturesKeepTheirMarginsBlack) {
  for (const auto& [name, p] : *pictures_) {
    if (!name.ends_with(".but")) continue;
    SCOPED_TRACE(name);
    const bool ball = name.starts_with("ball");
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const bool margin = ball ? x > 13 : x == 0 || x == 20 || y <= 1 || y == 16;
        if (margin && At(p, x, y) != 0) ADD_FAILURE() << "pixel " << x << "," << y;
      }
    }
  }
}

// What the player may re-colour: everything but the stoplight is drawn in the colour changer's
// 43 colours.
TEST_F(PictureAssets, CardsButtonsDigitsAndBallsUseOnlyEditableColours) {
  const std::set<int> editable(state::EditableAttributes.begin(), state::EditableAttributes.end());
  for (const auto& [name, p] : *pictures_) {
    if (name == "stoplite.scr") continue;
    std::set<int> stray;
    for (uint8_t a : p.pixels) {
      if (!editable.contains(a)) stray.insert(a);
    }
    EXPECT_TRUE(stray.empty()) << name << " uses " << *stray.begin();
  }
}

// ---- The layout: what the game clears and where it draws the small pictures ----

// The boxes the game fills with colour 0: the message line (every message and play), the four
// "Won" boxes (every play), the bankroll's cells (erased by drawing it again in colour 0), and
// the boxes a rolling ball leaves behind.
std::vector<Box> ClearedBoxes() {
  std::vector<Box> boxes = {kMessageArea,        kBankrollText,       {42, 90, 124, 106},
                            {192, 90, 274, 106}, {42, 175, 124, 191}, {192, 175, 274, 191}};
  for (int i = 1; i <= 6; ++i) {
    for (int s = 1; s <= 240 - 21 * i; s += 7) boxes.push_back({245 - s, 10, 265 - s, 26});
  }
  return boxes;
}

// Each place where WP puts a small picture on a black 21 × 17 box, with the released picture
// that stays there ("" where the game chooses it: digits and on/off buttons).
struct SmallPlace {
  int x, y;
  std::string released;
};
std::vector<SmallPlace> SmallPlaces() {
  std::vector<SmallPlace> places = {{0, 0, "upup.but"}, {0, 16, "downup.but"}};
  constexpr int kUpY[5] = {0, 39, 39, 124, 124}, kDownY[5] = {0, 73, 73, 158, 158};
  constexpr int kQuickPickX[5] = {0, 124, 274, 124, 274}, kQuickPickY[5] = {0, 90, 90, 175, 175};
  for (int k = 1; k <= 4; ++k) {
    const int left = k == 1 || k == 3 ? 19 : 169;
    for (int i = 0; i < 6; ++i) {
      places.push_back({left + 21 * i, kUpY[k], "upup.but"});
      places.push_back({left + 21 * i, kUpY[k] + 17, ""});  // the digit
      places.push_back({left + 21 * i, kDownY[k], i == 4 ? "DOWNUP.but" : "DOWNup.but"});
    }
    places.push_back({left, k == 4 ? 176 : k <= 2 ? 90 : 175, ""});  // on/off
    places.push_back({kQuickPickX[k], kQuickPickY[k], "qpon.but"});
  }
  return places;
}

bool UnderAnotherPicture(int x, int y) {
  // Only the bet-down button's box and card 4's on/off button's box reach onto card frames.
  return Box{0, 16, 20, 32}.Contains(x, y) || Box{169, 176, 189, 192}.Contains(x, y);
}

// The two large pictures hold nothing where the game clears, and under a small picture's box
// nothing but that very picture: so no play, message or button ever cuts into them. Every
// picture lies whole on the screen.
TEST_F(PictureAssets, NothingOfTheLargePicturesLiesWhereTheGameClearsOrPutsAnotherPicture) {
  struct Large {
    const char* name;
    int x, y;
  };
  for (const Large& large : {Large{"plcard1.scr", 11, 31}, Large{"stoplite.scr", 265, 1}}) {
    SCOPED_TRACE(large.name);
    const Picture& p = Pic(large.name);
    EXPECT_LE(large.x + p.width, 320);
    EXPECT_LE(large.y + p.height, 200);
    auto pixel = [&](int x, int y) {
      const int px = x - large.x, py = y - large.y;
      return px >= 0 && py >= 0 && px < p.width && py < p.height ? At(p, px, py) : 0;
    };
    int cleared = 0;
    for (const Box& b : ClearedBoxes()) {
      for (int y = b.y1; y <= b.y2; ++y) {
        for (int x = b.x1; x <= b.x2; ++x) {
          if (pixel(x, y) != 0 && ++cleared <= 3) ADD_FAILURE() << "cleared at " << x << "," << y;
        }
      }
    }
    EXPECT_EQ(cleared, 0);
    int covered = 0;
    for (const SmallPlace& place : SmallPlaces()) {
      EXPECT_LE(place.x + 21, 320);
      EXPECT_LE(place.y + 17, 200);
      for (int y = 0; y < 17; ++y) {
        for (int x = 0; x < 21; ++x) {
          const int shown = place.released.empty() ? 0 : At(Pic(place.released), x, y);
          const int own = pixel(place.x + x, place.y + y);
          if (own != 0 && own != shown && ++covered <= 3) {
            ADD_FAILURE() << "under the box at " << place.x << "," << place.y << ": " << x << ","
                          << y;
          }
        }
      }
    }
    EXPECT_EQ(covered, 0);
  }
}

// On the screen, before and after a play that wins nothing: the frames whole to the last line,
// and the play changes nothing but the message line, the bankroll and the digits.
TEST_F(PictureAssets, APlayLeavesThePicturesAndFramesAsTheStartUpShowsThem) {
  TempFolder shots;
  const auto run = RunGame(Dir(),
                           "screenshot start.png\n" + std::string(testing_support::kClickPlay) +
                               "pass\npass\n"
                               "screenshot play.png\n",
                           shots.Path(), "1000");
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  const Image start = testing_support::ReadPng(shots.Path() / "start.png");
  const Image play = testing_support::ReadPng(shots.Path() / "play.png");
  for (const Image* shot : {&start, &play}) {
    for (int k = 1; k <= 4; ++k) {
      const int left = k == 1 || k == 3 ? 10 : 160, top = k <= 2 ? 30 : 115;
      for (int r = 1; r <= 8; ++r) {
        const Box ring{left + r, top + r, left + 143 - r, top + 85 - r};
        int wrong = 0;
        for (int y = ring.y1; y <= ring.y2; ++y) {
          for (int x = ring.x1; x <= ring.x2; ++x) {
            const bool edge = x == ring.x1 || x == ring.x2 || y == ring.y1 || y == ring.y2;
            if (edge && !UnderAnotherPicture(x, y)) wrong += !(shot->At(x, y) == Palette()[60 + r]);
          }
        }
        EXPECT_EQ(wrong, 0) << (shot == &start ? "start" : "play") << ", card " << k << ", ring "
                            << r;
      }
    }
  }
  std::vector<Box> changed = {kMessageArea, kBankrollText};
  for (const SmallPlace& place : SmallPlaces()) {
    if (place.released.empty()) changed.push_back({place.x, place.y, place.x + 20, place.y + 16});
  }
  int differences = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool excluded = std::any_of(changed.begin(), changed.end(),
                                        [&](const Box& b) { return b.Contains(x, y); });
      if (!excluded && !(start.At(x, y) == play.At(x, y)) && ++differences <= 3) {
        ADD_FAILURE() << "changed at " << x << "," << y;
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

// The frame around each card is the game's win frame when dark: ring r in attribute 60 + r.
TEST_F(PictureAssets, CardFramesAreTheDarkWinFrames) {
  const Picture& cards = Pic("plcard1.scr");
  for (int k = 1; k <= 4; ++k) {
    const int left = k == 1 || k == 3 ? 10 : 160, top = k <= 2 ? 30 : 115;
    for (int r = 1; r <= 8; ++r) {
      const int x1 = left + r - 11, y1 = top + r - 31, x2 = left + 143 - r - 11,
                y2 = top + 85 - r - 31;
      // Under another picture's box the ring leaves the place black (the layout test below).
      auto ring = [&](int x, int y) { return UnderAnotherPicture(x + 11, y + 31) ? 0 : 60 + r; };
      int wrong = 0;
      for (int x = x1; x <= x2; ++x) {
        wrong += At(cards, x, y1) != ring(x, y1);
        wrong += At(cards, x, y2) != ring(x, y2);
      }
      for (int y = y1; y <= y2; ++y) {
        wrong += At(cards, x1, y) != ring(x1, y);
        wrong += At(cards, x2, y) != ring(x2, y);
      }
      EXPECT_EQ(wrong, 0) << "card " << k << ", ring " << r;
    }
  }
}

// ---- The first-install colours ----

int Brightness(Image::Rgb c) {
  return 30 * c.r + 59 * c.g + 11 * c.b;
}

TEST_F(PictureAssets, LitWinRingsOutshineTheDarkOnes) {
  for (int r = 1; r <= 8; ++r) {
    const int lit = Brightness(Palette()[40 + r]), dark = Brightness(Palette()[60 + r]);
    EXPECT_GT(lit, 2 * dark) << "ring " << r;
  }
}

TEST_F(PictureAssets, PayoffTitleColoursRiseToTheTopCopy) {
  // Attribute 29 is not stored: the display's starting colour is on top.
  const platform::Rgb6 top = platform::StartingPalette()[29];
  EXPECT_EQ(Palette()[29], testing_support::ShownColour(top.red, top.green, top.blue));
  for (int a = 21; a <= 28; ++a) {
    EXPECT_LT(Brightness(Palette()[a]), Brightness(Palette()[a + 1])) << a;
  }
}

// ---- The game's screen ----

TEST_F(PictureAssets, StartUpScreenShowsEachPictureAtItsPlace) {
  TempFolder shots;
  const auto run = RunGame(Dir(), "screenshot start.png\n", shots.Path());
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  const Image shot = testing_support::ReadPng(shots.Path() / "start.png");
  EXPECT_EQ(FirstDifference(shot, StartUpScreen(Dir()), Palette(), kWholeScreen, {kBankrollText}),
            "");
}

// Clicking a button draws it pressed, then released in the same place. On the cards the released
// pictures are those drawn into the card picture, so the screen is as it was but for the digits
// the click changes; the bet buttons are redrawn one pixel right of and below their start-up
// place.
TEST_F(PictureAssets, PressedButtonsLeaveNoTrace) {
  TempFolder shots;
  const auto run = RunGame(Dir(),
                           "screenshot 0.png\n"
                           "click left 20 8\npass\nscreenshot 1.png\n"    // bet up
                           "click left 50 45\npass\nscreenshot 2.png\n"   // card 1 up, position 1
                           "click left 220 80\npass\nscreenshot 3.png\n"  // card 1 down, position 5
                           "click left 400 80\npass\nscreenshot 4.png\n"  // card 2 down, position 2
                           "click left 260 95\npass\nscreenshot 5.png\n"  // card 1 quick pick
                           "click left 20 25\npass\nscreenshot 6.png\n",  // bet down
                           shots.Path());
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  std::vector<Image> s;
  for (int i = 0; i <= 6; ++i) {
    s.push_back(testing_support::ReadPng(shots.Path() / (std::to_string(i) + ".png")));
  }
  // Screenshot i against the one before it, outside the boxes that may change.
  auto sameExcept = [&](int i, std::vector<Box> excluded) {
    excluded.push_back(kMessageArea);
    excluded.push_back(kBankrollText);
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        bool skip = false;
        for (const Box& b : excluded) skip = skip || b.Contains(x, y);
        if (!skip && s[i].At(x, y) != s[i - 1].At(x, y)) {
          return "screenshot " + std::to_string(i) + " differs at " + std::to_string(x) + "," +
                 std::to_string(y);
        }
      }
    }
    return std::string();
  };
  ScreenModel model = StartUpScreen(Dir());
  model.PutOnBox(Pic("upup.but"), 1, 1);
  EXPECT_EQ(FirstDifference(s[1], model, Palette(), kWholeScreen, {kMessageArea, kBankrollText}),
            "");
  EXPECT_EQ(sameExcept(2, {Box{19, 56, 39, 72}}), "");
  EXPECT_EQ(sameExcept(3, {Box{103, 56, 123, 72}}), "");
  EXPECT_EQ(sameExcept(4, {Box{190, 56, 210, 72}}), "");
  EXPECT_EQ(sameExcept(5, {Box{19, 56, 144, 72}}), "");
  model.PutOnBox(Pic("downup.but"), 1, 17);
  EXPECT_EQ(FirstDifference(s[6], model, Palette(), Box{0, 0, 23, 40}), "");
  // The arrows pressed show the released pictures again: those drawn into the card picture.
  EXPECT_TRUE(Shows(s[2], Pic("upup.but"), 19, 39));
  EXPECT_TRUE(Shows(s[3], Pic("downup.but"), 103, 73));
  EXPECT_TRUE(Shows(s[5], Pic("qpon.but"), 124, 90));
}

TEST_F(PictureAssets, OnOffButtonShowsTheCardsState) {
  TempFolder shots;
  // Card 2 starts on: off, then on again.
  const auto run = RunGame(Dir(),
                           "click left 350 95\npass\nscreenshot off.png\n"
                           "click left 350 95\npass\nscreenshot on.png\n",
                           shots.Path());
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_TRUE(
      Shows(testing_support::ReadPng(shots.Path() / "off.png"), Pic("cardoff.but"), 169, 90));
  EXPECT_TRUE(Shows(testing_support::ReadPng(shots.Path() / "on.png"), Pic("cardon.but"), 169, 90));
}

// The six balls at rest, read from the screenshot by their pictures; -1 where none fits.
std::vector<int> BallsShown(const Image& shot,
                            const std::function<bool(const Image&, int, int, int)>& shows) {
  std::vector<int> drawn;
  for (int i = 1; i <= 6; ++i) {
    int found = -1;
    for (int d = 0; d <= 9; ++d) {
      if (shows(shot, d, 21 * i + 6, 10)) found = d;
    }
    drawn.push_back(found);
  }
  return drawn;
}

TEST_F(PictureAssets, APlayShowsTheBallsAndTurnsMatchingDigitsRed) {
  // The draw follows the clock, which the headless run keeps exactly: a first play finds the
  // draw, then card 1 is set to it and card 2 to other digits, and the same play is made again.
  TempFolder game;
  for (const auto& entry : fs::directory_iterator(Dir())) {
    fs::copy_file(entry.path(), game.Path() / entry.path().filename());
  }
  const std::string script = "click left 610 10\npass\nscreenshot play.png\n";
  auto ballShows = [](const Image& shot, int d, int x, int y) {
    return Shows(shot, Pic("ball" + std::to_string(d) + ".but"), x, y);
  };
  TempFolder firstShots;
  ASSERT_EQ(RunGame(game.Path(), script, firstShots.Path(), "43200").exitStatus, 0);
  const std::vector<int> draw =
      BallsShown(testing_support::ReadPng(firstShots.Path() / "play.png"), ballShows);
  for (int d : draw) ASSERT_NE(d, -1) << "a ball that is none of the ball pictures";

  const fs::path state = game.Path() / state::kStateFileName;
  for (int i = 1; i <= 6; ++i) {
    testing_support::WriteSingleRecord(state, record::CardDigit(i),
                                       static_cast<float>(draw[i - 1]));
    testing_support::WriteSingleRecord(state, record::CardDigit(6 + i),
                                       static_cast<float>((draw[i - 1] + 1) % 10));
  }
  TempFolder shots;
  ASSERT_EQ(RunGame(game.Path(), script, shots.Path(), "43200").exitStatus, 0);
  const Image shot = testing_support::ReadPng(shots.Path() / "play.png");
  EXPECT_EQ(BallsShown(shot, ballShows), draw);

  // Nothing of the rolling balls is left between or behind them.
  ScreenModel balls;
  for (int i = 1; i <= 6; ++i) {
    balls.PutOnBox(Pic("ball" + std::to_string(draw[i - 1]) + ".but"), 21 * i + 6, 10);
  }
  EXPECT_EQ(FirstDifference(shot, balls, Palette(), Box{22, 1, 264, 30}), "");

  // Every digit in its picture, red where it equals the drawn digit of its position.
  for (int k = 1; k <= 4; ++k) {
    for (int i = 1; i <= 6; ++i) {
      const int digit = static_cast<int>(
          testing_support::ReadSingleRecord(state, record::CardDigit(korvell::DigitIndex(k, i))));
      const bool red = digit == draw[i - 1];
      const std::string name = "numb" + std::to_string(digit) + (red ? "r" : "") + ".but";
      EXPECT_TRUE(Shows(shot, Pic(name), DigitX(k, i), DigitY(k)))
          << "card " << k << ", position " << i << ": " << name;
    }
  }

  // Card 1 won: its frame, dark again after the pass, is the frame of the card picture.
  ScreenModel frame;
  frame.Put(Pic("plcard1.scr"), 11, 31);
  // (The game draws the lit and dark rings whole, over the bet-down button's box too.)
  EXPECT_EQ(FirstDifference(shot, frame, Palette(), Box{11, 31, 152, 114},
                            {Box{19, 39, 144, 106}, Box{0, 16, 20, 32}}),
            "");
}

}  // namespace
