/*
 * Tells which part of the pointer arrow covers a cell, by looking it up in a picture made of
 * characters, one string a row.
 */
#include "platform/desktop/pointer_arrow.h"

#include <array>
#include <string_view>

namespace platform::desktop {

namespace {
// 'X' outline, '#' fill, '.' clear.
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

ArrowCell ArrowAt(int column, int row) {
  // Tested before the table is indexed, so a caller may ask about cells outside the arrow.
  if (column < 0 || row < 0 || column >= kArrowWidth || row >= kArrowHeight) {
    return ArrowCell::Clear;
  }
  // The row comes first: column 1, row 2 is '#', a Fill.
  const char c = kArrow[row][column];
  return c == 'X' ? ArrowCell::Outline : c == '#' ? ArrowCell::Fill : ArrowCell::Clear;
}

}  // namespace platform::desktop
