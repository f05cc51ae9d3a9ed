// The keyboard as the game reads it: the bytes each key puts into the key buffer.
//
// Characters arrive as typed text (the layout and shift decide them); the keys that type no
// character, and the extended keys with their PC scan codes, come from key presses. The
// full-screen and scaling keys belong to the platform and never reach the game.
#pragma once

#include <SDL_keycode.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform::desktop {

// The bytes of a key press that types no text: Esc 27, Enter 13, Backspace 8, Tab 9, or code 0
// and the scan code of an extended key (arrows, F1–F10, Home, End, Page Up, Page Down, Insert,
// Delete, Shift+Tab, Shift+F10 and the menu key as Shift+F10). Empty for every other key, and
// for the platform's own keys.
std::string KeyPressBytes(SDL_Keycode key, uint16_t modifiers);

// Alt+Enter and F11: full screen on and off.
bool IsFullScreenKey(SDL_Keycode key, uint16_t modifiers);
// F12: sharp whole multiples of the picture or the picture filling the window.
bool IsScalingKey(SDL_Keycode key);

// The keys of typed text (UTF-8), one character each. The game's keyboard is the PC's: printable
// ASCII characters are kept, anything else is not a key it can read.
std::vector<std::string> TypedKeys(std::string_view utf8);

}  // namespace platform::desktop
