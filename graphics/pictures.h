// Picture files (".but", ".scr") and the helpers that put them on the screen.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace graphics {

// Reads the picture file's image into the buffer (which the caller zero-fills). "File not
// found", or "Bad file mode" for a wrong marker, a file that ends before its image does, an image
// longer than a whole screen's pixels, or an image whose pixels do not fit the buffer; image
// bytes past the buffer are dropped otherwise. Only the bytes the header counts are read.
void LoadPictureFile(std::string_view fileName, std::span<uint8_t> buffer);

// Puts the image in the buffer with its top-left pixel at (x, y), each byte exclusive-or the
// screen pixel. "Illegal function call" when the bottom-right pixel lies off the screen; the
// failure names the picture's file, if given.
void PutPicture(int x, int y, std::span<const uint8_t> buffer, std::string_view fileName = {});

// The picture on a 21 × 17 black backing box with its top-left pixel at (x, y). A picture that
// reads as words (a digit) says them to whoever listens to the screen's words.
void WP(int x, int y, std::string_view fileName, std::string_view words = {});

// The two large pictures of the main screen: "plcard1.scr" at (11, 31), "stoplite.scr" at (265, 1).
void PLCARD();

// A bevelled push button of filled boxes: state 0 raised, −1 pressed (inner panel only), any
// other nothing.
void BUPDN13(int state, int x1, int y1, int x2, int y2, int outline, int shadow, int highlight,
             int face);

}  // namespace graphics
