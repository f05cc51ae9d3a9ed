// HVNCLR13: the colour changer, a screen of its own for mixing the 43 editable palette colours.
#pragma once

namespace hvnclr13 {

// Entered from the game's main loop with the pointer hidden and the screen cleared. Never
// returns: its EXIT starts the game afresh.
[[noreturn]] void ColourChanger();

// Every piece of the colour changer's state back to a fresh start.
void ResetColourChangerState();

}  // namespace hvnclr13
