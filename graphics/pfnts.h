// PFNTS: the one call that puts text on the screen in a bitmap font of the game's font library.
#pragma once

#include <string_view>

namespace graphics {

// Draws text from x (left edge of the first glyph), standing on line y (the glyph cells cover
// lines y − h to y − 1 for a font h rows high), in font number font (0 or less is font 1; numbers
// past the count wrap around) and palette attribute |colour|. The font library is the first
// "*.fon" file of the game folder; with none, or none with a usable font, "Illegal function call".
void PFNTS(int x, int y, int font, int colour, std::string_view text);

}  // namespace graphics
