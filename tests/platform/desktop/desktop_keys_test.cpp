// The bytes the game reads for each key, and the keys the platform keeps for itself.
#include <gtest/gtest.h>

#include <string>

#include "platform/desktop/key_translation.h"
#include "platform/replay/script.h"

namespace {

using platform::desktop::IsFullScreenKey;
using platform::desktop::KeyPressBytes;
using platform::desktop::TypedKeys;

TEST(KeyPressBytes, ControlAndExtendedKeys) {
  struct Case {
    SDL_Keycode key;
    uint16_t modifiers;
    std::string bytes;
  };
  const Case cases[] = {
      {SDLK_ESCAPE, KMOD_NONE, "\x1b"},
      {SDLK_ESCAPE, KMOD_LSHIFT, "\x1b"},
      {SDLK_RETURN, KMOD_NONE, "\r"},
      {SDLK_KP_ENTER, KMOD_NONE, "\r"},
      {SDLK_BACKSPACE, KMOD_NONE, "\b"},
      {SDLK_TAB, KMOD_NONE, "\t"},
      {SDLK_UP, KMOD_NONE, std::string("\0\x48", 2)},
      {SDLK_DOWN, KMOD_NONE, std::string("\0\x50", 2)},
      {SDLK_LEFT, KMOD_NONE, std::string("\0\x4b", 2)},
      {SDLK_RIGHT, KMOD_NONE, std::string("\0\x4d", 2)},
      {SDLK_HOME, KMOD_NONE, std::string("\0\x47", 2)},
      {SDLK_END, KMOD_NONE, std::string("\0\x4f", 2)},
      {SDLK_PAGEUP, KMOD_NONE, std::string("\0\x49", 2)},
      {SDLK_PAGEDOWN, KMOD_NONE, std::string("\0\x51", 2)},
      {SDLK_INSERT, KMOD_NONE, std::string("\0\x52", 2)},
      {SDLK_DELETE, KMOD_NONE, std::string("\0\x53", 2)},
      {SDLK_F1, KMOD_NONE, std::string("\0\x3b", 2)},
      {SDLK_F5, KMOD_NONE, std::string("\0\x3f", 2)},
      {SDLK_F10, KMOD_NONE, std::string("\0\x44", 2)},
      // The keys among the controls: Shift+Tab, and Shift+F10 or the menu key for the right
      // button, as a PC gives Shift+Tab and Shift+F10.
      {SDLK_TAB, KMOD_LSHIFT, std::string("\0\x0f", 2)},
      {SDLK_TAB, KMOD_RSHIFT, std::string("\0\x0f", 2)},
      {SDLK_F10, KMOD_LSHIFT, std::string("\0\x5d", 2)},
      {SDLK_APPLICATION, KMOD_NONE, std::string("\0\x5d", 2)},
      // Characters come as typed text, so that the layout and shift decide them.
      {SDLK_a, KMOD_NONE, ""},
      {SDLK_a, KMOD_LSHIFT, ""},
      {SDLK_1, KMOD_NONE, ""},
      {SDLK_LSHIFT, KMOD_LSHIFT, ""},
      {SDLK_F12, KMOD_NONE, ""},
      // The platform's own keys never reach the game.
      {SDLK_F11, KMOD_NONE, ""},
      {SDLK_RETURN, KMOD_LALT, ""},
      {SDLK_KP_ENTER, KMOD_RALT, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyPressBytes(c.key, c.modifiers), c.bytes)
        << "key " << c.key << " with modifiers " << c.modifiers;
  }
}

TEST(KeyPressBytes, FunctionKeysCarryConsecutiveScanCodes) {
  const SDL_Keycode keys[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4, SDLK_F5,
                              SDLK_F6, SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10};
  for (int i = 0; i < 10; ++i) {
    // F1 is 59 (0x3b), F5 is 63 (0x3f) and F10 is 68 (0x44), so the run agrees with the table
    // above. The braced list keeps the leading zero.
    EXPECT_EQ(KeyPressBytes(keys[i], KMOD_NONE), std::string({'\0', static_cast<char>(59 + i)}))
        << "F" << i + 1;
  }
}

TEST(IsFullScreenKey, AltEnterAndF11Only) {
  EXPECT_TRUE(IsFullScreenKey(SDLK_F11, KMOD_NONE));
  EXPECT_TRUE(IsFullScreenKey(SDLK_F11, KMOD_LSHIFT));
  // Left and right Alt are separate modifier bits, so each is tried.
  EXPECT_TRUE(IsFullScreenKey(SDLK_RETURN, KMOD_LALT));
  EXPECT_TRUE(IsFullScreenKey(SDLK_RETURN, KMOD_RALT));
  EXPECT_TRUE(IsFullScreenKey(SDLK_KP_ENTER, KMOD_LALT));
  EXPECT_FALSE(IsFullScreenKey(SDLK_RETURN, KMOD_NONE));
  EXPECT_FALSE(IsFullScreenKey(SDLK_RETURN, KMOD_LCTRL));
  EXPECT_FALSE(IsFullScreenKey(SDLK_F10, KMOD_NONE));
  EXPECT_FALSE(IsFullScreenKey(SDLK_a, KMOD_LALT));
}

TEST(IsScalingKey, F12Only) {
  EXPECT_TRUE(platform::desktop::IsScalingKey(SDLK_F12));
  for (const SDL_Keycode other : {SDLK_F11, SDLK_F10, SDLK_RETURN, SDLK_s}) {
    EXPECT_FALSE(platform::desktop::IsScalingKey(other)) << other;
  }
}

TEST(TypedKeys, OneKeyForEachPrintableCharacterAsTyped) {
  using Keys = std::vector<std::string>;
  EXPECT_EQ(TypedKeys("a"), Keys({"a"}));
  EXPECT_EQ(TypedKeys("A"), Keys({"A"}));
  EXPECT_EQ(TypedKeys("Sm"), Keys({"S", "m"}));
  // Space (0x20) and tilde (0x7E) are the two ends of the printable range.
  EXPECT_EQ(TypedKeys(" ~"), Keys({" ", "~"}));
  // Characters outside ASCII are no key of the PC keyboard the game reads; the rest of the text
  // still is.
  EXPECT_EQ(TypedKeys("\xc3\xa9"), Keys{});  // é
  // The literal is split because a hex escape takes in every hex digit after it: joined, the 1
  // would become part of the last escape.
  EXPECT_EQ(TypedKeys("\xe2\x82\xac"
                      "1"),
            Keys({"1"}));  // €1
  EXPECT_EQ(TypedKeys(""), Keys{});
}

// A recording writes every key the window gives as a key command.
TEST(DesktopKeys, EveryKeyTheWindowGivesHasAWordInTheScript) {
  std::string printable;
  for (char c = ' '; c < 0x7F; ++c) printable += c;
  for (const std::string& key : TypedKeys(printable)) {
    EXPECT_NE(platform::replay::KeyWord(key), "") << key;
  }
  for (SDL_Keycode k = 0; k < 512; ++k) {
    for (const SDL_Keycode key : {k, static_cast<SDL_Keycode>(k | SDLK_SCANCODE_MASK)}) {
      for (const uint16_t held : {KMOD_NONE, KMOD_LSHIFT}) {
        const std::string bytes = KeyPressBytes(key, held);
        if (!bytes.empty()) {
          EXPECT_NE(platform::replay::KeyWord(bytes), "") << "key " << key << " " << held;
        }
      }
    }
  }
}

}  // namespace
