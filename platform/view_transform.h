// Where the 320 × 200 picture lies in a window, and which pointer units a window pixel stands for.
//
// The picture is drawn by nearest-neighbour sampling at each output pixel's centre; the pointer
// mapping is exactly the inverse of that, so the arrow tip and the pixel a click lands on agree.
// Every function works in one space of pixels (window or renderer output), whichever it is given.
#pragma once

namespace platform {

// Tall: each screen line 1.2 times as tall as a pixel is wide, the 4:3 displays this mode was
// made for. Square: square pixels, an 8:5 picture.
enum class PixelShape { Tall, Square };

struct Size {
  int width = 0, height = 0;
  friend bool operator==(Size, Size) = default;
};

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(Rect, Rect) = default;
};

struct Point {
  int x = 0, y = 0;
  friend bool operator==(Point, Point) = default;
};

// The picture's shape at one pixel per screen column: 320 × 240 or 320 × 200.
Size PictureShape(PixelShape shape);

// How the picture is scaled into its area. Sharp: the largest whole multiple of the picture's
// shape that fits, so that every screen pixel is the same whole number of pixels wide (and, with
// square pixels, tall); an area smaller than the picture at 1:1 is filled. Fill: the largest
// rectangle of the shape that fits, its pixels up to one pixel uneven.
enum class Scaling { Sharp, Fill };

// The largest whole multiple of the picture's shape that fits the room; 0 when not even one does.
int LargestWholeMultiple(Size room, PixelShape shape);

// The picture's place in the area, centred; the rest of the area is black bars. Without a
// scaling, the area is filled.
Rect PictureRect(Size area, PixelShape shape);
Rect PictureRect(Size area, PixelShape shape, Scaling scaling);

// The window size the game opens with: the largest whole multiple of the picture's shape that fits
// the room on the desktop (never smaller than one).
Size StartingWindowSize(Size room, PixelShape shape);

// The pointer units under pixel (px, py): x 0–639 across the picture (two a screen pixel), y 0–199
// down it. Pixels outside the picture give units outside those ranges, for the pointer range to
// clamp. A picture of no size gives (0, 0).
Point PointerUnitsAt(const Rect& picture, int px, int py);

// The first pixel, in each direction, whose pointer units are at least (ux, uy): where a pointer
// at those units is drawn.
Point PixelOfPointerUnits(const Rect& picture, int ux, int uy);

}  // namespace platform
