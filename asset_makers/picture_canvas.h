// A picture being drawn by the asset tool: one palette attribute a pixel, and its file form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace asset_makers {

struct Canvas {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // row by row from the top; 0 is black
};

Canvas MakeCanvas(int width, int height);

// Drawing is clipped to the canvas; boxes take inclusive corners.
void Plot(Canvas& canvas, int x, int y, int attribute);
int PixelOf(const Canvas& canvas, int x, int y);
void FillBox(Canvas& canvas, int x1, int y1, int x2, int y2, int attribute);
void BoxOutline(Canvas& canvas, int x1, int y1, int x2, int y2, int attribute);
// A raised (or, pressed, sunken) panel: a one-pixel bevel of highlight and shadow round a face.
void Bevel(Canvas& canvas, int x1, int y1, int x2, int y2, bool pressed, int highlight, int shadow,
           int face);

// Circles are measured in half pixels so that a centre may fall between pixels: pixel (x, y)
// belongs to the disc when (2x + 1 − cx2)² + (2y + 1 − cy2)² ≤ r2².
bool InDisc(int x, int y, int cx2, int cy2, int r2);
void FillDisc(Canvas& canvas, int cx2, int cy2, int r2, int attribute);

// Copies every pixel of the source, black ones included, with its top-left corner at (x, y).
void Blit(Canvas& target, const Canvas& source, int x, int y);

// The picture file: marker 0xFD, load segment and offset, image length, then the image (width in
// bits, height, pixels).
std::vector<uint8_t> PictureFileBytes(const Canvas& canvas);
// Writes the picture file dir/name; throws std::runtime_error when it cannot.
void WritePictureFile(const std::string& dir, const std::string& name, const Canvas& canvas);

}  // namespace asset_makers
