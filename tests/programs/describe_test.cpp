// korvell-headless --describe: the words a session's screens show, a line each as they change.
// Each step of the session lists what its screenshot shows (texts in the game's fonts, rows of
// digit pictures) and where: the test finds each on the screenshot, and the lines that the step
// adds to standard output are those words, in the order drawn.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/fontb.h"
#include "graphics/pfnts.h"
#include "platform/clock_random.h"
#include "platform/display.h"
#include "platform/files.h"
#include "tests/support/game_fixture.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/state_records.h"

namespace {

using namespace testing_support;

// Something the screenshot shows that reads as words: a text drawn with the text output, or a row
// of touching digit pictures ("numb" or "ball" followed by each digit, ".but").
struct Shown {
  enum class Kind { Text, Digits, Picture } kind;
  int x, y;  // the text's point (its left edge, the line below it); the row's top-left corner
  int font = 0, colour = 0;
  std::string text;             // the text, the row's digits, or the words of the picture
  const char* family = "numb";  // the digit pictures' names, or the picture's file
  std::string control = {};     // the control with the keys that these are the words of
};

Shown Text(int x, int y, int font, int colour, std::string text) {
  return {Shown::Kind::Text, x, y, font, colour, std::move(text)};
}
Shown Digits(int x, int y, std::string digits, const char* family = "numb") {
  return {Shown::Kind::Digits, x, y, 0, 0, std::move(digits), family};
}
Shown Picture(int x, int y, const char* file, std::string words) {
  return {Shown::Kind::Picture, x, y, 0, 0, std::move(words), file};
}

// The words of the control the keys are on, said with its name.
Shown OfControl(std::string name, Shown words) {
  words.control = std::move(name);
  return words;
}

// The line a reader hears for it: the words, with one space between them (after the name of the
// control they are the words of).
std::string LineOf(const Shown& s) {
  std::string words = s.text;
  if (s.kind == Shown::Kind::Digits) {
    words.clear();
    for (char d : s.text) words += std::string(words.empty() ? "" : " ") + d;
  }
  if (!s.control.empty()) words = s.control + ": " + words;
  std::istringstream in(words);
  std::string line, word;
  while (in >> word) line += (line.empty() ? "" : " ") + word;
  return line;
}

// Whether the screenshot shows it where it is said to lie: the text drawn on its own onto black
// with the folder's font library, or the row's pictures on their black boxes, pixel for pixel.
std::string Difference(const GameFolder& g, const Image& shot, const Shown& s) {
  ScreenModel model;
  Box area{};
  if (s.kind == Shown::Kind::Text) {
    fontb::ResetFontToolbox();
    platform::SetGraphicsMode();
    platform::SetGameFolder(g.dir.Path().string());
    graphics::PFNTS(s.x, s.y, s.font, s.colour, s.text);
    std::copy(platform::display::state.pixels.begin(), platform::display::state.pixels.end(),
              model.pixels.begin());
    platform::SetGameFolder(".");
    fontb::ResetFontToolbox();
    area = {320, 200, -1, -1};
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        if (model.At(x, y) == 0) continue;
        area = {std::min(area.x1, x), std::min(area.y1, y), std::max(area.x2, x),
                std::max(area.y2, y)};
      }
    }
    if (area.x2 < 0) return "the text draws nothing";
  } else if (s.kind == Shown::Kind::Picture) {
    model.PutOnBox(g.PictureFile(s.family), s.x, s.y);
    area = {s.x, s.y, s.x + 20, s.y + 16};
  } else {
    for (std::size_t i = 0; i < s.text.size(); ++i) {
      const std::string file = std::string(s.family) + s.text[i] + ".but";
      model.PutOnBox(g.PictureFile(file), s.x + 21 * static_cast<int>(i), s.y);
    }
    area = {s.x, s.y, s.x + 21 * static_cast<int>(s.text.size()) - 1, s.y + 16};
  }
  return FirstDifference(shot, model, PaletteOf(g.State()), area);
}

struct Step {
  std::string script;  // ends on the poll after which the screenshot is taken
  std::vector<Shown> shown;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines --describe writes for the script, run on a fresh game folder set up by setUp.
std::vector<std::string> Described(const std::string& script,
                                   const std::function<void(const GameFolder&)>& setUp,
                                   GameFolder& g) {
  setUp(g);
  TempFolder scratch;
  const std::string out = scratch / "said.txt";
  const std::string scriptFile = scratch / "script.txt";
  std::ofstream(scriptFile) << script;
  const std::string command = "cd '" + g.shots.Path().string() + "' && exec '" +
                              KORVELL_HEADLESS_PATH + "' --dir '" + g.dir.Path().string() +
                              "' --script '" + scriptFile + "' --clock 1000 --describe > '" + out +
                              "'";
  const RunResult r = RunCommand({"/bin/sh", "-c", command});
  EXPECT_EQ(r.exitStatus, 0) << r.standardError;
  return Lines(ReadFileText(out));
}

TEST(Describe, EachStepSaysTheWordsItsScreenshotShowsOnceInTheOrderDrawn) {
  // The first play's draw is known: card 1 holds its first two digits, card 2 all six but the
  // fourth; cards 3 and 4 are off and hold none.
  unsigned generator = platform::random::kInitialState;
  const auto draw = PredictDraw(generator, 1000, true);
  std::string drawn, card1, card2, miss;
  for (int i = 1; i <= 6; ++i) {
    drawn += static_cast<char>('0' + draw[i]);
    card1 += static_cast<char>('0' + (i <= 2 ? draw[i] : (draw[i] + 1) % 10));
    card2 += static_cast<char>('0' + (i != 4 ? draw[i] : (draw[i] + 1) % 10));
    miss += static_cast<char>('0' + (draw[i] + 1) % 10);
  }
  auto digitsOf = [](const std::string& s) {
    std::array<int, 6> d{};
    for (int i = 0; i < 6; ++i) d[i] = s[i] - '0';
    return d;
  };
  auto setUp = [&](const GameFolder& g) {
    WriteCards(g.State(), {digitsOf(card1), digitsOf(card2), digitsOf(miss), digitsOf(miss)},
               {-1, -1, 0, 0});
  };

  std::vector<Shown> balls;
  for (int i = 1; i <= 6; ++i)
    balls.push_back(Digits(21 * i + 6, 10, drawn.substr(i - 1, 1), "ball"));
  auto play = balls;
  play.insert(play.begin(), Text(265, 31, 0, 71, "$  499.5"));  // charged: two cards at .25
  // At the bet of .25 card 1 wins Match First 2 and Match Any 2, card 2 Match First 3 and Match
  // Any 5.
  play.push_back(Text(45, 107, 2, 4, "Won $ 4.25"));
  play.push_back(Text(195, 107, 2, 4, "Won $ 90.75"));
  play.push_back(Text(265, 31, 0, 71, "$  594.5"));

  const Step steps[] = {
      {"pass\n",
       {Digits(19, 56, card1), Digits(169, 56, card2), Digits(19, 141, miss),
        Digits(169, 141, miss), Text(265, 31, 0, 71, "$  500"), Picture(19, 90, "CARDON.BUT", "ON"),
        Picture(169, 90, "CARDON.BUT", "ON"), Picture(19, 175, "CARDOFF.BUT", "OFF"),
        Picture(169, 176, "CARDOFF.BUT", "OFF")}},
      {kClickPlay + std::string("pass\n"), play},
      {"click left 20 10\npass\n", {Text(24, 30, 5, 71, "BET Per Card is $  .5")}},
      {"pass 3\n", {}},  // nothing changes: nothing is said
      {"click left 58 183\npass\n", {Picture(19, 175, "CARDON.BUT", "ON")}},  // card 3 on
      {"key s\npass\n", {Text(24, 30, 5, 71, "Sound is OFF !")}},
      {"click right 620 10\npass\n",
       {Text(24, 30, 5, 71, "Bankroll Reset !"), Text(265, 31, 0, 71, "$  500")}},
      // The keys from the third lamp, where the mouse left the pointer, to card 1's third up
      // arrow (its digit no match of the draw), then to the next one.
      {"key tab\nkey tab\nkey tab\npass\n",
       {OfControl("Card 1, digit 3, up", Digits(61, 56, card1.substr(2, 1)))}},
      {"key tab\npass\n", {OfControl("Card 1, digit 4, up", Digits(82, 56, card1.substr(3, 1)))}},
  };

  std::string script;
  std::size_t said = 0;
  for (std::size_t k = 0; k < std::size(steps); ++k) {
    SCOPED_TRACE("step " + std::to_string(k + 1));
    script += steps[k].script + "screenshot step.png\n";
    GameFolder g;
    const std::vector<std::string> lines = Described(script, setUp, g);
    std::vector<std::string> expected;
    const Image shot = g.Screenshot("step.png");
    for (const Shown& s : steps[k].shown) {
      expected.push_back(LineOf(s));
      // The last of a step's texts at one place is the one on its screenshot.
      const bool replaced = std::any_of(&s + 1, steps[k].shown.data() + steps[k].shown.size(),
                                        [&](const Shown& o) { return o.x == s.x && o.y == s.y; });
      if (!replaced) {
        EXPECT_EQ(Difference(g, shot, s), "") << LineOf(s);
      }
    }
    ASSERT_GE(lines.size(), said);
    EXPECT_EQ(
        std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(said), lines.end()),
        expected);
    said = lines.size();
  }
}

}  // namespace
