// Fuzzes the font toolbox with a font library file: registering its fonts, loading them by
// requests, drawing every code in every direction, and PFNTS over the same folder.
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/fuzz_folder.h"
#include "graphics/fontb.h"
#include "graphics/pfnts.h"
#include "platform/display.h"
#include "platform/error.h"
#include "platform/files.h"

namespace {

const std::string& Folder() {
  return fuzzing::ScratchFolder("fonts");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(Folder() + "/fuzz.fon", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  platform::SetGameFolder(Folder());
  platform::SetGraphicsMode();
  fontb::ResetFontToolbox();

  fontb::AddFontsFromFile("fuzz.fon");
  // The input's first bytes as a request text too, then every font by number.
  const std::string requests(reinterpret_cast<const char*>(data), size < 24 ? size : 24);
  fontb::LoadFontsBySpec(requests);
  fontb::SetFontCapacity(10, 10);
  fontb::AddFontsFromFile("fuzz.fon");
  fontb::LoadFontsBySpec("N1/N2/N3/N4/N5/N6/N7/N8/N9/N10");
  std::string all;
  for (int code = 0; code < 256; ++code) all.push_back(static_cast<char>(code));
  const int16_t loaded = fontb::QueryFontCounts().loaded;
  for (int16_t font = 1; font <= loaded; ++font) {
    fontb::UseFont(font);
    fontb::FontDetails details;
    fontb::QueryCurrentFont(details);
    for (int16_t direction = 0; direction < 4; ++direction) {
      fontb::SetFontDirection(direction);
      float x = 160, y = 100;
      fontb::DrawFontText(x, y, all);
    }
    fontb::MeasureFontText(all);
  }

  try {
    graphics::PFNTS(10, 100, 1, 15, "Korvell");
    graphics::PFNTS(10, 150, 12, -15, all);
  } catch (const platform::PlatformError&) {
    // No usable font: the run would end with its message.
  }
  return 0;
}
