// The page's keys as the program sees them: the same bytes the desktop window gives for the same
// keys, from the names a browser gives them (KeyboardEvent.key).
#pragma once

#include <string>
#include <string_view>

namespace platform::web {

struct KeyModifiers {
  bool alt = false, ctrl = false, meta = false, shift = false;
};

// F11 and Alt+Enter switch full screen on and off; they never reach the game.
bool IsFullScreenKey(std::string_view key, KeyModifiers held);

// The bytes of a key press for the key buffer: one character for an ordinary key, code 0 and the
// PC scan code for an extended key; empty for a key the game has no use for (a shortcut held
// with Ctrl, Alt or the system key, a character outside ASCII, a modifier alone).
std::string KeyBytes(std::string_view key, KeyModifiers held);

// Where the page's focus is as a key comes: on the game's picture (the page itself), on one of the
// page's own controls (a button), or on the notice that the game has ended.
enum class KeyFocus { Game = 0, PageControl = 1, GameEnded = 2 };  // as web_key_focus gives them

// Whether a key is the page's own, its default action left to the browser and nothing of it given
// to the game: every key once the game has ended; Tab, Enter and Space while the focus is on a
// control of the page, which they move through and press. Every other key stays the game's.
bool KeyIsThePages(std::string_view key, KeyFocus focus);

}  // namespace platform::web
