#include "tests/support/keys_sessions.h"

#include <algorithm>

namespace testing_support {

namespace {

// The key n times at one poll.
std::string Keys(const std::string& word, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "key " + word + "\n";
  return text;
}

std::string Tabs(int n) {
  return Keys("tab", n);
}
std::string BackTabs(int n) {
  return Keys("shift-tab", n);
}
constexpr const char* kEnter = "key enter\npass\n";
constexpr const char* kRightButton = "key shift-f10\npass\n";

std::string Shot(const char* name) {
  return std::string("screenshot ") + name + "\n";
}

}  // namespace

// The main screen's controls go: bet up (0), bet down, the red, yellow and green lamps (2–4), then
// each card's up arrows, down arrows, on/off and quick pick (card 1 from 5, card 2 from 19, card 3
// from 33, card 4 from 47). The colour changer's: HELP (0), the 40 bars, the three large swatches
// (41–43), each row's minus, slider and plus (red from 44, green from 47, blue from 50), Save
// Color (53) and EXIT (54). With no control holding the keys, they go on from the one under the
// pointer.
std::string KeysSession() {
  std::string s;
  s += Tabs(1) + kEnter;                              // bet up (the pointer starts on no control)
  s += Tabs(7) + kEnter;                              // card 1, digit 3, up
  s += Tabs(38) + kEnter;                             // card 3 on
  s += "wait 1.37\n" + BackTabs(27) + kEnter;         // card 1's quick pick
  s += "wait 2.05\n" + BackTabs(14) + kEnter;         // the green lamp: a play
  s += "pass 2\n" + Shot(kSessionShots[0]);           //
  s += BackTabs(1) + kEnter + "pass\n";               // the yellow lamp: the payoffs
  s += Shot(kSessionShots[1]) + "key esc\npass 2\n";  // and back; the pointer is on that lamp
  s += BackTabs(1) + kRightButton;                    // the red lamp: the colour changer
  s += BackTabs(11) + kEnter;                         // from EXIT, under the pointer, to the swatch
  s += Tabs(5) + "pass\n" + kEnter;                   // the green slider, held on its knob
  s += Keys("right", 10) + "pass\n";                  // ten columns right
  s += kEnter + Shot(kSessionShots[2]);               // let go
  s += Tabs(5) + kEnter + Shot(kSessionShots[3]);     // Save Color
  s += Tabs(1) + kEnter + "pass\n";                   // EXIT; the pointer is on the red lamp
  s += Tabs(2) + kRightButton + Shot(kSessionShots[4]);  // the green lamp: the bankroll reset
  s += Tabs(19) + kEnter + Shot(kSessionShots[5]);       // card 2, digit 5, up
  s += BackTabs(21) + kEnter;                            // the red lamp: save and leave
  return s;
}

std::string MouseSession(int storedGreen) {
  // Where the keys hold the slider: on the knob's column, which gives the level back.
  const int x = std::clamp(2 * (79 + storedGreen), 160, 326);
  std::string s;
  s += "click left 20 8\npass\n";               // bet up
  s += "click left 140 47\npass\n";             // card 1, digit 3, up
  s += "click left 58 183\npass\n";             // card 3 on
  s += "wait 1.37\nclick left 268 98\npass\n";  // card 1's quick pick
  s += "wait 2.05\nclick left 620 10\npass\n";  // a play
  s += "pass 2\n" + Shot(kSessionShots[0]);
  s += "click left 583 8\npass\npass\n" + Shot(kSessionShots[1]) + "key esc\npass 2\n";
  s += "click right 548 10\npass\n";
  s += "click left 560 50\npass\n";  // the messages' swatch
  s += "down left " + std::to_string(x) + " 110\npass\n";
  s += "move " + std::to_string(x + 20) + " 110\npass\n";
  s += "up left\npass\n" + Shot(kSessionShots[2]);
  s += "click left 500 130\npass\n" + Shot(kSessionShots[3]);  // Save Color
  s += "click left 550 15\npass\npass\n";                      // EXIT
  s += "click right 620 10\npass\n" + Shot(kSessionShots[4]);  // the bankroll reset
  s += "click left 525 47\npass\n" + Shot(kSessionShots[5]);   // card 2, digit 5, up
  s += "click left 548 10\npass\n";
  return s;
}

}  // namespace testing_support
