#include "platform/web/page_layout.h"

#include <algorithm>
#include <cmath>

namespace platform::web {

namespace {

// A ratio of zero, below zero or NaN counts as 1, so the divisions by it stay finite.
double RatioOf(double devicePixelRatio) {
  return devicePixelRatio > 0 ? devicePixelRatio : 1;
}

// The area in whole device pixels (a room larger than any display is kept to one).
Size RoomOf(CssSize area, double devicePixelRatio) {
  const double ratio = RatioOf(devicePixelRatio);
  const auto pixels = [ratio](double css) {
    return static_cast<int>(std::floor(std::clamp(css * ratio, 0.0, 1e9)));
  };
  return Size{pixels(area.width), pixels(area.height)};
}

}  // namespace

int WholeMultiple(CssSize area, double devicePixelRatio, PixelShape shape) {
  return std::clamp(LargestWholeMultiple(RoomOf(area, devicePixelRatio), shape), 1, 64);
}

Size PictureSize(CssSize area, double devicePixelRatio, PixelShape shape) {
  const Size one = PictureShape(shape);
  const int multiple = WholeMultiple(area, devicePixelRatio, shape);
  const Size whole{multiple * one.width, multiple * one.height};
  const Size room = RoomOf(area, devicePixelRatio);
  const Rect filled = PictureRect(room, shape);
  // Sharp blocks are worth a narrow bar; a third of the room left empty is not.
  if (filled.width * 7 > whole.width * 8) return Size{filled.width, filled.height};
  return whole;
}

CssSize CanvasSize(Size picture, double devicePixelRatio) {
  const double ratio = RatioOf(devicePixelRatio);
  return CssSize{picture.width / ratio, picture.height / ratio};
}

Point PointerUnitsOnCanvas(double x, double y, Size picture, double devicePixelRatio) {
  const double ratio = RatioOf(devicePixelRatio);
  // Floor, not truncation: a point just left of the canvas is pixel -1, not pixel 0.
  return PointerUnitsAt(Rect{0, 0, picture.width, picture.height},
                        static_cast<int>(std::floor(x * ratio)),
                        static_cast<int>(std::floor(y * ratio)));
}

}  // namespace platform::web
