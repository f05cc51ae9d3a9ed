#include "platform/web/page_layout.h"

#include <algorithm>
#include <cmath>

namespace platform::web {

int WholeMultiple(CssSize area, double devicePixelRatio, PixelShape shape) {
  const Size one = PictureShape(shape);
  const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
  const double across = std::floor(area.width * ratio / one.width);
  const double down = std::floor(area.height * ratio / one.height);
  return static_cast<int>(std::clamp(std::min(across, down), 1.0, 64.0));
}

CssSize CanvasSize(int multiple, double devicePixelRatio, PixelShape shape) {
  const Size one = PictureShape(shape);
  const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
  return CssSize{multiple * one.width / ratio, multiple * one.height / ratio};
}

Point PointerUnitsOnCanvas(double x, double y, int multiple, double devicePixelRatio,
                           PixelShape shape) {
  const Size one = PictureShape(shape);
  const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
  const Rect picture{0, 0, multiple * one.width, multiple * one.height};
  return PointerUnitsAt(picture, static_cast<int>(std::floor(x * ratio)),
                        static_cast<int>(std::floor(y * ratio)));
}

}  // namespace platform::web
