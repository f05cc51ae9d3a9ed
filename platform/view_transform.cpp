#include "platform/view_transform.h"

#include <algorithm>

#include "platform/display.h"

namespace platform {

namespace {

constexpr int kUnitsAcross = 2 * kScreenWidth;  // the pointer counts half pixels across
constexpr int kUnitsDown = kScreenHeight;

// Rounds a / b down for any signs (b > 0).
int FloorDiv(long long a, long long b) {
  const long long q = a / b;
  return static_cast<int>(q * b > a ? q - 1 : q);
}

// Rounds a / b up for any signs (b > 0).
int CeilDiv(long long a, long long b) {
  return -FloorDiv(-a, b);
}

// The units of output pixel p along one axis: the sample at the pixel's centre,
// floor((p − start + ½) × units / length).
int UnitsAt(int p, int start, int length, int units) {
  return FloorDiv((2LL * (p - start) + 1) * units, 2LL * length);
}

// The smallest p whose units are at least u: (2(p − start) + 1) × units ≥ 2 u × length.
int PixelOfUnits(int u, int start, int length, int units) {
  return start + CeilDiv(2LL * u * length - units, 2LL * units);
}

}  // namespace

Size PictureShape(PixelShape shape) {
  return shape == PixelShape::Tall ? Size{kScreenWidth, kScreenHeight * 6 / 5}
                                   : Size{kScreenWidth, kScreenHeight};
}

int LargestWholeMultiple(Size room, PixelShape shape) {
  const Size s = PictureShape(shape);
  return std::max(0, std::min(room.width / s.width, room.height / s.height));
}

Rect PictureRect(Size area, PixelShape shape) {
  const Size s = PictureShape(shape);
  if (area.width <= 0 || area.height <= 0) return Rect{};
  Rect r;
  if (1LL * area.width * s.height <= 1LL * area.height * s.width) {
    r.width = area.width;
    r.height = static_cast<int>((2LL * area.width * s.height + s.width) / (2LL * s.width));
  } else {
    r.height = area.height;
    r.width = static_cast<int>((2LL * area.height * s.width + s.height) / (2LL * s.height));
  }
  r.width = std::clamp(r.width, 1, area.width);
  r.height = std::clamp(r.height, 1, area.height);
  r.x = (area.width - r.width) / 2;
  r.y = (area.height - r.height) / 2;
  return r;
}

Rect PictureRect(Size area, PixelShape shape, Scaling scaling) {
  const Size s = PictureShape(shape);
  const int k = LargestWholeMultiple(area, shape);
  if (scaling == Scaling::Fill || k < 1) return PictureRect(area, shape);
  const Size picture{s.width * k, s.height * k};
  return Rect{(area.width - picture.width) / 2, (area.height - picture.height) / 2, picture.width,
              picture.height};
}

Size StartingWindowSize(Size room, PixelShape shape) {
  const Size s = PictureShape(shape);
  const int k = std::max(1, LargestWholeMultiple(room, shape));
  return Size{s.width * k, s.height * k};
}

Point PointerUnitsAt(const Rect& picture, int px, int py) {
  if (picture.width <= 0 || picture.height <= 0) return Point{};
  return Point{UnitsAt(px, picture.x, picture.width, kUnitsAcross),
               UnitsAt(py, picture.y, picture.height, kUnitsDown)};
}

Point PixelOfPointerUnits(const Rect& picture, int ux, int uy) {
  if (picture.width <= 0 || picture.height <= 0) return Point{picture.x, picture.y};
  return Point{PixelOfUnits(ux, picture.x, picture.width, kUnitsAcross),
               PixelOfUnits(uy, picture.y, picture.height, kUnitsDown)};
}

}  // namespace platform
