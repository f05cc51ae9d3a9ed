/*
 * Draws in memory on a grid of palette attributes and encodes the result as a picture file. The
 * shapes and Blit all set pixels through Plot, so its clipping holds for them too and callers may
 * draw partly outside the canvas. PictureFileBytes turns the finished canvas into bytes, which
 * WritePictureFile stores.
 */
#include "asset_makers/picture_canvas.h"

#include <algorithm>
#include <stdexcept>

#include "asset_makers/file_writer.h"

namespace asset_makers {

Canvas MakeCanvas(int width, int height) {
  return Canvas{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width * height), 0)};
}

void Plot(Canvas& canvas, int x, int y, int attribute) {
  // Both axes need the test: x equal to width would otherwise land on the first pixel of the next
  // row.
  if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
  canvas.pixels[static_cast<std::size_t>(y * canvas.width + x)] = static_cast<uint8_t>(attribute);
}

// Outside the canvas the answer is 0, the same as for a black pixel, so callers cannot tell the
// two apart.
int PixelOf(const Canvas& canvas, int x, int y) {
  if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return 0;
  return canvas.pixels[static_cast<std::size_t>(y * canvas.width + x)];
}

// Corners given in reverse order draw nothing.
void FillBox(Canvas& canvas, int x1, int y1, int x2, int y2, int attribute) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) Plot(canvas, x, y, attribute);
  }
}

void BoxOutline(Canvas& canvas, int x1, int y1, int x2, int y2, int attribute) {
  FillBox(canvas, x1, y1, x2, y1, attribute);
  FillBox(canvas, x1, y2, x2, y2, attribute);
  FillBox(canvas, x1, y1, x1, y2, attribute);
  FillBox(canvas, x2, y1, x2, y2, attribute);
}

void Bevel(Canvas& canvas, int x1, int y1, int x2, int y2, bool pressed, int highlight, int shadow,
           int face) {
  const int lit = pressed ? shadow : highlight;
  const int dark = pressed ? highlight : shadow;
  // Three overlapping fills, whose order matters. For the box (1, 2)–(19, 15), dark survives in
  // column 19 and row 15, lit in column 1 and row 2, and the face fills (2, 3)–(18, 14). The
  // top-right and bottom-left corners stay dark.
  FillBox(canvas, x1, y1, x2, y2, dark);
  FillBox(canvas, x1, y1, x2 - 1, y2 - 1, lit);
  FillBox(canvas, x1 + 1, y1 + 1, x2 - 1, y2 - 1, face);
}

// Centre and radius are doubled to stay in integers. With cx2 = cy2 = r2 = 14, pixel (13, 7) gives
// 13² + 1² = 170 ≤ 196 and is inside; (14, 7) gives 226 and is outside.
bool InDisc(int x, int y, int cx2, int cy2, int r2) {
  const int dx = 2 * x + 1 - cx2, dy = 2 * y + 1 - cy2;
  return dx * dx + dy * dy <= r2 * r2;
}

void FillDisc(Canvas& canvas, int cx2, int cy2, int r2, int attribute) {
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      if (InDisc(x, y, cx2, cy2, r2)) Plot(canvas, x, y, attribute);
    }
  }
}

void Blit(Canvas& target, const Canvas& source, int x, int y) {
  for (int row = 0; row < source.height; ++row) {
    for (int column = 0; column < source.width; ++column) {
      Plot(target, x + column, y + row, PixelOf(source, column, row));
    }
  }
}

namespace {
// Low byte first: 0xA000 is stored as 00 A0.
void PutWord(std::vector<uint8_t>& bytes, unsigned value) {
  bytes.push_back(static_cast<uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}
}  // namespace

std::vector<uint8_t> PictureFileBytes(const Canvas& canvas) {
  // Counts the width and height words and the pixels, but not the seven bytes before them: a 292 ×
  // 169 picture gives 4 + 49348 = 49352. The length, the width in bits and the height must each
  // fit a 16-bit word, which limits the width to 8191 pixels.
  const std::size_t imageLength = 4 + canvas.pixels.size();
  if (canvas.width * 8 > 0xFFFF || canvas.height > 0xFFFF || imageLength > 0xFFFF) {
    throw std::runtime_error("a picture too large for its file");
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(7 + imageLength);
  bytes.push_back(0xFD);
  PutWord(bytes, 0xA000);  // load segment and offset: the reader ignores them
  PutWord(bytes, 0);
  PutWord(bytes, static_cast<unsigned>(imageLength));
  PutWord(bytes, static_cast<unsigned>(canvas.width * 8));
  PutWord(bytes, static_cast<unsigned>(canvas.height));
  bytes.insert(bytes.end(), canvas.pixels.begin(), canvas.pixels.end());
  return bytes;
}

void WritePictureFile(const std::string& dir, const std::string& name, const Canvas& canvas) {
  // Encoding comes first, so a picture that is too large throws before any file is written.
  const std::vector<uint8_t> bytes = PictureFileBytes(canvas);
  WriteWholeFile(dir + "/" + name, bytes);
}

}  // namespace asset_makers
