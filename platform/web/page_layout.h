// Where the 320 × 200 screen sits on the page: the largest whole multiple of the picture's shape
// (in the display's own pixels, so that every screen pixel is a sharp block) that fits the area.
#pragma once

#include "platform/view_transform.h"

namespace platform::web {

struct CssSize {
  double width = 0, height = 0;
};

// The whole multiple (at least 1) of the shape that fits an area of CSS pixels on a display of
// the device-pixel ratio.
int WholeMultiple(CssSize area, double devicePixelRatio, PixelShape shape);

// The canvas's size in CSS pixels at that multiple.
CssSize CanvasSize(int multiple, double devicePixelRatio, PixelShape shape);

// The pointer units under a point of the canvas given in CSS pixels from its top-left corner.
Point PointerUnitsOnCanvas(double x, double y, int multiple, double devicePixelRatio,
                           PixelShape shape);

}  // namespace platform::web
