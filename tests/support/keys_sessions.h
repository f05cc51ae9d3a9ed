// One session played twice: by the keys alone (Tab, Shift+Tab, Enter, Shift+F10, the arrows) and
// by the mouse, so that a test can hold the two against each other. Each takes the same
// screenshots at the same moments and leaves by the first lamp.
#pragma once

#include <string>

namespace testing_support {

// The pictures both sessions take, in the order they take them.
inline constexpr const char* kSessionShots[] = {"played.png", "payoffs.png", "mixed.png",
                                                "saved.png",  "reset.png",   "edited.png"};

// The bet up, card 1's third digit up, card 3 on, a quick pick on card 1, a play, the payoff
// screen and back by Esc, the colour changer with the messages' colour mixed by the green slider
// held and moved ten columns right, saved, EXIT, the bankroll reset by the right button, card
// 2's fifth digit up and the first lamp, which saves the digits.
std::string KeysSession();

// The same by the mouse. The slider is taken where the keys take it, on its knob: at the green
// level the state file holds for the messages' colour.
std::string MouseSession(int storedGreen);

}  // namespace testing_support
