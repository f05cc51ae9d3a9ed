#include "tests/support/colour_fixtures.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "graphics/pfnts.h"
#include "platform/display.h"
#include "platform/files.h"
#include "state/state_file.h"
#include "tests/support/game_screen.h"
#include "tests/support/png_images.h"
#include "tests/support/program_runs.h"
#include "tests/support/state_records.h"

namespace testing_support {

namespace {

bool HasFileNamedInAnyCase(const fs::path& dir, std::string name) {
  auto lower = [](std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  name = lower(name);
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (lower(entry.path().filename().string()) == name) return true;
  }
  return false;
}

}  // namespace

void MakeColourGameFolder(const fs::path& dir) {
  // This comes first, so that the loop below sees the pictures already made and fills only the
  // gaps.
  MakeGameFolder(dir);
  struct Box {
    std::string name;
    int width, height;
    uint8_t attribute;
  };
  // Each of these six boxes has an attribute of its own, while the ten digits added below share
  // 51.
  std::vector<Box> boxes = {{"plcard1.scr", 280, 160, 31}, {"stoplite.scr", 53, 17, 41},
                            {"upup.but", 21, 17, 21},      {"downup.but", 21, 17, 22},
                            {"CARDON.BUT", 21, 17, 23},    {"CARDOFF.BUT", 21, 17, 24}};
  for (int digit = 0; digit <= 9; ++digit) {
    boxes.push_back({"numb" + std::to_string(digit) + ".but", 17, 15, 51});
  }
  for (const Box& b : boxes) {
    // The names here mix cases, so an exact comparison could add a second file beside one that
    // differs only in case.
    if (HasFileNamedInAnyCase(dir, b.name)) continue;
    WritePicture(
        dir / b.name,
        Picture{b.width, b.height,
                std::vector<uint8_t>(static_cast<std::size_t>(b.width) * b.height, b.attribute)});
  }
}

int ColourPosition(int attribute) {
  const auto& list = state::EditableAttributes;
  const auto at = std::find(list.begin(), list.end(), attribute);
  // Without the throw, an unknown attribute would give the position just past the list's end, and
  // so records outside the colour groups.
  if (at == list.end()) throw std::invalid_argument("not an editable attribute");
  return static_cast<int>(at - list.begin());
}

ColourRecords ReadColourRecords(const fs::path& stateFile, int attribute) {
  const int at = ColourPosition(attribute);
  return ColourRecords{ReadMoneyRecord(stateFile, state::record::Colour(at)).ToWhole(),
                       ReadMoneyRecord(stateFile, state::record::Red(at)).ToWhole(),
                       ReadMoneyRecord(stateFile, state::record::Green(at)).ToWhole(),
                       ReadMoneyRecord(stateFile, state::record::Blue(at)).ToWhole()};
}

// The four values are written as given, with no check that they agree, so a test can also store a
// group whose colour value does not match its components.
void WriteColourRecords(const fs::path& stateFile, int attribute, const ColourRecords& records) {
  const int at = ColourPosition(attribute);
  WriteMoneyRecord(stateFile, state::record::Colour(at),
                   platform::Money::FromWhole(records.colour));
  WriteMoneyRecord(stateFile, state::record::Red(at), platform::Money::FromWhole(records.red));
  WriteMoneyRecord(stateFile, state::record::Green(at), platform::Money::FromWhole(records.green));
  WriteMoneyRecord(stateFile, state::record::Blue(at), platform::Money::FromWhole(records.blue));
}

ColourRecords Consistent(int red, int green, int blue) {
  // Consistent(63, 32, 1) gives 63 + 8192 + 65536 = 73791. Components must stay within 0 to 255,
  // or one carries into the next.
  return ColourRecords{red + 256 * green + 65536 * blue, red, green, blue};
}

std::vector<std::pair<int, int>> TextPixels(const fs::path& dir, int x, int y, int font,
                                            std::string_view text) {
  // Drawn on a scratch screen of attribute 0 in attribute 255.
  const platform::DisplayState saved = platform::display::state;
  const std::string savedFolder = platform::GameFolder();
  platform::SetGameFolder(dir.string());
  // On a cleared screen, any pixel that is not 0 after PFNTS belongs to the text.
  platform::display::state.pixels.fill(0);
  platform::display::state.mode = platform::kGraphicsModeNumber;  // text modes draw no font text
  graphics::PFNTS(x, y, font, 255, text);
  std::vector<std::pair<int, int>> set;
  // The pixels come out row by row, from left to right within a row, so lists from two calls can
  // be compared directly.
  for (int py = 0; py < platform::kScreenHeight; ++py) {
    for (int px = 0; px < platform::kScreenWidth; ++px) {
      if (platform::PixelAt(px, py) != 0) set.emplace_back(px, py);
    }
  }
  platform::display::state = saved;
  platform::SetGameFolder(savedFolder);
  return set;
}

// GoogleTest finds this overload by the argument's namespace. int{} prints numbers where a byte
// would be streamed as a character.
void PrintTo(const Image::Rgb& rgb, std::ostream* os) {
  *os << "(" << int{rgb.r} << ", " << int{rgb.g} << ", " << int{rgb.b} << ")";
}

}  // namespace testing_support
