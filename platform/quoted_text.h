// A text that came from outside (a word of a script, a name in a recording) as a message shows
// it. Written raw, such a text could drive the terminal that shows the message (its escape
// sequences can retitle the window or clear the screen) or fill it with a word of many megabytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The longest part of a text that a message quotes.
constexpr std::size_t kMostQuotedBytes = 80;

// The text with every control character, every byte that is no part of UTF-8 and every
// direction override shown as an escape ("\x1b", "\n", "\\"), cut after kMostQuotedBytes of it
// with "... (N bytes)" telling its whole size.
std::string Quoted(std::string_view text);

}  // namespace platform
