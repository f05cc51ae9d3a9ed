#include "platform/desktop/desktop_window.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/desktop/desktop_signals.h"
#include "platform/desktop/dialog_text.h"
#include "platform/desktop/pointer_arrow.h"
#include "platform/desktop/x11_window.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/screen_rgb.h"

namespace platform::desktop {

namespace {

struct ArrowPlacement {
  bool shown = false;
  int x = 0, y = 0;  // pointer units of the tip
  friend bool operator==(const ArrowPlacement&, const ArrowPlacement&) = default;
};

struct WindowState {
  SDL_Window* window = nullptr;
  SDL_Surface* canvas = nullptr;  // for a window whose pixels are not 32 bits
  PixelShape shape = PixelShape::Tall;
  Scaling scaling = Scaling::Sharp;
  bool fullScreen = false;
  bool mouseOverPicture = false;
  bool arrowWithoutMouse = false;
  Point arrow{};  // pointer units of the arrow's tip
  bool cursorHidden = false;
  bool gone = false;                     // destroyed from outside
  bool exposed = true;                   // the contents must be shown again
  bool shownAny = false;                 // a picture of the game has been shown
  uint64_t shownChanges = ~uint64_t{0};  // the display's change count last shown
  ArrowPlacement shownArrow;
  double refreshSeconds = 1.0 / 60;
};
WindowState state;
bool reportFirstFrame = false;  // a benchmark asks when the first picture is shown
int iconSize = 0;
std::vector<uint8_t> iconPixels;  // RGBA
// Room left on the desktop for the window manager's frame (its borders, and the title bar above)
// until the window is shown, when the window manager tells the frame's own size.
constexpr Size kFrameAllowance{16, 48};

ArrowPlacement CurrentArrow() {
  ArrowPlacement a;
  a.shown = (state.mouseOverPicture || state.arrowWithoutMouse) && PointerVisible();
  if (a.shown && state.arrowWithoutMouse) {
    a.x = input::pointer.x;
    a.y = input::pointer.y;
  } else if (a.shown) {
    a.x = state.arrow.x;
    a.y = state.arrow.y;
  }
  return a;
}

Rect WindowPicture() {
  int w = 0, h = 0;
  SDL_GetWindowSize(state.window, &w, &h);
  return PictureRect(Size{w, h}, state.shape, state.scaling);
}

// The arrow over one line of the picture: from the tip, each output pixel shows the arrow cell of
// the screen pixel it stands for; cut off at the picture's edges.
void DrawArrowLine(uint32_t* line, int y, const Rect& r, Point tip, uint32_t outline,
                   uint32_t fill) {
  const int row = (y - tip.y) * kScreenHeight / r.height;
  if (y < tip.y || row >= kArrowHeight) return;
  const int end =
      std::min(r.x + r.width, tip.x + (kArrowWidth * r.width + kScreenWidth - 1) / kScreenWidth);
  for (int x = std::max(tip.x, r.x); x < end; ++x) {
    const ArrowCell cell = ArrowAt((x - tip.x) * kScreenWidth / r.width, row);
    if (cell != ArrowCell::Clear) line[x] = cell == ArrowCell::Outline ? outline : fill;
  }
}

// The screen through the palette, nearest-neighbour scaled into the picture's place, black bars
// around it, the arrow over it. 32-bit pixels.
void DrawPicture(SDL_Surface* s, const ArrowPlacement& arrow) {
  const Rect r = PictureRect(Size{s->w, s->h}, state.shape, state.scaling);
  const DisplayState& d = display::state;
  const std::array<Rgb8, 256> palette = PaletteRgb(d);
  std::array<uint32_t, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = SDL_MapRGB(s->format, palette[i].red, palette[i].green, palette[i].blue);
  }
  const uint32_t black = SDL_MapRGB(s->format, 0, 0, 0);
  const uint32_t white = SDL_MapRGB(s->format, 255, 255, 255);
  std::vector<int> sourceColumn(static_cast<std::size_t>(std::max(r.width, 0)));
  for (int i = 0; i < r.width; ++i) sourceColumn[i] = PointerUnitsAt(r, r.x + i, r.y).x / 2;
  const Point tip = PixelOfPointerUnits(r, arrow.x, arrow.y);

  auto* pixels = static_cast<uint8_t*>(s->pixels);
  const auto lineBytes = static_cast<std::size_t>(s->w) * 4;
  int plainLine = -1, plainSource = -1;  // a finished line without the arrow, for copying
  for (int y = 0; y < s->h; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * s->pitch);
    if (y < r.y || y >= r.y + r.height) {
      std::fill(line, line + s->w, black);
      continue;
    }
    const int source = PointerUnitsAt(r, r.x, y).y;
    const bool arrowHere =
        arrow.shown && y >= tip.y && (y - tip.y) * kScreenHeight / r.height < kArrowHeight;
    if (source == plainSource && !arrowHere) {
      std::memcpy(line, pixels + static_cast<std::ptrdiff_t>(plainLine) * s->pitch, lineBytes);
      continue;
    }
    std::fill(line, line + r.x, black);
    std::fill(line + r.x + r.width, line + s->w, black);
    const uint8_t* screenLine = &d.pixels[static_cast<std::size_t>(source) * kScreenWidth];
    for (int i = 0; i < r.width; ++i) line[r.x + i] = colours[screenLine[sourceColumn[i]]];
    if (arrowHere) {
      DrawArrowLine(line, y, r, tip, black, white);
    } else {
      plainLine = y;
      plainSource = source;
    }
  }
}

void WriteFirstFrameTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::fprintf(stderr, "%s: first frame shown at %lld.%09ld\n",
               CurrentProgramIdentity().name.c_str(), static_cast<long long>(now.tv_sec),
               now.tv_nsec);
}

void UpdateRefreshRate() {
  SDL_DisplayMode mode{};
  const int index = SDL_GetWindowDisplayIndex(state.window);
  if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0) {
    state.refreshSeconds = 1.0 / mode.refresh_rate;
  }
}

// A 32-bit surface to draw on: the window's own, or a canvas of its size blitted onto it.
SDL_Surface* DrawingSurface(SDL_Surface* target) {
  if (target->format->BytesPerPixel == 4) return target;
  if (state.canvas != nullptr && (state.canvas->w != target->w || state.canvas->h != target->h)) {
    SDL_FreeSurface(state.canvas);
    state.canvas = nullptr;
  }
  if (state.canvas == nullptr) {
    state.canvas =
        SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, SDL_PIXELFORMAT_XRGB8888);
  }
  return state.canvas;
}

// The window manager's frame, now that the window is shown, and the largest whole multiple of the
// picture that fits the usable area with it: the window takes that size, its frame in the middle
// of the area. Without a window manager, or one that tells no frame, the first size stays.
void FitTheFrame(const SDL_Rect& usable) {
  int top = 0, left = 0, bottom = 0, right = 0;
  // SDL learns the frame only from an event that comes later.
  if (!X11FrameExtents(left, right, top, bottom) &&
      (SDL_GetWindowBordersSize(state.window, &top, &left, &bottom, &right) != 0 ||
       (top == 0 && left == 0 && bottom == 0 && right == 0))) {
    return;
  }
  const Size room{usable.w - left - right, usable.h - top - bottom};
  const Size size = StartingWindowSize(room, state.shape);
  int w = 0, h = 0;
  SDL_GetWindowSize(state.window, &w, &h);
  if (Size{w, h} == size) return;
  SDL_SetWindowSize(state.window, size.width, size.height);
  // The window manager puts the frame's corner where the window asks to be; SDL asks for the place
  // given less the frame it knows of.
  int knownTop = 0, knownLeft = 0;
  if (SDL_GetWindowBordersSize(state.window, &knownTop, &knownLeft, nullptr, nullptr) != 0) {
    knownTop = knownLeft = 0;
  }
  SDL_SetWindowPosition(state.window,
                        usable.x + knownLeft + std::max(0, room.width - size.width) / 2,
                        usable.y + knownTop + std::max(0, room.height - size.height) / 2);
}

}  // namespace

bool OpenWindow(PixelShape shape, Scaling scaling, std::string& why) {
  state = WindowState{};
  state.shape = shape;
  state.scaling = scaling;
  state.arrow = Point{input::pointer.x, input::pointer.y};
  // The picture is drawn in software into the window's pixels: a 320 × 200 screen needs no
  // graphics card, and starting one costs far more time and memory than the drawing.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

  // The usable area leaves out the desktop's panels; a window manager puts its frame's corner
  // where the window asks to be, so the frame is placed in the middle of the area.
  SDL_Rect usable{0, 0, 640, 480};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  const Size room{usable.w - kFrameAllowance.width, usable.h - kFrameAllowance.height};
  const Size size = StartingWindowSize(room, shape);
  const int x = usable.x + std::max(0, room.width - size.width) / 2;
  const int y = usable.y + std::max(0, room.height - size.height) / 2;
  state.window = SDL_CreateWindow(CurrentProgramIdentity().title.c_str(), x, y, size.width,
                                  size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (state.window == nullptr) {
    why = SDL_GetError();
    return false;
  }
  WatchX11Window(state.window);
  // Never smaller than the picture at 1:1: below that, columns of every letter would be lost.
  const Size least = PictureShape(shape);
  SDL_SetWindowMinimumSize(state.window, least.width, least.height);
  if (!iconPixels.empty()) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        iconPixels.data(), iconSize, iconSize, 32, iconSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon != nullptr) {
      SDL_SetWindowIcon(state.window, icon);
      SDL_FreeSurface(icon);
    }
  }
  // Shown only now, so that the window manager maps it with its least size and its icon.
  SDL_ShowWindow(state.window);
  FitTheFrame(usable);
  UpdateRefreshRate();
  return true;
}

bool CloseWindow() {
  if (state.canvas != nullptr) SDL_FreeSurface(state.canvas);
  state.canvas = nullptr;
  if (state.window != nullptr && !state.gone && !X11WindowStillThere()) state.gone = true;
  const bool destroyed = state.window != nullptr && !state.gone;
  if (destroyed) {
    X11WindowGoing();
    SDL_DestroyWindow(state.window);
  }
  const bool left = state.window != nullptr && !destroyed;
  state = WindowState{};
  return !left;
}

void WindowGone() {
  state.gone = true;
}

bool WindowNeedsPresent() {
  if (state.gone) return false;
  return state.exposed || state.shownChanges != display::state.changes ||
         !(state.shownArrow == CurrentArrow());
}

void PresentWindow() {
  if (state.window == nullptr || state.gone) return;
  SDL_Surface* target = SDL_GetWindowSurface(state.window);
  if (target == nullptr) return;
  SDL_Surface* drawing = DrawingSurface(target);
  if (drawing == nullptr) return;
  const ArrowPlacement arrow = CurrentArrow();
  if (SDL_MUSTLOCK(drawing) && SDL_LockSurface(drawing) != 0) return;
  DrawPicture(drawing, arrow);
  if (SDL_MUSTLOCK(drawing)) SDL_UnlockSurface(drawing);
  if (drawing != target) SDL_BlitSurface(drawing, nullptr, target, nullptr);
  SDL_UpdateWindowSurface(state.window);

  state.shownChanges = display::state.changes;
  state.shownArrow = arrow;
  state.exposed = false;
  if (!state.shownAny && display::state.changes != 0) {
    state.shownAny = true;
    if (reportFirstFrame) WriteFirstFrameTime();
  }
}

void WindowExposed() {
  state.exposed = true;
  if (state.window != nullptr) UpdateRefreshRate();
}

void ToggleFullScreen() {
  if (state.window == nullptr || state.gone) return;
  const bool on = !state.fullScreen;
  if (SDL_SetWindowFullscreen(state.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    state.fullScreen = on;
  }
  state.exposed = true;
}

void ToggleScaling() {
  state.scaling = state.scaling == Scaling::Sharp ? Scaling::Fill : Scaling::Sharp;
  state.exposed = true;
}

Point MouseAt(int x, int y) {
  const Rect picture = WindowPicture();
  state.mouseOverPicture = x >= picture.x && x < picture.x + picture.width && y >= picture.y &&
                           y < picture.y + picture.height;
  if (state.mouseOverPicture != state.cursorHidden) {
    SDL_ShowCursor(state.mouseOverPicture ? SDL_DISABLE : SDL_ENABLE);
    state.cursorHidden = state.mouseOverPicture;
  }
  return PointerUnitsAt(picture, x, y);
}

void MouseLeft() {
  state.mouseOverPicture = false;
  if (state.cursorHidden) {
    SDL_ShowCursor(SDL_ENABLE);
    state.cursorHidden = false;
  }
}

bool MouseInWindow(int& x, int& y) {
  if (state.window == nullptr || state.gone) return false;
  int w = 0, h = 0;
  SDL_GetWindowSize(state.window, &w, &h);
  if (!X11MouseInWindowPixels(x, y)) {
    int mouseX = 0, mouseY = 0, left = 0, top = 0;
    SDL_GetGlobalMouseState(&mouseX, &mouseY);
    SDL_GetWindowPosition(state.window, &left, &top);
    x = mouseX - left;
    y = mouseY - top;
  }
  return x >= 0 && x < w && y >= 0 && y < h;
}

void PlaceArrow(Point units) {
  state.arrow = units;
}

void ShowArrowWithoutMouse() {
  state.arrowWithoutMouse = true;
}

double RefreshSeconds() {
  return state.refreshSeconds;
}

void ShowFailureDialog(const char* message) {
  const std::string text = WrappedForDialog(message);
  FailureDialogShowing();
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, CurrentProgramIdentity().errorTitle.c_str(),
                           text.c_str(), state.gone ? nullptr : state.window);
  FailureDialogGone();
}

void ReportFirstFrame() {
  reportFirstFrame = true;
}

void SetWindowIcon(int size, std::vector<uint8_t> rgba) {
  iconSize = size;
  iconPixels = std::move(rgba);
}

}  // namespace platform::desktop
