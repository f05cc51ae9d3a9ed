// StartUp and the main screen's own drawing operations.
#include <cstdint>
#include <limits>
#include <string>

#include "game/game_state.h"
#include "game/korvell.h"
#include "game/load_and_save.h"
#include "graphics/pfnts.h"
#include "graphics/pictures.h"
#include "platform/display.h"
#include "platform/input.h"
#include "state/digit_pictures.h"
#include "state/record_failures.h"
#include "state/state_file.h"
#include "state/stored_palette.h"

namespace korvell {

using graphics::PFNTS;
using graphics::WP;

namespace {

constexpr int kMessageX = 24, kMessageY = 30, kMessageFont = 5, kTextColour = 71;
constexpr int kBankrollX = 265, kBankrollY = 31, kBankrollFont = 0;

// The on/off button of each card; card 4's sits one line lower than card 3's.
constexpr int kOnOffX[5] = {0, 19, 169, 19, 169};
constexpr int kOnOffY[5] = {0, 90, 90, 175, 176};

void DrawBankroll(int colour) {
  PFNTS(kBankrollX, kBankrollY, kBankrollFont, colour, "$ " + platform::MoneyText(game.Bankroll));
}

// Refuses the stored values that no play or drawing can pass: a jackpot that the first play's
// cent overflows (nothing in the game sets it back), a card digit that names no digit picture
// (not a number, an infinity).
void RefuseValuesThatCanOnlyFail() {
  // Every play adds a cent to the jackpot, and only a total win as large as the jackpot sets it
  // back to 1000.00: near the top of the range no win reaches it without overflowing itself.
  if (game.Jackpot > Money{std::numeric_limits<int64_t>::max()} - platform::Cents(1)) {
    state::RefuseRecord(state::record::Jackpot, platform::kOverflow, "Overflow at every play");
  }
  // A digit's picture is named by the last character of its text: every finite value ends in a
  // digit, not a number and the infinities in a letter.
  for (int n = 1; n <= 24; ++n) {
    const float digit = game.CardDigit[n];
    const char c = state::DigitCharacter(digit);
    if (c >= '0' && c <= '9') continue;
    const std::string text = platform::NumberText(digit);
    state::RefuseRecord(state::record::CardDigit(n), platform::kFileNotFound,
                        text.substr(text.find_first_not_of(' ')) + " names no digit picture (" +
                            state::CardDigitPictureName(digit) + ")");
  }
}

}  // namespace

void DrawOnOffButton(int card, bool on) {
  WP(kOnOffX[card], kOnOffY[card], on ? "CARDON.BUT" : "CARDOFF.BUT", on ? "ON" : "OFF");
}

void ClearMessageArea() {
  platform::DrawLine(24, 1, 260, 30, 0, platform::LineKind::FilledBox);
}

void ShowMessage(std::string_view text) {
  ClearMessageArea();
  PFNTS(kMessageX, kMessageY, kMessageFont, kTextColour, text);
}

void ShowBankroll() {
  DrawBankroll(kTextColour);
}
void EraseBankroll() {
  DrawBankroll(0);
}

void DrawCardDigit(int card, int position) {
  const int n = DigitIndex(card, position);
  const float digit = game.CardDigit[n];
  try {
    WP(DigitX(card, position), DigitY(card), state::CardDigitPictureName(digit),
       state::DigitWords(digit));
  } catch (const platform::PlatformError& e) {
    // A digit outside 0–9 comes from the file (the arrows step a stored value as it is, a quick
    // pick draws 0–9): the failure names its record as well as its picture.
    const bool gameDigit =
        digit >= 0 && digit <= 9 && digit == static_cast<float>(static_cast<int>(digit));
    if (!gameDigit) state::FailFromRecord(state::record::CardDigit(n), e);
    throw;
  }
}

void DrawCardDigits() {
  for (int i = 1; i <= 6; ++i) {
    for (int k = 1; k <= 4; ++k) DrawCardDigit(k, i);
  }
}

void StartUp() {
  platform::ClearScreen();
  platform::SetGraphicsMode();
  state::LoadPalette();
  graphics::PLCARD();
  WP(0, 0, "upup.but");
  WP(0, 16, "downup.but");
  LoadState();
  RefuseValuesThatCanOnlyFail();
  DrawCardDigits();
  ShowBankroll();
  for (int k = 1; k <= 4; ++k) DrawOnOffButton(k, game.CardOn[k] != kOff);
  game.SoundOn = -1;
  game.AutoPlay = 0;
  // The pointer service is not reset; the vertical range reaches past the visible lines.
  platform::PointerRange(0, 0, 640, 480);
  platform::PointerShow();
  MainLoop();
}

}  // namespace korvell
