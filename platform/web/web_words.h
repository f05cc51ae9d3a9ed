// The words the screen shows, said on the page: each line goes to the page's live region, which a
// screen reader reads out as it changes.
#pragma once

#include <string_view>

#include "platform/screen_words.h"

namespace platform::web {

class PageWords final : public WordsListener {
 public:
  void Said(std::string_view line) override;
};

}  // namespace platform::web
