// The 43 colours the state file keeps, applied to the display's palette: the game does it at
// every start, the colour changer when its screen opens.
#pragma once

namespace state {

// Applies the 43 stored colour values to the palette.
void LoadPalette();

}  // namespace state
