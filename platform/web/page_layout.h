// Where the 320 × 200 screen sits on the page, in the display's own pixels: the largest whole
// multiple of the picture's shape that fits the area, so that every screen pixel is a sharp block;
// or, where that multiple leaves much of the room empty (a phone), the largest picture of the
// shape that fits, nearest-neighbour, its screen pixels at most one device pixel uneven.
#pragma once

#include "platform/view_transform.h"

namespace platform::web {

struct CssSize {
  double width = 0, height = 0;
};

// The whole multiple (at least 1) of the shape that fits an area of CSS pixels on a display of
// the device-pixel ratio.
int WholeMultiple(CssSize area, double devicePixelRatio, PixelShape shape);

// The picture's size in device pixels for the area: the whole multiple's, unless that is less than
// 7/8 of the largest picture of the shape that fits, which it then is.
Size PictureSize(CssSize area, double devicePixelRatio, PixelShape shape);

// The canvas's size in CSS pixels for a picture of that many device pixels.
CssSize CanvasSize(Size picture, double devicePixelRatio);

// The pointer units under a point of the canvas given in CSS pixels from its top-left corner.
Point PointerUnitsOnCanvas(double x, double y, Size picture, double devicePixelRatio);

}  // namespace platform::web
