#include "platform/desktop/pointer_arrow.h"

#include <array>
#include <string_view>

namespace platform::desktop {

namespace {
// 'X' outline, '#' fill, '.' transparent.
constexpr std::array<std::string_view, kArrowHeight> kArrow = {
    "X.......",  //
    "XX......",  //
    "X#X.....",  //
    "X##X....",  //
    "X###X...",  //
    "X####X..",  //
    "X#####X.",  //
    "X###XXXX",  //
    "X#X#X...",  //
    "XX.X#X..",  //
    "X...X#X.",  //
    ".....XX.",  //
};
}  // namespace

std::vector<uint32_t> ArrowPixels() {
  std::vector<uint32_t> pixels;
  pixels.reserve(kArrowWidth * kArrowHeight);
  for (std::string_view row : kArrow) {
    for (char c : row) {
      pixels.push_back(c == 'X' ? 0xFF000000u : c == '#' ? 0xFFFFFFFFu : 0x00000000u);
    }
  }
  return pixels;
}

}  // namespace platform::desktop
