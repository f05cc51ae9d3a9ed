/*
 * Turns an SDL key press into the bytes for the key buffer, or an empty string when there is
 * nothing to pass on. The platform's own keys are sorted out first, then the keys with fixed
 * codes, then the function keys by arithmetic. Typed text takes a separate path, split into
 * one-character strings, and nothing is remembered between calls.
 */
#include "platform/desktop/key_translation.h"

#include "platform/control_keys.h"
#include "platform/input.h"

namespace platform::desktop {

namespace {

bool AltHeld(uint16_t modifiers) {
  return (modifiers & KMOD_ALT) != 0;
}

bool ShiftHeld(uint16_t modifiers) {
  return (modifiers & KMOD_SHIFT) != 0;
}

bool IsEnter(SDL_Keycode key) {
  return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_RETURN2;
}

}  // namespace

bool IsFullScreenKey(SDL_Keycode key, uint16_t modifiers) {
  return key == SDLK_F11 || (IsEnter(key) && AltHeld(modifiers));
}

bool IsScalingKey(SDL_Keycode key) {
  return key == SDLK_F12;
}

std::string KeyPressBytes(SDL_Keycode key, uint16_t modifiers) {
  // Tested before Enter, since Alt+Enter would otherwise come out as a carriage return.
  if (IsFullScreenKey(key, modifiers) || IsScalingKey(key)) return {};
  if (IsEnter(key)) return "\r";
  switch (key) {
    case SDLK_ESCAPE:
      return "\x1b";
    case SDLK_BACKSPACE:
      return "\b";
    case SDLK_TAB:
      return ShiftHeld(modifiers) ? ShiftTabKey() : "\t";
    case SDLK_APPLICATION:  // the menu key, as Shift+F10
      return RightButtonKey();
    case SDLK_UP:
      return ExtendedKey(scan::kUp);
    case SDLK_DOWN:
      return ExtendedKey(scan::kDown);
    case SDLK_LEFT:
      return ExtendedKey(scan::kLeft);
    case SDLK_RIGHT:
      return ExtendedKey(scan::kRight);
    case SDLK_HOME:
      return ExtendedKey(scan::kHome);
    case SDLK_END:
      return ExtendedKey(scan::kEnd);
    case SDLK_PAGEUP:
      return ExtendedKey(scan::kPageUp);
    case SDLK_PAGEDOWN:
      return ExtendedKey(scan::kPageDown);
    case SDLK_INSERT:
      return ExtendedKey(scan::kInsert);
    case SDLK_DELETE:
      return ExtendedKey(scan::kDelete);
    default:
      break;
  }
  // Must precede the range below, which includes F10 and would ignore Shift.
  if (key == SDLK_F10 && ShiftHeld(modifiers)) return RightButtonKey();
  // SDL numbers F1 to F10 consecutively, so F3 gives kF1 + 2.
  if (key >= SDLK_F1 && key <= SDLK_F10) {
    return ExtendedKey(static_cast<char>(scan::kF1 + (key - SDLK_F1)));
  }
  return {};
}

std::vector<std::string> TypedKeys(std::string_view utf8) {
  std::vector<std::string> keys;
  for (const char c : utf8) {
    // Control codes and DEL (0x7F) are dropped too: "a", tab, "b" gives two keys.
    const auto byte = static_cast<unsigned char>(c);
    // A byte of 0x80 or more belongs to a character outside ASCII; its bytes are all skipped.
    if (byte >= 0x20 && byte < 0x7F) keys.emplace_back(1, c);
  }
  return keys;
}

}  // namespace platform::desktop
