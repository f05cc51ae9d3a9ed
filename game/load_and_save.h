// The game's load and save sequences over the state file: which records go together in one
// opening of the file, and in what order.
#pragma once

namespace korvell {

// The money and the card flags in one opening, then the 24 digits with one opening each.
void LoadState();
// The money and the card flags in one opening: what Esc, closing the window and hiding it save.
void SaveMoneyAndFlags();
// The 24 card digits, one opening each.
void SaveCardDigits();
// The save of a lamp exit: SaveMoneyAndFlags, then SaveCardDigits, landing in the file as one.
void SaveMoneyFlagsAndDigits();
// Esc: the pointer hidden, the money and the flags saved, the end.
[[noreturn]] void SaveMoneyAndFlagsAndEnd();

}  // namespace korvell
