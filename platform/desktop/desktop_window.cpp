#include "platform/desktop/desktop_window.h"

#include <SDL.h>
#include <time.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/desktop/pointer_arrow.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/screenshot.h"

namespace platform::desktop {

namespace window {
WindowState state;
}  // namespace window

using window::state;

namespace {

constexpr const char* kTitle = "The Korvell Lottery";
// Room left on the desktop for the window's title bar and frame.
constexpr int kDecorationAllowance = 48;

window::ArrowPlacement CurrentArrow() {
  window::ArrowPlacement a;
  a.shown = state.mouseOverPicture && PointerVisible();
  if (a.shown) {
    a.x = input::pointer.x;
    a.y = input::pointer.y;
  }
  return a;
}

Rect OutputPicture() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(state.renderer, &w, &h);
  return PictureRect(Size{w, h}, state.shape);
}

Rect WindowPicture() {
  int w = 0, h = 0;
  SDL_GetWindowSize(state.window, &w, &h);
  return PictureRect(Size{w, h}, state.shape);
}

void UploadScreen() {
  const DisplayState& d = display::state;
  std::array<uint32_t, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Rgb6 c = d.palette[i];
    colours[i] = 0xFF000000u | uint32_t{Level8(c.red)} << 16 | uint32_t{Level8(c.green)} << 8 |
                 Level8(c.blue);
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(state.screen, nullptr, &pixels, &pitch) != 0) return;
  for (int y = 0; y < kScreenHeight; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
    for (int x = 0; x < kScreenWidth; ++x) row[x] = colours[PixelAt(x, y)];
  }
  SDL_UnlockTexture(state.screen);
  state.uploadedChanges = d.changes;
}

void ReportFirstFrame() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::fprintf(stderr, "korvell: first frame shown at %lld.%09ld\n",
               static_cast<long long>(now.tv_sec), now.tv_nsec);
}

void UpdateRefreshRate() {
  SDL_DisplayMode mode{};
  const int index = SDL_GetWindowDisplayIndex(state.window);
  if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0) {
    state.refreshSeconds = 1.0 / mode.refresh_rate;
  }
}

}  // namespace

bool OpenWindow(PixelShape shape, std::string& why) {
  // A 320 × 200 picture needs no graphics card: drawing it in software starts in a fraction of the
  // time and memory that loading a GL driver takes. SDL_RENDER_DRIVER in the environment can
  // still choose another renderer.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  state = window::WindowState{};
  state.shape = shape;
  state.reportFirstFrame = std::getenv("KORVELL_REPORT_FIRST_FRAME") != nullptr;

  SDL_Rect usable{0, 0, 640, 480};
  SDL_GetDisplayUsableBounds(0, &usable);
  const Size size = StartingWindowSize(Size{usable.w, usable.h - kDecorationAllowance}, shape);
  state.window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  size.width, size.height, SDL_WINDOW_RESIZABLE);
  if (state.window == nullptr) {
    why = SDL_GetError();
    return false;
  }
  const Size least = PictureShape(shape);
  SDL_SetWindowMinimumSize(state.window, least.width, least.height);

  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  state.renderer = SDL_CreateRenderer(state.window, -1, 0);
  if (state.renderer == nullptr) {
    why = SDL_GetError();
    CloseWindow();
    return false;
  }
  state.screen = SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  state.arrow = SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_ARGB8888,
                                  SDL_TEXTUREACCESS_STATIC, kArrowWidth, kArrowHeight);
  if (state.screen == nullptr || state.arrow == nullptr) {
    why = SDL_GetError();
    CloseWindow();
    return false;
  }
  const std::vector<uint32_t> arrow = ArrowPixels();
  SDL_UpdateTexture(state.arrow, nullptr, arrow.data(), kArrowWidth * 4);
  SDL_SetTextureBlendMode(state.arrow, SDL_BLENDMODE_BLEND);
  UpdateRefreshRate();
  return true;
}

void CloseWindow() {
  if (state.arrow != nullptr) SDL_DestroyTexture(state.arrow);
  if (state.screen != nullptr) SDL_DestroyTexture(state.screen);
  if (state.renderer != nullptr) SDL_DestroyRenderer(state.renderer);
  if (state.window != nullptr) SDL_DestroyWindow(state.window);
  state = window::WindowState{};
}

bool WindowNeedsPresent() {
  return state.exposed || state.uploadedChanges != display::state.changes ||
         !(state.shownArrow == CurrentArrow());
}

void PresentWindow() {
  if (state.renderer == nullptr) return;
  if (state.uploadedChanges != display::state.changes) UploadScreen();
  SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 255);
  SDL_RenderClear(state.renderer);
  const Rect picture = OutputPicture();
  const SDL_Rect to{picture.x, picture.y, picture.width, picture.height};
  SDL_RenderCopy(state.renderer, state.screen, nullptr, &to);

  const window::ArrowPlacement arrow = CurrentArrow();
  if (arrow.shown) {
    // The tip sits on the first output pixel of its pointer units; the arrow is as many screen
    // pixels big as it is drawn, and is cut off at the picture's edges.
    const Point tip = PixelOfPointerUnits(picture, arrow.x, arrow.y);
    const SDL_Rect at{tip.x, tip.y, (kArrowWidth * picture.width + kScreenWidth / 2) / kScreenWidth,
                      (kArrowHeight * picture.height + kScreenHeight / 2) / kScreenHeight};
    SDL_RenderSetClipRect(state.renderer, &to);
    SDL_RenderCopy(state.renderer, state.arrow, nullptr, &at);
    SDL_RenderSetClipRect(state.renderer, nullptr);
  }
  SDL_RenderPresent(state.renderer);
  state.shownArrow = arrow;
  state.exposed = false;
  if (!state.shownAny && display::state.changes != 0) {
    state.shownAny = true;
    if (state.reportFirstFrame) ReportFirstFrame();
  }
}

void WindowExposed() {
  state.exposed = true;
  if (state.window != nullptr) UpdateRefreshRate();
}

void ToggleFullScreen() {
  if (state.window == nullptr) return;
  const bool on = !state.fullScreen;
  if (SDL_SetWindowFullscreen(state.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    state.fullScreen = on;
  }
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

double RefreshSeconds() {
  return state.refreshSeconds;
}

void ShowFailureDialog(const char* message) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "The Korvell Lottery - error", message,
                           state.window);
}

}  // namespace platform::desktop
