// WP, PLCARD and BUPDN13: pictures on black backing boxes, the main screen's two large pictures,
// and bevelled buttons made of filled boxes.
#include <vector>

#include "graphics/pictures.h"
#include "platform/display.h"
#include "platform/screen_words.h"

namespace graphics {

using platform::DrawLine;
using platform::LineKind;

namespace {
// The capacities include the image's 4-byte header, so 2700 bytes hold at most 2696 pixels.
constexpr std::size_t kSmallPictureCapacity = 2700;
constexpr std::size_t kCardPictureCapacity = 52000;
constexpr std::size_t kStoplightPictureCapacity = 4900;

// Nothing is cleared first: the picture is exclusive-or'ed with what the screen shows, so a second
// call at the same place undoes the first.
void LoadAndPut(int x, int y, std::string_view fileName, std::size_t capacity) {
  std::vector<uint8_t> buffer(capacity, 0);
  LoadPictureFile(fileName, buffer);
  PutPicture(x, y, buffer, fileName);
}
}  // namespace

void WP(int x, int y, std::string_view fileName, std::string_view words) {
  std::vector<uint8_t> buffer(kSmallPictureCapacity, 0);
  LoadPictureFile(fileName, buffer);
  // Drawn after the load, so a failed load leaves the screen alone, and before the put, because
  // exclusive-or with 0 gives the picture's own attributes.
  DrawLine(x, y, x + 20, y + 16, 0, LineKind::FilledBox);
  PutPicture(x, y, buffer, fileName);
  platform::WordsShown({x, y, x + 20, y + 16}, words);
}

void PLCARD() {
  LoadAndPut(11, 31, "plcard1.scr", kCardPictureCapacity);
  LoadAndPut(265, 1, "stoplite.scr", kStoplightPictureCapacity);
}

void BUPDN13(int state, int x1, int y1, int x2, int y2, int outline, int shadow, int highlight,
             int face) {
  auto box = [](int a, int b, int c, int d, int attribute) {
    DrawLine(a, b, c, d, attribute, LineKind::FilledBox);
  };
  if (state == 0) {
    box(x1 - 2, y1 - 1, x2 + 1, y2 + 1, outline);
    box(x1, y1, x2, y2, shadow);
    box(x1 + 1, y1 + 1, x2 - 1, y2 - 1, face);
    box(x1 + 2, y1 + 2, x2 - 2, y2 - 2, outline);
    // These three boxes overlap to leave one-pixel edges: shadow at column x2 - 3 and row y2 - 3,
    // highlight at column x1 + 4 and row y1 + 4.
    box(x1 + 4, y1 + 4, x2 - 3, y2 - 3, shadow);
    box(x1 + 4, y1 + 4, x2 - 4, y2 - 4, highlight);
    box(x1 + 5, y1 + 5, x2 - 4, y2 - 4, face);
  } else if (state == -1) {
    // Shadow and highlight trade edges here; the frame outside this panel is not redrawn.
    box(x1 + 4, y1 + 4, x2 - 3, y2 - 3, highlight);
    box(x1 + 4, y1 + 4, x2 - 4, y2 - 4, shadow);
    box(x1 + 5, y1 + 5, x2 - 4, y2 - 4, face);
  }
}

}  // namespace graphics
