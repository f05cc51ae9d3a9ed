// PlaySequence: charge the bets, draw six digits with the rolling ball, pay the wins.
#include <string>

#include "game/game_state.h"
#include "game/korvell.h"
#include "graphics/pfnts.h"
#include "graphics/pictures.h"
#include "platform/backend.h"
#include "platform/clock_random.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "state/digit_pictures.h"
#include "state/record_failures.h"
#include "state/state_file.h"

namespace korvell {

using platform::Money;

namespace {

struct Box {
  int x1, y1, x2, y2;
};
// Entry 0 is a filler, here and in the tables below, so that cards and draws can index from 1.
constexpr Box kWonBox[5] = {
    {}, {42, 90, 124, 106}, {192, 90, 274, 106}, {42, 175, 124, 191}, {192, 175, 274, 191}};
constexpr int kWonX[5] = {0, 45, 195, 45, 195};
constexpr int kWonY[5] = {0, 107, 107, 192, 192};
constexpr int kWonFont = 2, kWonColour = 4;

constexpr const char* kDrawNote[7] = {"", "O2 c", "O2 d", "O2 e", "O2 f", "O2 g", "O2 c"};

constexpr int kBallY = 10;

// The amount and its record go in and come back as a pair. Setting only one of them would leave
// BankrollRecord describing a different amount.
void ChangeBankroll(state::MoneyFrom (*operation)(state::MoneyFrom, state::MoneyFrom),
                    state::MoneyFrom change) {
  const state::MoneyFrom result =
      operation(state::MoneyFrom{game.Bankroll, game.BankrollRecord}, change);
  game.Bankroll = result.value;
  game.BankrollRecord = result.record;
}

}  // namespace

void PlaySequence() {
  platform::PointerHide();
  ClearMessageArea();
  if (game.CardOn[1] == 0 && game.CardOn[2] == 0 && game.CardOn[3] == 0 && game.CardOn[4] == 0) {
    ShowMessage("Turn Card On; To PLAY!");
    platform::PointerShow();
  }

  // Erasing redraws the current amount in colour 0, so it must happen before the bankroll changes;
  // afterwards it would trace the new figure and leave the old one on the screen.
  EraseBankroll();
  game.CardsInPlay = Money{};
  for (int k = 1; k <= 4; ++k) {
    if (game.CardOn[k] == kOn) game.CardsInPlay += Money::FromWhole(1);
  }
  // The count is held as Money so that it can multiply the bet: 0.25 with three cards on costs
  // 0.75.
  const Money cost = state::FromRecord(state::record::BetPerCard,
                                       [] { return game.BetPerCard * game.CardsInPlay; });
  ChangeBankroll(state::Difference, state::MoneyFrom{cost, state::record::BetPerCard});
  ShowBankroll();
  game.CardsInPlay = Money{};

  for (int k = 1; k <= 4; ++k) {
    const Box& b = kWonBox[k];
    platform::DrawLine(b.x1, b.y1, b.x2, b.y2, 0, platform::LineKind::FilledBox);
  }
  // Draws the plain digits again over the matched pictures left by the previous play.
  DrawCardDigits();
  for (int k = 1; k <= 4; ++k) game.CardWin[k] = 0;

  for (int i = 1; i <= 6; ++i) {
    platform::Reseed(platform::Clock());
    // The range is stretched to -1 up to 10 and then clamped: 0.05 gives -0.45 and so 0, 0.5 gives
    // 4.5 and so 4, 0.95 gives 9.45 and so 9. Zero takes the lowest 2/11 of the range, every other
    // digit 1/11.
    float r = platform::RandomUniform() * 11 - 1;
    if (r < 0) r = 0;
    if (r > 9) r = 9;
    game.PickValue = r;
    game.DrawnDigit[i] = static_cast<float>(static_cast<int>(r));  // the whole part
    if (game.SoundOn == -1) platform::PlayMusic(kDrawNote[i]);
    const std::string ball = state::BallPictureName(game.DrawnDigit[i]);
    const std::string words = state::DigitWords(game.DrawnDigit[i]);
    // The ball rolls left from x 244 in steps of 7. The first stops at x 27, the second at 48 and
    // the sixth at 132, each 21 to the right of the one before.
    for (int s = 1; s <= 240 - 21 * i; s += 7) {
      graphics::WP(245 - s, kBallY, ball, words);
      platform::AnimationFrame(platform::AnimationStep::BallStep);
    }
    for (int k = 1; k <= 4; ++k) {
      // A digit matches only in its own position. Cards that are off are marked too, but the
      // winnings text below is limited to cards that are on.
      if (game.CardDigit[DigitIndex(k, i)] == game.DrawnDigit[i]) {
        graphics::WP(DigitX(k, i), DigitY(k), state::MatchedDigitPictureName(game.DrawnDigit[i]),
                     words);
      }
    }
  }

  EvaluateWins();

  for (int k = 1; k <= 4; ++k) {
    if (game.CardOn[k] == kOn && game.CardWin[k] > 0) {
      graphics::PFNTS(kWonX[k], kWonY[k], kWonFont, kWonColour,
                      "Won $" + platform::NumberText(game.CardWin[k]));
    }
  }

  EraseBankroll();
  // Only the jackpot makes a win of a size that can overflow.
  const Money win =
      state::FromRecord(state::record::Jackpot, [] { return Money::FromSingle(game.TotalWin); });
  // TotalWin is a single-precision figure, turned into Money before it is added. The old amount
  // has been erased by now, so ShowBankroll can draw the new one on a clear place.
  ChangeBankroll(state::Sum, state::MoneyFrom{win, state::record::Jackpot});
  ShowBankroll();

  SettleJackpot();
  platform::PointerShow();
}

}  // namespace korvell
