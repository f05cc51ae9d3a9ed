// KORVELL: the lottery game's operations. They take no parameters and work on the game state.
#pragma once

#include <string_view>
#include <vector>

#include "platform/controls.h"

namespace korvell {

// Start-up and the main screen.
[[noreturn]] void StartUp();
void DrawCardDigits();
// Card k's digit at position i, as CardDigit holds it.
void DrawCardDigit(int card, int position);
void ShowMessage(std::string_view text);
void ShowBankroll();
void EraseBankroll();
// Fills MessageArea (24, 1)–(260, 30) with colour 0.
void ClearMessageArea();
// "CARDON.BUT" or "CARDOFF.BUT" at the card's on/off place.
void DrawOnOffButton(int card, bool on);

// The input loop.
[[noreturn]] void MainLoop();
void WinFlash();

// Bet and bankroll.
void BetUp();
void BetDown();
void ResetBankroll();

// Card editing.
void DigitUp(int card, int position);
void DigitDown(int card, int position);
void ToggleCard(int card);
void QuickPick(int card);
// Runs the card control under (MouseX, MouseY), if any.
void CardControls();
// The 56 card controls, named for the keys, in the order CardControls tests them.
void AddCardControls(std::vector<platform::Control>& controls);

// Play, wins and the jackpot.
void PlaySequence();
void EvaluateWins();
void SettleJackpot();

// The payoff table, jackpot and help screen.
void ShowPayoffScreen();

// Keys and sound.
void KeyCommands();
void ToggleSound();

// Hands the game's names (program file, window and dialog titles) to the platform. A main calls
// it before it opens a window; RunKorvell calls it too.
void HandIdentityToPlatform();

// The game program: runs from a fresh start through every restart until it ends, and returns
// its exit status (0, or 1 after a failure whose message went to reportFailure).
int RunKorvell(void (*reportFailure)(const char* message));

}  // namespace korvell
