// The request language of LoadFontsBySpec, and the choice of a registered font for a request.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "graphics/fontb.h"
#include "graphics/fontb_internal.h"
#include "platform/display.h"

namespace fontb::internal {

ScreenSize DisplayModeSize(int displayMode) {
  switch (displayMode) {
    case 4:
    case 5:
    case 13:
    case 19:
      return {320, 200};
    case 6:
    case 14:
      return {640, 200};
    case 7:
      return {720, 350};
    case 8:
      return {720, 348};
    case 15:
    case 16:
      return {640, 350};
    case 17:
    case 18:
      return {640, 480};
    case 64:
      return {640, 400};
    default:
      return {0, 0};
  }
}

ScreenSize ScreenModeSize(int screenMode) {
  switch (screenMode) {
    case 1:
    case 7:
    case 13:
      return {320, 200};
    case 2:
    case 8:
      return {640, 200};
    case 3:
      return {720, 348};
    case 4:
      return {640, 400};
    case 9:
    case 10:
      return {640, 350};
    case 11:
    case 12:
      return {640, 480};
    default:
      return {0, 0};
  }
}

namespace {

// Reads a number: an optional sign, then digits, spaces skipped anywhere. It ends at the first
// other character, which is left to be read as the next item (so a second sign, or a sign after a
// digit, is an item of its own). No digit at all makes it faulty, and then it is fallback.
// A value beyond 16 bits is faulty too: the request's fields are 16-bit, and a value cut to fit
// would ask for some other font than the one written.
int16_t ReadNumber(std::string_view text, std::size_t& pos, int16_t fallback, bool& faulty) {
  int sign = 1;
  bool signRead = false, tooLarge = false;
  int digits = 0;
  long value = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == ' ') continue;
    if (c >= '0' && c <= '9') {
      ++digits;
      value = value * 10 + (c - '0');
      if (value > 32768) {
        tooLarge = true;
        value = 32768;
      }
      continue;
    }
    if ((c == '+' || c == '-') && digits == 0 && !signRead) {
      signRead = true;
      sign = c == '-' ? -1 : 1;
      continue;
    }
    break;
  }
  const long result = sign * value;
  if (tooLarge || digits == 0 || result > std::numeric_limits<int16_t>::max()) {
    faulty = true;
    return fallback;
  }
  return static_cast<int16_t>(result);
}

// Relates a request's point size to the screen it refers to; false when that screen has no
// graphics.
bool RelateSizeToScreen(FontRequest& request) {
  const ScreenSize screen = request.screenMode == -1
                                ? DisplayModeSize(platform::DisplayModeNumber())
                                : ScreenModeSize(request.screenMode);
  if (screen.width == 0) return false;
  request.horizontalResolution = 96;
  if (screen.width == 320) {
    request.verticalResolution = 72;
    const int s = request.pointSize;
    request.pointSize =
        static_cast<int16_t>(s == 14   ? 10
                             : s == 24 ? 18
                                       : static_cast<int>(std::nearbyint(2.0 * s / 3.0)));
  } else if (screen.height == 200) {
    request.verticalResolution = 48;
  } else if (screen.height == 350) {
    request.verticalResolution = 72;
  } else if (screen.height == 480) {
    request.verticalResolution = 96;
  }
  return true;
}

bool NoName(const FontRequest& request) {
  for (char c : request.faceName) {
    if (c != ' ') return false;
  }
  return true;
}

}  // namespace

void ReadRequest(std::string_view text, std::size_t& pos, FontRequest& request) {
  request.faceName.fill(' ');
  request.pitch = ' ';
  request.pointSize = 0;
  request.screenMode = -1;
  request.pixelHeight = 0;
  request.bestFit = 0;
  request.fontNumber = 0;
  request.memoryOnly = 0;
  bool faulty = false, ended = false;
  while (!ended && pos < text.size()) {
    const char c = text[pos++];
    switch (std::toupper(static_cast<unsigned char>(c))) {
      case ' ':
        break;
      case '/':
        ended = true;
        break;
      case 'T': {
        // The name runs to the end of the text: nothing in it ends it earlier.
        const std::string_view name = text.substr(pos);
        pos = text.size();
        if (name.empty()) faulty = true;
        request.faceName = Padded<kFaceNameLength>(name);
        break;
      }
      case 'F':
        request.pitch = 'F';
        break;
      case 'P':
        request.pitch = 'P';
        break;
      case 'S':
        request.pointSize = ReadNumber(text, pos, 12, faulty);
        break;
      case 'M':
        request.screenMode = ReadNumber(text, pos, -1, faulty);
        break;
      case 'H':
        request.pixelHeight = ReadNumber(text, pos, 0, faulty);
        break;
      case 'B':
        request.bestFit = -1;
        break;
      case 'N':
        request.fontNumber = ReadNumber(text, pos, 0, faulty);
        break;
      case 'R':
        request.memoryOnly = -1;
        break;
      default:
        faulty = true;
        if (pos < text.size()) ++pos;  // the character after it goes with it
        break;
    }
  }
  if (request.pointSize != 0 && !RelateSizeToScreen(request)) {
    faulty = true;
    request.pointSize = 0;
  }
  if (faulty) {
    request.fontNumber = 1;
    toolbox.LastFontError = kFaultyRequest;
  }
}

int16_t ChooseFont(const FontRequest& request) {
  const int16_t n = request.fontNumber;
  if (n >= 1 && n <= toolbox.RegisteredCount) return n;
  if (toolbox.LastFontError == kNoError) {
    const bool sizeGiven = request.pointSize != 0, heightGiven = request.pixelHeight != 0;
    int16_t best = 0;
    int bestDifference = std::numeric_limits<int>::max();
    for (int16_t e = 1; e <= toolbox.RegisteredCount; ++e) {
      const FontEntry& entry = toolbox.FontRegistry[static_cast<std::size_t>(e - 1)];
      const bool memoryOk = request.memoryOnly != -1 || entry.memoryFlag != 0;
      const bool nameOk = NoName(request) || request.faceName == entry.faceName;
      const bool pitchOk = request.pitch == ' ' || request.pitch == PitchOf(entry);
      const bool resolutionsMatch =
          HeaderNumber(entry, field::kHorizontalResolution) == request.horizontalResolution &&
          HeaderNumber(entry, field::kVerticalResolution) == request.verticalResolution;
      bool sizeOk = true;
      int difference = -1;  // -1: not a candidate for best fit
      if (sizeGiven) {
        const int points = HeaderNumber(entry, field::kPoints);
        sizeOk = resolutionsMatch && points == request.pointSize;
        if (resolutionsMatch) difference = std::abs(request.pointSize - points);
      } else if (heightGiven) {
        const int height = HeaderNumber(entry, field::kPixelHeight);
        sizeOk = height == request.pixelHeight;
        difference = std::abs(request.pixelHeight - height);
      }
      if (memoryOk && nameOk && pitchOk && sizeOk) return e;
      if (request.bestFit == -1 && pitchOk && !sizeOk && difference >= 0 &&
          difference < bestDifference) {
        best = e;
        bestDifference = difference;
      }
    }
    if (best != 0) return best;
  }
  toolbox.LastFontError = kNoMatchingFont;
  return 1;
}

}  // namespace fontb::internal
