// PFNTS: loads the fonts of the game folder's font library with the font toolbox and draws a text
// in one of them.
//
// The loaded fonts are kept from one call to the next while the library file and the toolbox's
// tables are as the last load left them, so that a text costs no reading of the file; a library
// that changed on disk is loaded again at the next call.
#include "graphics/pfnts.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "graphics/fontb.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/screen_words.h"

namespace graphics {

namespace pfnts {

// What the fonts now loaded were loaded from.
struct LoadedLibrary {
  bool valid = false;
  std::string folder, name;
  platform::FileIdentity identity;
  uint64_t generation = 0;  // the toolbox's tables as the load left them
};

LoadedLibrary loaded;

constexpr std::string_view kAllRequests = "N1/N2/N3/N4/N5/N6/N7/N8/N9/N10";

// The first font library of the game folder, in upper case; empty when there is none.
std::string LibraryName() {
  std::string name = platform::FirstFileMatching("*.fon").value_or("");
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name;
}

bool StillLoaded(const std::string& name, const std::optional<platform::FileIdentity>& identity) {
  return loaded.valid && identity && loaded.generation == fontb::toolbox.generation &&
         loaded.name == name && loaded.folder == platform::GameFolder() &&
         loaded.identity == *identity;
}

// Empties the toolbox's tables and loads the library's first ten fonts as fonts 1 to 10.
void LoadLibrary(const std::string& name, const std::optional<platform::FileIdentity>& identity) {
  loaded.valid = false;
  fontb::SetFontCapacity(10, 10);
  const int n = fontb::AddFontsFromFile(name);
  const int m = std::min(n, 10);
  const int length = 3 * m - 1 + (m == 10 ? m - 9 : 0);
  if (length < 0) platform::Fail(platform::kIllegalFunctionCall, name);
  fontb::LoadFontsBySpec(kAllRequests.substr(0, static_cast<std::size_t>(length)));
  if (identity) {
    loaded =
        LoadedLibrary{true, platform::GameFolder(), name, *identity, fontb::toolbox.generation};
  }
}

}  // namespace pfnts

void PFNTS(int x, int y, int font, int colour, std::string_view text) {
  const std::string name = pfnts::LibraryName();
  const auto identity = name.empty() ? std::nullopt : platform::IdentifyFile(name);
  if (!pfnts::StillLoaded(name, identity)) pfnts::LoadLibrary(name, identity);

  fontb::UseFont(static_cast<int16_t>(font));
  fontb::FontDetails details;
  fontb::QueryCurrentFont(details);
  fontb::SetFontDirection(0);
  fontb::SetFontColour(static_cast<int16_t>(colour));
  float penX = static_cast<float>(x), penY = static_cast<float>(y - details.pixelHeight);
  const int32_t width = fontb::DrawFontText(penX, penY, text);
  // Colour 0 is how a text is erased: the old text drawn again in the background's colour.
  if (width <= 0) return;
  const platform::ScreenBox box{x, y - details.pixelHeight, x + width - 1, y - 1};
  if (colour == 0) {
    platform::WordsCovered(box);
  } else {
    platform::WordsShown(box, text);
  }
}

}  // namespace graphics
