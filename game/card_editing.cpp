// The card controls: digit arrows, the on/off button and quick pick, 14 regions a card.
#include <string>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "game/korvell.h"
#include "graphics/pictures.h"
#include "platform/clock_random.h"
#include "platform/input.h"
#include "platform/sound.h"

namespace korvell {

namespace {

// Picture places, indexed by card number from 1, so element 0 is filler. Cards 1 and 2 share the
// upper row, 3 and 4 the lower. The pointer spans further down use a horizontal scale twice as
// fine: the quick pick picture at x 124 answers to MouseX from 248.
constexpr int kUpArrowY[5] = {0, 39, 39, 124, 124};
constexpr int kDownArrowY[5] = {0, 73, 73, 158, 158};
constexpr int kQuickPickX[5] = {0, 124, 274, 124, 274};
constexpr int kQuickPickY[5] = {0, 90, 90, 175, 175};

struct Span {
  int min, max;
};

// MouseY of the rows, by card.
constexpr Span kUpRow[5] = {{}, {39, 55}, {39, 55}, {124, 141}, {124, 141}};
constexpr Span kDownRow[5] = {{}, {73, 89}, {73, 89}, {158, 175}, {158, 175}};
constexpr Span kButtonRow[5] = {{}, {90, 106}, {90, 106}, {176, 191}, {176, 191}};

// MouseX of the arrow columns, for cards 1 and 3 and for cards 2 and 4.
constexpr Span kLeftCardColumns[7] = {{},         {38, 76},   {77, 120}, {121, 162},
                                      {163, 203}, {204, 246}, {247, 288}};
constexpr Span kRightCardColumns[7] = {{},         {338, 378}, {379, 420}, {421, 462},
                                       {463, 504}, {505, 546}, {547, 588}};
// Card 2 and 4's down arrow of position 4 starts further right than its up arrow.
constexpr int kRightCardDownArrow4Min = 473;

constexpr Span kLeftOnOff{38, 78}, kRightOnOff{338, 376};
constexpr Span kLeftQuickPick{248, 288}, kRightQuickPick{548, 586};

// Tests the position already stored in game.MouseX and game.MouseY; it does not read the pointer
// itself.
bool In(Span x, Span y) {
  return platform::PointerRegion{x.min, x.max, y.min, y.max}.Contains(game.MouseX, game.MouseY);
}

bool LeftCard(int card) {
  return card == 1 || card == 3;
}

void PlayIfSoundOn(const char* music) {
  if (game.SoundOn == -1) platform::PlayMusic(music);
}

// Draws the pressed arrow, the new digit and the released arrow.
void StepDigit(int card, int position, int step, int arrowY, const char* pressed,
               const char* released) {
  platform::PointerHide();
  // A reference into the game state: the new digit has to be stored before DrawCardDigit, which is
  // given only the card and position.
  float& digit = game.CardDigit[DigitIndex(card, position)];
  // Each direction wraps only at its own end: a stored value outside 0–9 is stepped as it is.
  digit += static_cast<float>(step);
  // Stepping up, 9 becomes 10 and wraps to 0; stepping down, 0 becomes −1 and wraps to 9. A stored
  // 12 goes down to 11, but up to 13 and so to 0.
  if (step > 0 && digit > 9) digit = 0;
  if (step < 0 && digit < 0) digit = 9;
  PlayIfSoundOn("o2 e");
  const int x = DigitX(card, position);
  graphics::WP(x, arrowY, pressed);
  DrawCardDigit(card, position);
  graphics::WP(x, arrowY, released);
  platform::PointerShow();
}

}  // namespace

// A card whose flag is not exactly kOn ignores the arrow; the return comes before StepDigit hides
// the pointer, so hide and show stay paired.
void DigitUp(int card, int position) {
  if (game.CardOn[card] != kOn) return;
  StepDigit(card, position, +1, kUpArrowY[card], "updown.but", "upup.but");
}

void DigitDown(int card, int position) {
  if (game.CardOn[card] != kOn) return;
  StepDigit(card, position, -1, kDownArrowY[card], "DOWNdown.but",
            position == 5 ? "DOWNUP.but" : "DOWNup.but");
}

// Flips the card's flag and leaves its digits alone. Any flag value other than kOn counts as off,
// so it is switched on.
void ToggleCard(int card) {
  platform::PointerHide();
  if (game.CardOn[card] == kOn) {
    PlayIfSoundOn("O2 GFEDBA");
    DrawOnOffButton(card, false);
    game.CardOn[card] = kOff;
  } else {
    PlayIfSoundOn("O2 AB");
    DrawOnOffButton(card, true);
    game.CardOn[card] = kOn;
  }
  platform::PointerShow();
}

void QuickPick(int card) {
  if (game.CardOn[card] != kOn) return;
  platform::PointerHide();
  graphics::WP(kQuickPickX[card], kQuickPickY[card], "qpoff.but");
  for (int i = 1; i <= 6; ++i) {
    platform::Reseed(platform::Clock());
    // Scales the random number, then clamps to 0–9 before the fraction is cut off: 0.5 gives 4.5
    // and digit 4, 0.05 gives −0.45 and digit 0, 0.95 gives 9.45 and digit 9.
    game.PickValue = platform::RandomUniform() * 11 - 1;
    if (game.PickValue < 0) game.PickValue = 0;
    if (game.PickValue > 9) game.PickValue = 9;
    float& digit = game.CardDigit[DigitIndex(card, i)];
    digit = static_cast<float>(static_cast<int>(game.PickValue));  // the whole part
    PlayIfSoundOn("O1 g");
    DrawCardDigit(card, i);
  }
  graphics::WP(kQuickPickX[card], kQuickPickY[card], "qpon.but");
  platform::PointerShow();
}

// Appends the 14 named regions of each card to the caller's list. They are built from the same
// spans as the tests in CardControls, so a change to a region there must be made here too.
void AddCardControls(std::vector<platform::Control>& controls) {
  auto add = [&](std::string name, Span x, Span y) {
    controls.push_back(platform::Control{std::move(name), {x.min, x.max, y.min, y.max}});
  };
  for (int k = 1; k <= 4; ++k) {
    const std::string card = "Card " + std::to_string(k);
    const Span* columns = LeftCard(k) ? kLeftCardColumns : kRightCardColumns;
    for (int i = 1; i <= 6; ++i) {
      add(card + ", digit " + std::to_string(i) + ", up", columns[i], kUpRow[k]);
    }
    for (int i = 1; i <= 6; ++i) {
      Span column = columns[i];
      if (!LeftCard(k) && i == 4) column.min = kRightCardDownArrow4Min;
      add(card + ", digit " + std::to_string(i) + ", down", column, kDownRow[k]);
    }
    add(card + ", on or off", LeftCard(k) ? kLeftOnOff : kRightOnOff, kButtonRow[k]);
    add(card + ", quick pick", LeftCard(k) ? kLeftQuickPick : kRightQuickPick, kButtonRow[k]);
  }
}

// Runs the action under the stored pointer position; whether a button was pressed is not checked
// here. The regions do not overlap, so at most one action runs per call although the loops never
// stop early.
void CardControls() {
  for (int k = 1; k <= 4; ++k) {
    const Span* columns = LeftCard(k) ? kLeftCardColumns : kRightCardColumns;
    for (int i = 1; i <= 6; ++i) {
      if (In(columns[i], kUpRow[k])) DigitUp(k, i);
    }
    for (int i = 1; i <= 6; ++i) {
      // A copy, so the narrower start does not alter the shared column table. On cards 2 and 4,
      // MouseX 463–472 thus works the up arrow of position 4 but not the down arrow.
      Span column = columns[i];
      if (!LeftCard(k) && i == 4) column.min = kRightCardDownArrow4Min;
      if (In(column, kDownRow[k])) DigitDown(k, i);
    }
    if (In(LeftCard(k) ? kLeftOnOff : kRightOnOff, kButtonRow[k])) ToggleCard(k);
    if (In(LeftCard(k) ? kLeftQuickPick : kRightQuickPick, kButtonRow[k])) QuickPick(k);
  }
}

}  // namespace korvell
