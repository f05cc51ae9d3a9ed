// ShowPayoffScreen: the jackpot, the bet, the payoff table of the bet, help and the title.
#include <array>

#include "game/game_state.h"
#include "game/korvell.h"
#include "graphics/pfnts.h"
#include "platform/display.h"
#include "state/state_file.h"

namespace korvell {

using platform::Cents;
using platform::Dollars;
using platform::PrintAt;

namespace {

// The column is stored with each text because the amounts have different lengths and are
// right-aligned by their starting column.
struct Cell {
  const char* text;
  int column;
};

// Rows 6–19 of the amount column, one column of cells per bet level.
constexpr int kFirstAmountRow = 6;
using AmountColumn = std::array<Cell, 14>;
// A cell's index plus 6 is its text row, so the order must follow the labels in ShowPayoffScreen.
// Index 2 is row 8, beside the 6 of "Match First"; index 10 is row 16, beside the 5 of "Match
// Any". The dashes at indexes 8 and 9 fill the rows of the second heading.
constexpr AmountColumn kAmounts25 = {{{"BET", 10},
                                      {"$.25", 10},
                                      {"$5,000.00", 6},
                                      {"$250.00", 8},
                                      {"$50.00", 9},
                                      {"$12.50", 9},
                                      {"$3.00", 10},
                                      {"$ .25", 10},
                                      {"---", 10},
                                      {"---", 10},
                                      {"$75.00", 9},
                                      {"$10.00", 9},
                                      {"$2.50", 10},
                                      {"$1.00", 10}}};
// The payoffs are twice those of kAmounts25, so a change to one table needs the same change in the
// others. They end in column 15 instead of 14, to make room for the longer "$10,000.00".
constexpr AmountColumn kAmounts50 = {{{"BET", 10},
                                      {"$.50", 10},
                                      {"$10,000.00", 6},
                                      {"$500.00", 9},
                                      {"$100.00", 9},
                                      {"$25.00", 10},
                                      {"$6.00", 11},
                                      {"$ .50", 11},
                                      {"---", 10},
                                      {"---", 10},
                                      {"$150.00", 9},
                                      {"$20.00", 10},
                                      {"$5.00", 11},
                                      {"$2.00", 11}}};
// Three times the payoffs of kAmounts25: its $12.50 becomes $37.50 here.
constexpr AmountColumn kAmounts75 = {{{"BET", 10},
                                      {".75", 10},
                                      {"$15,000.00", 6},
                                      {"$750.00", 9},
                                      {"$150.00", 9},
                                      {"$37.50", 10},
                                      {"$9.00", 11},
                                      {"$ .75", 11},
                                      {"---", 10},
                                      {"---", 10},
                                      {"$225.00", 9},
                                      {"$30.00", 10},
                                      {"$7.50", 11},
                                      {"$3.00", 11}}};
// Four times the payoffs of kAmounts25, except in row 9, where the word JACKPOT stands in place of
// an amount.
constexpr AmountColumn kAmounts100 = {{{"BET", 10},
                                       {"$1.00", 8},
                                       {"$20,000.00", 6},
                                       {"JACKPOT", 8},
                                       {"$200.00", 9},
                                       {"$50.00", 10},
                                       {"$12.00", 10},
                                       {"$1.00", 11},
                                       {"---", 10},
                                       {"---", 10},
                                       {"$300.00", 9},
                                       {"$40.00", 10},
                                       {"$10.00", 10},
                                       {"$4.00", 11}}};

constexpr int kLabelAttribute = 14, kAmountAttribute = 7;

// Walks the column from row 6 to row 19; each cell brings its own starting column, so no text is
// measured or padded here.
void DrawAmounts(const AmountColumn& column) {
  for (std::size_t i = 0; i < column.size(); ++i) {
    PrintAt(kFirstAmountRow + static_cast<int>(i), column[i].column, kAmountAttribute,
            column[i].text);
  }
}

// Nine copies, each one line higher and one colour number higher: a stacked, raised title.
void StackedTitle(int x, int y, const char* text) {
  // The copies go from y up to y - 8 in colours 21 to 29. The highest copy is drawn last and so
  // lies on top, which gives the raised look; counting down would bury it under the others.
  for (int j = 0; j <= 8; ++j) graphics::PFNTS(x, y - j, 4, 21 + j, text);
}

}  // namespace

// Only draws; waiting for a key and leaving the screen are up to the caller. The text rows of
// PrintAt and the pixel positions of PFNTS share one screen, so moving either kind of text means
// checking it against the other.
void ShowPayoffScreen() {
  platform::ClearScreen();
  state::OpenStateForReading();
  // The jackpot comes from the state file while the bet below comes from memory, so the two agree
  // with the running game only if the state was saved just before.
  const platform::Money jackpot = state::ReadMoneyRecord(state::record::Jackpot);
  state::CloseState();

  graphics::PFNTS(30, 20, 4, 2, "JACKPOT TOTAL  $" + platform::MoneyText(jackpot));
  graphics::PFNTS(60, 40, 4, 12, "Your BET Per Card is  $" + platform::MoneyText(game.BetPerCard));

  PrintAt(6, 1, kLabelAttribute, "Match");
  PrintAt(7, 1, kLabelAttribute, "First");
  // The count runs down as the row goes up: 6 lands on row 8 and 1 on row 13, level with indexes 2
  // to 7 of the amount column.
  for (int n = 6; n >= 1; --n) PrintAt(14 - n, 5, kLabelAttribute, std::to_string(n));
  PrintAt(14, 1, kLabelAttribute, "Match");
  PrintAt(15, 1, kLabelAttribute, " Any");
  // Here 5 lands on row 16 and 2 on row 19, level with indexes 10 to 13, the last four amounts.
  for (int n = 5; n >= 2; --n) PrintAt(21 - n, 5, kLabelAttribute, std::to_string(n));

  // Money is a whole count, so these comparisons are exact. At most one table is drawn; a bet that
  // equals none of the four amounts leaves the amount column empty.
  if (game.BetPerCard == Cents(25)) DrawAmounts(kAmounts25);
  if (game.BetPerCard == Cents(50)) DrawAmounts(kAmounts50);
  if (game.BetPerCard == Cents(75)) DrawAmounts(kAmounts75);
  if (game.BetPerCard == Dollars(1)) DrawAmounts(kAmounts100);

  graphics::PFNTS(50, 165, 0, 9, "Sound Effects..ON or Off..Right Mouse Yellow Lite");
  graphics::PFNTS(70, 180, 0, 14, "HELP...If you got this far esc to EXIT!!!");

  StackedTitle(162, 80, "The Korvell Lottery");
  StackedTitle(185, 130, "PAYOFFS");
}

}  // namespace korvell
