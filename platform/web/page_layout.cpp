/*
 * Sizes the picture in device pixels and converts between those and the page's CSS pixels.
 * PictureSize chooses between the whole multiple and the filled rectangle; CanvasSize and
 * PointerUnitsOnCanvas must be given that size with the same ratio, or clicks and picture
 * disagree.
 */
#include "platform/web/page_layout.h"

#include <algorithm>
#include <cmath>

namespace platform::web {

namespace {

// A ratio of zero, below zero or NaN counts as 1, so the divisions by it stay finite.
double RatioOf(double devicePixelRatio) {
  return devicePixelRatio > 0 ? devicePixelRatio : 1;
}

}  // namespace

int WholeMultiple(CssSize area, double devicePixelRatio, PixelShape shape) {
  const Size one = PictureShape(shape);
  const double ratio = RatioOf(devicePixelRatio);
  const double across = std::floor(area.width * ratio / one.width);
  const double down = std::floor(area.height * ratio / one.height);
  // Clamped while still a double, so that a huge area cannot overflow the int.
  return static_cast<int>(std::clamp(std::min(across, down), 1.0, 64.0));
}

Size PictureSize(CssSize area, double devicePixelRatio, PixelShape shape) {
  const Size one = PictureShape(shape);
  const double ratio = RatioOf(devicePixelRatio);
  const int multiple = WholeMultiple(area, devicePixelRatio, shape);
  const Size whole{multiple * one.width, multiple * one.height};
  const Size room{static_cast<int>(std::floor(std::max(area.width, 0.0) * ratio)),
                  static_cast<int>(std::floor(std::max(area.height, 0.0) * ratio))};
  // A room of 1170 × 1800 with tall pixels has the multiple 3, 960 wide, against 1170 filled: 8190
  // > 7680, so it is filled. A room of no size gives width 0, and the whole multiple stands.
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
