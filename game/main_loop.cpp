// MainLoop: the win-frame animation, one pointer poll, the right- and left-click regions, the
// keyboard and automatic play, pass after pass.
#include <utility>
#include <vector>

#include "colour/colour_changer.h"
#include "game/game_state.h"
#include "game/korvell.h"
#include "game/load_and_save.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/program.h"

namespace korvell {

namespace {

using Region = platform::PointerRegion;

bool PointerIn(const Region& r) {
  return r.Contains(game.MouseX, game.MouseY);
}

// The bounds run x first, then y: 4 to 40 across and 1 to 16 down. The down button starts at y 17,
// directly below.
constexpr Region kBetUp{4, 40, 1, 16};
constexpr Region kBetDown{4, 40, 17, 33};
constexpr Region kFirstLamp{534, 562, 1, 17};
constexpr Region kMiddleLamp{568, 598, 1, 17};
constexpr Region kThirdLamp{606, 634, 1, 17};

// Ring r of card k's win frame.
struct Ring {
  int x1, y1, x2, y2;
};
Ring WinFrameRing(int card, int r) {
  // Cards 1 and 3 form the left column, 1 and 2 the upper row. For card 4, ring 1 is (161,
  // 116)–(302, 199), and each further ring lies one pixel inside the last.
  const int left = card == 1 || card == 3 ? 10 : 160;
  const int top = card <= 2 ? 30 : 115;
  return Ring{left + r, top + r, left + 143 - r, top + 85 - r};
}

// The main screen's controls for the keys: the top row from the left, then the cards.
void HandOverControls() {
  std::vector<platform::Control> controls = {
      {"Bet up", kBetUp},
      {"Bet down", kBetDown},
      {"Red lamp: save and leave; right button: colour changer", kFirstLamp},
      {"Yellow lamp: save, payoffs and help; right button: sound on or off", kMiddleLamp},
      {"Green lamp: play; right button: reset the bankroll", kThirdLamp},
  };
  AddCardControls(controls);
  platform::SetControls(std::move(controls));
}

void HideAndSaveAll() {
  platform::PointerHide();
  SaveMoneyFlagsAndDigits();
}

[[noreturn]] void SaveAndEnd() {
  HideAndSaveAll();
  platform::EndProgram();
}

[[noreturn]] void SaveAndShowPayoffs() {
  HideAndSaveAll();
  ShowPayoffScreen();
  platform::SetCloseAction(nullptr);  // the state was saved before
  platform::SetControls({});          // only Esc leaves it
  while (platform::ReadKey() != "\x1b") {
  }
  // Restarts the game from its start, which loads again the state saved on the way in.
  platform::RunProgram("KORVELL.exe");
}

[[noreturn]] void EnterColourChanger() {
  platform::PointerHide();
  platform::ClearScreen();
  platform::SetCloseAction(nullptr);  // leaving the colour changer saves nothing
  hvnclr13::ColourChanger();
}

}  // namespace

// Steps run from 1 to 10. At step 3, rings 1–3 take colours 41–43 and rings 4–8 take 64–68; at
// step 8 all eight are lit, and steps 9 and 10 put them all back to 61–68.
void WinFlash() {
  static constexpr int kCardOrder[4] = {2, 1, 3, 4};
  do {
    game.WinFlashStep += 1;
    for (int k : kCardOrder) {
      // The negated test also skips a win that is not a number.
      if (game.CardOn[k] != kOn || !(game.CardWin[k] >= 0.25f)) continue;
      for (int r = 1; r <= 8; ++r) {
        const bool lit = r <= game.WinFlashStep && game.WinFlashStep < 9;
        const Ring ring = WinFrameRing(k, r);
        platform::DrawLine(ring.x1, ring.y1, ring.x2, ring.y2, lit ? 40 + r : 60 + r,
                           platform::LineKind::Box);
      }
    }
    // The frame is shown even when no card has won, so each call takes ten frames and paces every
    // pass of MainLoop.
    platform::AnimationFrame(platform::AnimationStep::WinFrame);
  } while (!(game.WinFlashStep > 9));
  game.WinFlashStep = 0;
}

void MainLoop() {
  platform::SetCloseAction(SaveMoneyAndFlags);  // closing the window saves as Esc does
  HandOverControls();
  for (;;) {
    WinFlash();

    // The position is stored once per pass, so the lamp, bet and card tests below all judge the
    // same point.
    const platform::PointerPoint at = platform::PointerPosition();
    game.MouseX = at.x;
    game.MouseY = at.y;
    const platform::PressCounts presses = platform::PointerPresses();
    game.LeftPresses = presses.left;
    game.RightPresses = presses.right;

    if (game.RightPresses != 0) {
      // This call does not return, so a left press counted in the same pass is dropped.
      if (PointerIn(kFirstLamp)) EnterColourChanger();
      if (PointerIn(kMiddleLamp)) ToggleSound();
      if (PointerIn(kThirdLamp)) ResetBankroll();
    }

    if (game.LeftPresses != 0) {
      // Any left press clears the message, even one outside every region. It has to come before
      // the handlers, or it would wipe out what they show.
      ClearMessageArea();
      if (PointerIn(kBetUp)) BetUp();
      if (PointerIn(kBetDown)) BetDown();
      if (PointerIn(kFirstLamp)) SaveAndEnd();
      if (PointerIn(kMiddleLamp)) SaveAndShowPayoffs();
      if (PointerIn(kThirdLamp)) PlaySequence();
      CardControls();
    }

    KeyCommands();

    // Automatic play starts one play per pass, so clicks and keys are still handled between two
    // plays.
    if (game.AutoPlay == kOn) PlaySequence();
  }
}

}  // namespace korvell
