// The page's keys as the program sees them: the same bytes the desktop window gives for the same
// keys, from the names a browser gives them (KeyboardEvent.key).
#pragma once

#include <string>
#include <string_view>

namespace platform::web {

struct KeyModifiers {
  bool alt = false, ctrl = false, meta = false;
};

// F11 and Alt+Enter switch full screen on and off; they never reach the game.
bool IsFullScreenKey(std::string_view key, KeyModifiers held);

// The bytes of a key press for the key buffer: one character for an ordinary key, code 0 and the
// PC scan code for an extended key; empty for a key the game has no use for (a shortcut held
// with Ctrl, Alt or the system key, a character outside ASCII, a modifier alone).
std::string KeyBytes(std::string_view key, KeyModifiers held);

}  // namespace platform::web
