#include "platform/desktop/desktop_window.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/controls.h"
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

// Room left on the desktop for the window manager's frame (its borders, and the title bar above)
// until the window is shown, when the window manager tells the frame's own size.
constexpr Size kFrameAllowance{16, 48};

}  // namespace

DesktopWindow::ArrowPlacement DesktopWindow::CurrentArrow() const {
  ArrowPlacement a;
  // The keys put the pointer on a control: the arrow is drawn there, the control marked.
  const Control* keys = ControlWithKeys();
  a.shown =
      (state_.mouseOverPicture || state_.arrowWithoutMouse || keys != nullptr) && PointerVisible();
  if (a.shown && keys != nullptr) {
    a.marked = true;
    a.markX1 = keys->region.xmin;
    a.markY1 = keys->region.ymin;
    a.markX2 = keys->region.xmax;
    a.markY2 = keys->region.ymax;
  }
  if (a.shown && (state_.arrowWithoutMouse || keys != nullptr)) {
    a.x = input::pointer.x;
    a.y = input::pointer.y;
  } else if (a.shown) {
    a.x = state_.arrow.x;
    a.y = state_.arrow.y;
  }
  return a;
}

Rect DesktopWindow::Picture() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(state_.window, &w, &h);
  return PictureRect(Size{w, h}, state_.shape, state_.scaling);
}

namespace {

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
}  // namespace

void DesktopWindow::DrawPicture(SDL_Surface* s, const ArrowPlacement& arrow) const {
  const Rect r = PictureRect(Size{s->w, s->h}, state_.shape, state_.scaling);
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

// Two frames around the control, a yellow one and a black one outside it, each as thick as a
// screen pixel is tall: seen on any colour of the game. Drawn over the picture like the arrow,
// never into the screen.
void DesktopWindow::DrawMark(SDL_Surface* s, const ArrowPlacement& arrow) const {
  if (!arrow.marked) return;
  const Rect r = PictureRect(Size{s->w, s->h}, state_.shape, state_.scaling);
  const Point from = PixelOfPointerUnits(r, arrow.markX1, arrow.markY1);
  const Point to = PixelOfPointerUnits(r, arrow.markX2 + 1, arrow.markY2 + 1);
  const int thick = std::max(1, r.height / kScreenHeight);
  const uint32_t colours[2] = {SDL_MapRGB(s->format, 255, 224, 0), SDL_MapRGB(s->format, 0, 0, 0)};
  for (int ring = 0; ring < 2; ++ring) {
    const int out = thick * (ring + 1);
    const int x1 = from.x - out, y1 = from.y - out, x2 = to.x + out, y2 = to.y + out;
    auto fill = [&](int left, int top, int right, int bottom) {  // right and bottom excluded
      left = std::max({left, r.x, 0});
      top = std::max({top, r.y, 0});
      right = std::min({right, r.x + r.width, s->w});
      bottom = std::min({bottom, r.y + r.height, s->h});
      for (int y = top; y < bottom; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * s->pitch);
        std::fill(line + left, line + std::max(left, right), colours[ring]);
      }
    };
    fill(x1, y1, x2, y1 + thick);
    fill(x1, y2 - thick, x2, y2);
    fill(x1, y1, x1 + thick, y2);
    fill(x2 - thick, y1, x2, y2);
  }
}

namespace {

void WriteFirstFrameTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::fprintf(stderr, "%s: first frame shown at %lld.%09ld\n",
               CurrentProgramIdentity().name.c_str(), static_cast<long long>(now.tv_sec),
               now.tv_nsec);
}

}  // namespace

void DesktopWindow::UpdateRefreshRate() {
  SDL_DisplayMode mode{};
  const int index = SDL_GetWindowDisplayIndex(state_.window);
  if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0) {
    state_.refreshSeconds = 1.0 / mode.refresh_rate;
  }
}

// A 32-bit surface to draw on: the window's own, or a canvas of its size blitted onto it.
SDL_Surface* DesktopWindow::DrawingSurface(SDL_Surface* target) {
  if (target->format->BytesPerPixel == 4) return target;
  if (state_.canvas != nullptr &&
      (state_.canvas->w != target->w || state_.canvas->h != target->h)) {
    SDL_FreeSurface(state_.canvas);
    state_.canvas = nullptr;
  }
  if (state_.canvas == nullptr) {
    state_.canvas =
        SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, SDL_PIXELFORMAT_XRGB8888);
  }
  return state_.canvas;
}

// The window manager's frame, now that the window is shown, and the largest whole multiple of the
// picture that fits the usable area with it: the window takes that size, its frame in the middle
// of the area. Without a window manager, or one that tells no frame, the first size stays.
void DesktopWindow::FitTheFrame(const SDL_Rect& usable) {
  int top = 0, left = 0, bottom = 0, right = 0;
  // SDL learns the frame only from an event that comes later.
  if (!x11_.FrameExtents(left, right, top, bottom) &&
      (SDL_GetWindowBordersSize(state_.window, &top, &left, &bottom, &right) != 0 ||
       (top == 0 && left == 0 && bottom == 0 && right == 0))) {
    return;
  }
  const Size room{usable.w - left - right, usable.h - top - bottom};
  const Size size = StartingWindowSize(room, state_.shape);
  int w = 0, h = 0;
  SDL_GetWindowSize(state_.window, &w, &h);
  if (Size{w, h} == size) return;
  SDL_SetWindowSize(state_.window, size.width, size.height);
  // The window manager puts the frame's corner where the window asks to be; SDL asks for the place
  // given less the frame it knows of.
  int knownTop = 0, knownLeft = 0;
  if (SDL_GetWindowBordersSize(state_.window, &knownTop, &knownLeft, nullptr, nullptr) != 0) {
    knownTop = knownLeft = 0;
  }
  SDL_SetWindowPosition(state_.window,
                        usable.x + knownLeft + std::max(0, room.width - size.width) / 2,
                        usable.y + knownTop + std::max(0, room.height - size.height) / 2);
}

bool DesktopWindow::Open(PixelShape shape, Scaling scaling, std::string& why) {
  state_ = WindowState{};
  state_.shape = shape;
  state_.scaling = scaling;
  state_.arrow = Point{input::pointer.x, input::pointer.y};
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
  state_.window = SDL_CreateWindow(CurrentProgramIdentity().title.c_str(), x, y, size.width,
                                   size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (state_.window == nullptr) {
    why = SDL_GetError();
    return false;
  }
  x11_.Watch(state_.window);
  // Never smaller than the picture at 1:1: below that, columns of every letter would be lost.
  const Size least = PictureShape(shape);
  SDL_SetWindowMinimumSize(state_.window, least.width, least.height);
  if (!iconPixels_.empty()) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        iconPixels_.data(), iconSize_, iconSize_, 32, iconSize_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon != nullptr) {
      SDL_SetWindowIcon(state_.window, icon);
      SDL_FreeSurface(icon);
    }
  }
  // Shown only now, so that the window manager maps it with its least size and its icon.
  SDL_ShowWindow(state_.window);
  FitTheFrame(usable);
  UpdateRefreshRate();
  return true;
}

DesktopWindow::~DesktopWindow() {
  Close();
}

bool DesktopWindow::Close() {
  if (state_.canvas != nullptr) SDL_FreeSurface(state_.canvas);
  state_.canvas = nullptr;
  if (state_.window != nullptr && !state_.gone && !x11_.StillThere()) state_.gone = true;
  const bool destroyed = state_.window != nullptr && !state_.gone;
  if (destroyed) {
    x11_.Going();
    SDL_DestroyWindow(state_.window);
  }
  const bool left = state_.window != nullptr && !destroyed;
  state_ = WindowState{};
  return !left;
}

void DesktopWindow::Gone() {
  state_.gone = true;
}

bool DesktopWindow::NeedsPresent() const {
  if (state_.gone) return false;
  return state_.exposed || state_.shownChanges != display::state.changes ||
         !(state_.shownArrow == CurrentArrow());
}

void DesktopWindow::Present() {
  if (state_.window == nullptr || state_.gone) return;
  SDL_Surface* target = SDL_GetWindowSurface(state_.window);
  if (target == nullptr) return;
  SDL_Surface* drawing = DrawingSurface(target);
  if (drawing == nullptr) return;
  const ArrowPlacement arrow = CurrentArrow();
  if (SDL_MUSTLOCK(drawing) && SDL_LockSurface(drawing) != 0) return;
  DrawPicture(drawing, arrow);
  DrawMark(drawing, arrow);
  if (SDL_MUSTLOCK(drawing)) SDL_UnlockSurface(drawing);
  if (drawing != target) SDL_BlitSurface(drawing, nullptr, target, nullptr);
  SDL_UpdateWindowSurface(state_.window);

  state_.shownChanges = display::state.changes;
  state_.shownArrow = arrow;
  state_.exposed = false;
  if (!state_.shownAny && display::state.changes != 0) {
    state_.shownAny = true;
    if (reportFirstFrame_) WriteFirstFrameTime();
  }
}

void DesktopWindow::Exposed() {
  state_.exposed = true;
  if (state_.window != nullptr) UpdateRefreshRate();
}

void DesktopWindow::ToggleFullScreen() {
  if (state_.window == nullptr || state_.gone) return;
  const bool on = !state_.fullScreen;
  if (SDL_SetWindowFullscreen(state_.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    state_.fullScreen = on;
  }
  state_.exposed = true;
}

void DesktopWindow::ToggleScaling() {
  state_.scaling = state_.scaling == Scaling::Sharp ? Scaling::Fill : Scaling::Sharp;
  state_.exposed = true;
}

Point DesktopWindow::MouseAt(int x, int y) {
  const Rect picture = Picture();
  state_.mouseOverPicture = x >= picture.x && x < picture.x + picture.width && y >= picture.y &&
                            y < picture.y + picture.height;
  if (state_.mouseOverPicture != state_.cursorHidden) {
    SDL_ShowCursor(state_.mouseOverPicture ? SDL_DISABLE : SDL_ENABLE);
    state_.cursorHidden = state_.mouseOverPicture;
  }
  return PointerUnitsAt(picture, x, y);
}

void DesktopWindow::MouseLeft() {
  state_.mouseOverPicture = false;
  if (state_.cursorHidden) {
    SDL_ShowCursor(SDL_ENABLE);
    state_.cursorHidden = false;
  }
}

bool DesktopWindow::MouseInWindow(int& x, int& y) {
  if (state_.window == nullptr || state_.gone) return false;
  int w = 0, h = 0;
  SDL_GetWindowSize(state_.window, &w, &h);
  if (!x11_.MouseInWindowPixels(x, y)) {
    int mouseX = 0, mouseY = 0, left = 0, top = 0;
    SDL_GetGlobalMouseState(&mouseX, &mouseY);
    SDL_GetWindowPosition(state_.window, &left, &top);
    x = mouseX - left;
    y = mouseY - top;
  }
  return x >= 0 && x < w && y >= 0 && y < h;
}

void DesktopWindow::PlaceArrow(Point units) {
  state_.arrow = units;
}

void DesktopWindow::ShowArrowWithoutMouse() {
  state_.arrowWithoutMouse = true;
}

double DesktopWindow::RefreshSeconds() const {
  return state_.refreshSeconds;
}

void DesktopWindow::ShowFailureDialog(const char* message) const {
  const std::string text = WrappedForDialog(message);
  FailureDialogShowing();
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, CurrentProgramIdentity().errorTitle.c_str(),
                           text.c_str(), state_.gone ? nullptr : state_.window);
  FailureDialogGone();
}

void DesktopWindow::ReportFirstFrame() {
  reportFirstFrame_ = true;
}

void DesktopWindow::SetIcon(int size, std::vector<uint8_t> rgba) {
  iconSize_ = size;
  iconPixels_ = std::move(rgba);
}

}  // namespace platform::desktop
