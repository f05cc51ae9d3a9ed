/*
 * Passes each line to the page's script as pointer and length, without a terminating zero.
 */
#include "platform/web/web_words.h"

#include <cstddef>

extern "C" void web_say(const char* text, std::size_t length);  // web_library.js

namespace platform::web {

void PageWords::Said(std::string_view line) {
  web_say(line.data(), line.size());
}

}  // namespace platform::web
