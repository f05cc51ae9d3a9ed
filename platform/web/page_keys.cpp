/*
 * Turns the key names a browser reports into the bytes the program's key input takes, and tells
 * which keys stay with the page. KeyBytes tries its cases from the most specific to the plainest,
 * so their order matters; an empty result means the key types nothing.
 */
#include "platform/web/page_keys.h"

#include <array>
#include <utility>

#include "platform/control_keys.h"
#include "platform/input.h"

namespace platform::web {

namespace {

constexpr std::array<std::pair<std::string_view, char>, 10> kExtendedKeys = {{
    {"ArrowUp", scan::kUp},
    {"ArrowDown", scan::kDown},
    {"ArrowLeft", scan::kLeft},
    {"ArrowRight", scan::kRight},
    {"Home", scan::kHome},
    {"End", scan::kEnd},
    {"PageUp", scan::kPageUp},
    {"PageDown", scan::kPageDown},
    {"Insert", scan::kInsert},
    {"Delete", scan::kDelete},
}};

constexpr std::array<std::pair<std::string_view, char>, 4> kControlKeys = {{
    {"Enter", '\r'},
    {"Escape", '\x1b'},
    {"Backspace", '\b'},
    {"Tab", '\t'},
}};

// "F1" to "F10": the function key's number, or 0.
int FunctionKeyNumber(std::string_view key) {
  // A lone "F" is a typed letter: 0 here lets KeyBytes reach its character case.
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
  int number = 0;
  for (const char c : key.substr(1)) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  // "F01" would count as 1 but for the check of its first digit; "F11" gives 11 and is out of
  // range.
  return number >= 1 && number <= 10 && key[1] != '0' ? number : 0;
}

}  // namespace

bool IsFullScreenKey(std::string_view key, KeyModifiers held) {
  return key == "F11" || (key == "Enter" && held.alt);
}

std::string KeyBytes(std::string_view key, KeyModifiers held) {
  if (IsFullScreenKey(key, held)) return {};
  // The keys that move among the controls and press them, as the window gives them.
  if (key == "Tab" && held.shift) return ShiftTabKey();
  // Must come before the function keys, or Shift+F10 would give plain F10.
  if ((key == "F10" && held.shift) || key == "ContextMenu") return RightButtonKey();
  // Ctrl and Meta don't matter for named keys: Ctrl+Enter still gives '\r'.
  for (const auto& [name, byte] : kControlKeys) {
    if (key == name) return std::string(1, byte);
  }
  for (const auto& [name, code] : kExtendedKeys) {
    if (key == name) return ExtendedKey(code);
  }
  if (const int f = FunctionKeyNumber(key); f != 0) {
    // Relies on consecutive scan codes: "F3" gives kF1 + 2.
    return ExtendedKey(static_cast<char>(scan::kF1 + f - 1));
  }
  // A typed character: as the window's text input, only printable ASCII, and nothing for
  // shortcuts.
  if (held.ctrl || held.alt || held.meta || key.size() != 1) return {};
  const auto c = static_cast<unsigned char>(key[0]);
  return c >= 0x20 && c < 0x7F ? std::string(key) : std::string();
}

bool KeyIsThePages(std::string_view key, KeyFocus focus) {
  switch (focus) {
    case KeyFocus::Game:
      return false;
    // Other keys, such as letters and arrows, still go to the game.
    case KeyFocus::PageControl:
      return key == "Tab" || key == "Enter" || key == " ";
    case KeyFocus::GameEnded:
      return true;
  }
  return false;
}

}  // namespace platform::web
