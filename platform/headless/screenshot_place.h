// Where a script's screenshot is written. A script may come from a stranger (a recording sent
// with a bug report) and be run in anyone's folder, so a screenshot is a picture below the folder
// the run started in and nothing else: every folder on the way is a real folder (no symbolic
// link, however it is swapped while the run goes on), and the file is none that the game reads
// or writes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform::headless {

// Writes the PNG bytes as the file at the relative path (already checked by the script's reader:
// no absolute path, no part that begins with a dot, a name ending in .png) below the open folder
// start. The folders are opened one at a time inside the one before, and the file is made and
// renamed inside the last of them, so that nothing is looked up by a path twice. False, with why,
// when it may not or cannot be written.
bool WriteScreenshotBelow(int start, std::string_view path, std::span<const uint8_t> png,
                          std::string& why);

}  // namespace platform::headless
