// The words the screen shows, said as they change: what replaces and what covers words, when
// they settle, and what stays quiet.
#include "platform/screen_words.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"

namespace {

using platform::ScreenBox;

// Each line is copied into a string, since a string_view owns no text of its own.
struct Heard : platform::WordsListener {
  std::vector<std::string> lines;
  void Said(std::string_view line) override { lines.emplace_back(line); }
};

// The said lines are compared whole and in order, so a missing, extra or repeated line fails the
// case.
struct Case {
  const char* name;
  std::function<void()> draw;
  std::vector<std::string> said;
};

// The area encloses the message box on all four sides, so covering it removes the whole text.
constexpr ScreenBox kMessage{24, 17, 120, 29}, kMessageArea{24, 1, 260, 30};

// Box corners run left, top, right, bottom: Picture(19, 56) is {19, 56, 39, 72}.
ScreenBox Picture(int x, int y) {
  return {x, y, x + 20, y + 16};
}

TEST(ScreenWords, SaysEachChangeOnceAsItSettles) {
  using namespace platform;
  const Case cases[] = {
      {"a text, then the same text drawn again after a poll",
       [] {
         WordsShown(kMessage, "Sound is OFF !");
         SayChangedWords();
         // Cover and redraw both fall between two polls, so the second poll finds the same text
         // and adds no line.
         WordsCovered(kMessageArea);
         WordsShown(kMessage, "Sound is OFF !");
         SayChangedWords();
       },
       {"Sound is OFF !"}},
      {"a text gone at one poll and back at the next is said again",
       [] {
         WordsShown(kMessage, "Sound is OFF !");
         SayChangedWords();
         WordsCovered(kMessageArea);
         // This poll sees the text gone, which makes the same words new when they return.
         SayChangedWords();
         WordsShown(kMessage, "Sound is OFF !");
         SayChangedWords();
       },
       {"Sound is OFF !", "Sound is OFF !"}},
      {"an erased text redrawn as it was between polls is quiet; a changed one is said",
       [] {
         // The two spaces drawn here are heard as one.
         WordsShown({265, 24, 300, 30}, "$  500");
         SayChangedWords();
         WordsCovered({265, 24, 300, 30});
         WordsShown({265, 24, 300, 30}, "$  500");
         SayChangedWords();
         WordsCovered({265, 24, 300, 30});
         WordsShown({265, 24, 304, 30}, "$  499.5");
         SayChangedWords();
       },
       {"$ 500", "$ 499.5"}},
      {"a rolling picture is said where it comes to rest, each in turn",
       [] {
         for (int ball = 1; ball <= 2; ++ball) {
           // Steps of 7 from 244 end exactly at 27 for the first ball and 48 for the second. The
           // resting boxes are one pixel apart, yet two lines are expected because they settle in
           // turn.
           for (int x = 244; x >= 21 * ball + 6; x -= 7) {
             WordsShown(Picture(x, 10), std::to_string(ball + 6));
             WordsAnimationStep();
           }
         }
         SayChangedWords();
       },
       {"7", "8"}},
      {"touching pictures drawn together are one line, a far one another",
       [] {
         // The boxes span 19-39, 40-60 and 61-81, with gaps of one pixel, while the 9 starts 88
         // pixels further on.
         for (int i = 1; i <= 3; ++i) WordsShown(Picture(21 * i - 2, 56), std::to_string(i));
         WordsShown(Picture(169, 56), "9");
         SayChangedWords();
       },
       {"1 2 3", "9"}},
      {"a box over a part of a text leaves it; over all of it, it is gone",
       [] {
         WordsShown(kMessage, "Turn Card On; To PLAY!");
         // This box, {48, 10, 68, 26}, overlaps only a part of the message.
         WordsCovered(Picture(48, 10));
         SayChangedWords();
         WordsCovered(kMessageArea);
         WordsShown(kMessage, "Turn Card On; To PLAY!");
         SayChangedWords();
       },
       {"Turn Card On; To PLAY!"}},
      {"copies of a text stacked a line apart read once",
       [] {
         for (int j = 0; j <= 8; ++j) WordsShown({100, 20 - j, 200, 32 - j}, "PAYOFFS");
         SayChangedWords();
       },
       {"PAYOFFS"}},
      {"a cleared screen keeps nothing; what is drawn anew is said",
       [] {
         WordsShown(Picture(19, 56), "4");
         SayChangedWords();
         AllWordsCovered();
         WordsShown(Picture(19, 56), "5");
         SayChangedWords();
         SayChangedWords();
       },
       {"4", "5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The words are kept outside the cases, so what one case left drawn could silence or add lines
    // in the next.
    ResetScreenWords();
    Heard heard;
    ListenToWords(&heard);
    c.draw();
    // The listener is a local of this loop pass and must be taken off before it is destroyed.
    StopListeningToWords(&heard);
    EXPECT_EQ(heard.lines, c.said);
  }
}

// The control the keys are on is said as they move to it, with its words: those on it, or the
// nearest just above or below it within its width (pointer units are half pixels).
TEST(ScreenWords, SaysTheControlTheKeysMoveToWithItsWords) {
  using namespace platform;
  ResetScreenWords();
  Heard heard;
  ListenToWords(&heard);
  WordsShown(Picture(61, 56), "7");         // a card digit
  WordsShown(Picture(82, 56), "4");         // the next one
  WordsShown({265, 18, 300, 30}, "$ 500");  // wider than the lamp above it
  WordsShown(Picture(19, 90), "ON");
  WordsShown({100, 140, 130, 150}, "Save Color");
  SayChangedWords();
  // The poll above says the drawn words themselves; dropping those lines leaves only what the
  // controls give.
  heard.lines.clear();
  // Control boxes run left, right, top, bottom, and only the horizontal values are doubled. The
  // first, 122-162, is pixels 61-81, so it takes the 7 just below it and not the 4 at 82. The lamp
  // is pixels 267-281, narrower than the "$ 500" at 265-300, and gets its name alone.
  SetControls({{"Card 1, digit 3, up", {122, 162, 40, 54}},
               {"Card 1, digit 3, down", {122, 162, 74, 88}},
               {"Card 1, on or off", {38, 78, 90, 106}},
               {"Red lamp", {534, 562, 1, 17}},
               {"Save Color", {200, 260, 140, 150}},
               {"Far", {122, 162, 120, 130}}});
  // The numbers index the controls above; the repeated 1 adds no line, and neither does -1, which
  // is no control.
  for (int i : {0, 1, 1, 2, 3, 4, 5, -1}) {
    controls::state.withKeys = i;
    SayChangedWords();
  }
  StopListeningToWords(&heard);
  SetControls({});
  EXPECT_EQ(heard.lines,
            (std::vector<std::string>{"Card 1, digit 3, up: 7", "Card 1, digit 3, down: 7",
                                      "Card 1, on or off: ON", "Red lamp", "Save Color", "Far"}));
}

}  // namespace
