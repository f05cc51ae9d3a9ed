// The colour changer's mixing state and the load, mix and save of the one colour being mixed.
#pragma once

#include "platform/money.h"

namespace hvnclr13 {

using platform::Money;

struct MixingState {
  Money SelectedAttribute;  // the palette attribute being mixed, one of EditableAttributes
  Money ColourSelected;     // 0 while browsing, −1 while an attribute is selected
  Money MixRed, MixGreen, MixBlue;
  Money MixColour;  // red + 256 × green + 65536 × blue
};

extern MixingState mixing;

// Reads the four records of SelectedAttribute's group into MixColour, MixRed, MixGreen and
// MixBlue as they are stored: the palette is not touched and nothing is clamped.
void LoadColourEntry();

// Clamps the three components to 0–63, composes MixColour and puts it into the palette entry of
// SelectedAttribute, so that every pixel in that attribute shows the mix at once.
void ApplyMix();

// Writes MixColour, MixRed, MixGreen and MixBlue to the four records of SelectedAttribute's group,
// and no other record.
void SaveColourEntry();

// The state file's record that holds a component (MixRed, MixGreen or MixBlue) of
// SelectedAttribute, for failures that its stored value causes.
int ComponentRecord(Money MixingState::*component);

}  // namespace hvnclr13
