// Forged and damaged font libraries: each gets the toolbox's own answer and nothing worse. Run
// under the sanitizers, these also show that no number of a file leads a read outside it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "asset_makers/font_library.h"
#include "graphics/fontb.h"
#include "graphics/pfnts.h"
#include "platform/display.h"
#include "platform/error.h"
#include "tests/support/font_fixtures.h"
#include "tests/support/platform_errors.h"

namespace {

using namespace testing_support;
using fontb::toolbox;
using Bytes = std::vector<uint8_t>;

// Face and height are set here; the other fields keep the defaults of FixtureFontDesign.
FixtureFontDesign Design(const std::string& face, uint16_t height) {
  FixtureFontDesign design;
  design.face = face;
  design.pixelHeight = height;
  return design;
}

// The order fixes the indices used by the forgeries: Resource(b, 0) is "First" and Resource(b, 1)
// is "Second", so damage at index 1 leaves the first font as it was built.
const std::vector<FixtureFontDesign> kTwo = {Design("First", 8), Design("Second", 10)};

std::size_t Resource(const Bytes& b, std::size_t k) {
  return ResourceStart(b, k);
}
// Every character table entry of font k gets the same width and offset.
void ForgeTable(Bytes& b, std::size_t k, uint16_t width, uint16_t offset) {
  const std::size_t r = Resource(b, k);
  // Bytes 95 and 96 of a font resource hold its first and last character, both inclusive, hence
  // the + 1: characters 32 to 34 make 3 entries.
  const int count = b[r + 96] - b[r + 95] + 1;
  for (int i = 0; i < count; ++i) {
    // An entry is two words, the width and then the bitmap offset, and the table starts at byte
    // 118: entry 2 has its width at 126 and its offset at 128.
    PutWord(b, r + 118 + 4 * i, width);
    PutWord(b, r + 118 + 4 * i + 2, offset);
  }
}

// Something and Nothing both require that PFNTS raises no error; they differ in whether a pixel is
// lit.
enum class Drawn { Something, Nothing, IllegalFunctionCall };

struct BadLibrary {
  const char* what;
  // Changes a freshly built library in place, before it is written to disk.
  std::function<void(Bytes&)> forge;
  // What AddFontsFromFile returns, and LastFontError straight after it.
  int16_t registered, addError;
  int16_t loaded, loadError;  // of "N1/N2"
  Drawn pfnts;                // by PFNTS in font 1
};

// Where registering stops at the second font, the first stays registered and N1/N2 still loads two
// fonts. Where it stops in the tables before the fonts, none is registered and the load gives
// error 8. A wrong data size passes registration and shows, if at all, in the load.
const BadLibrary kBad[] = {
    {"cut inside the resource table",
     [](Bytes& b) { b.resize(asset_makers::library_layout::kResourceTable + 20); }, 0, 62, 0, 8,
     Drawn::IllegalFunctionCall},
    {"cut inside the second font", [](Bytes& b) { b.resize(Resource(b, 1) + 150); }, 1, 62, 2, 0,
     Drawn::Something},
    {"cut before the signature", [](Bytes& b) { b.resize(20); }, 0, 62, 0, 8,
     Drawn::IllegalFunctionCall},
    {"new header past the end", [](Bytes& b) { PutWord(b, 60, 0xFFF0); }, 0, 62, 0, 8,
     Drawn::IllegalFunctionCall},
    {"resource table past the end", [](Bytes& b) { PutWord(b, 0x80 + 34, 0xFFF0); }, 0, 62, 0, 8,
     Drawn::IllegalFunctionCall},
    {"second font past the end",
     [](Bytes& b) { PutWord(b, asset_makers::library_layout::FontEntryAt(1), 0xFFFF); }, 1, 62, 2,
     0, Drawn::Something},
    {"an alignment shift beyond any file",
     [](Bytes& b) { PutWord(b, asset_makers::library_layout::kResourceTable, 40); }, 0, 62, 0, 8,
     Drawn::IllegalFunctionCall},
    {"a block of sixty thousand entries that the file does not hold",
     [](Bytes& b) { PutWord(b, asset_makers::library_layout::kResourceTable + 4, 60000); }, 0, 62,
     0, 8, Drawn::IllegalFunctionCall},
    {"face name past the end", [](Bytes& b) { PutLong(b, Resource(b, 1) + 105, 0x7FFFFFFF); }, 1,
     62, 2, 0, Drawn::Something},
    {"data claimed past the end of the file",
     [](Bytes& b) { PutLong(b, Resource(b, 1) + 2, static_cast<uint32_t>(b.size() + 500)); }, 2, 0,
     1, 62, Drawn::Something},
    {"zero-size first font", [](Bytes& b) { PutLong(b, Resource(b, 0) + 2, 0); }, 2, 0, 2, 0,
     Drawn::Nothing},
    {"huge first font", [](Bytes& b) { PutLong(b, Resource(b, 0) + 2, 0xFFFFFFFF); }, 2, 0, 0, 12,
     Drawn::Nothing},
    {"bitmaps outside the font", [](Bytes& b) { ForgeTable(b, 0, 5, 0xFFFF); }, 2, 0, 2, 0,
     Drawn::Nothing},
    {"bitmaps before the font's data", [](Bytes& b) { ForgeTable(b, 0, 5, 3); }, 2, 0, 2, 0,
     Drawn::Nothing},
    {"glyphs wider than the font", [](Bytes& b) { ForgeTable(b, 0, 0xFFFF, 200); }, 2, 0, 2, 0,
     Drawn::Nothing},
    {"glyphs taller than the font", [](Bytes& b) { PutWord(b, Resource(b, 0) + 88, 0xFFFF); }, 2, 0,
     2, 0, Drawn::Nothing},
    {"a character range with no table behind it",
     [](Bytes& b) {
       const std::size_t r = Resource(b, 0);
       PutLong(b, r + 2, 130);  // one block: room for three table entries
       // Characters 0 to 255 need 256 entries, or 1024 bytes, while the font now ends at 130,
       // after three. The default character, 250, has no entry either, so falling back to it does
       // not help.
       b[r + 95] = 0;
       b[r + 96] = 255;
       b[r + 97] = 250;
     },
     2, 0, 2, 0, Drawn::Nothing},
    {"only a vector font and a broken one",
     [](Bytes& b) {
       // The type word rules out each font without an error: nothing is registered, LastFontError
       // is 0, and the load that follows answers 8.
       PutWord(b, Resource(b, 0) + 66, 1);
       PutWord(b, Resource(b, 1) + 66, 0x80);
     },
     0, 0, 0, 8, Drawn::IllegalFunctionCall},
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in a failure
// instead of its raw bytes.
void PrintTo(const BadLibrary& c, std::ostream* os) {
  *os << c.what;
}

class BadInput : public FontToolboxTest, public ::testing::WithParamInterface<BadLibrary> {};

TEST_P(BadInput, GetsTheToolboxsAnswerAndNothingWorse) {
  const BadLibrary& c = GetParam();
  Bytes library = FixtureLibrary(kTwo);
  c.forge(library);
  Write("bad.fon", library);

  // Each error is checked before the next toolbox call, which may replace it.
  EXPECT_EQ(fontb::AddFontsFromFile("bad.fon"), c.registered);
  EXPECT_EQ(toolbox.LastFontError, c.addError);
  EXPECT_EQ(fontb::LoadFontsBySpec("N1/N2"), c.loaded);
  EXPECT_EQ(toolbox.LastFontError, c.loadError);
  // Every code in every direction, wherever it points.
  std::string all;
  // Built by push_back so that code 0 is part of the text and does not end it.
  for (int code = 0; code < 256; ++code) all.push_back(static_cast<char>(code));
  for (int16_t d = 0; d < 4; ++d) {
    fontb::SetFontDirection(d);
    for (int16_t font = 1; font <= 2; ++font) {
      fontb::UseFont(font);
      // Set afresh for each text because DrawFontText moves the pen. Nothing is expected of the
      // results here: the calls are made for the reads they cause.
      float x = 160, y = 100;
      fontb::DrawFontText(x, y, all);
      fontb::MeasureFontText(all);
    }
  }

  // The loops above leave toolbox settings and pixels behind; CountLit below must see just what
  // PFNTS draws.
  fontb::ResetFontToolbox();
  platform::ClearScreen();
  const int error = ErrorNumberOf([] {
    // Font 3 of two is font 1 again.
    for (int font : {1, 3}) graphics::PFNTS(10, 100, font, 15, "Korvell");
  });
  switch (c.pfnts) {
    case Drawn::IllegalFunctionCall:
      EXPECT_EQ(error, platform::kIllegalFunctionCall);
      break;
    case Drawn::Something:
      EXPECT_EQ(error, 0);
      EXPECT_GT(CountLit(), 0);
      break;
    case Drawn::Nothing:
      EXPECT_EQ(error, 0);
      EXPECT_EQ(CountLit(), 0);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BadInput, ::testing::ValuesIn(kBad),
                         [](const ::testing::TestParamInfo<BadLibrary>& param) {
                           std::string name;
                           // GoogleTest takes only letters, digits and underscores in a test name,
                           // and names must differ: "zero-size first font" becomes
                           // "zerosizefirstfont".
                           for (const char* p = param.param.what; *p; ++p) {
                             if (std::isalnum(static_cast<unsigned char>(*p))) name.push_back(*p);
                           }
                           return name;
                         });

TEST_F(BadInput, TheDataStoreHasACeiling) {
  Bytes library = FixtureLibrary(kTwo);
  // Each claims 3 MiB: together above the ceiling, although the file is small.
  PutLong(library, Resource(library, 0) + 2, 3u << 20);
  PutLong(library, Resource(library, 1) + 2, 3u << 20);
  Write("big.fon", library);
  // Registering does not hold the claimed sizes against the file, so both fonts are accepted and
  // it is the load that refuses them.
  ASSERT_EQ(fontb::AddFontsFromFile("big.fon"), 2);
  EXPECT_EQ(fontb::LoadFontsBySpec("N1"), 0)
      << "one alone is under the ceiling but not in the file";
  EXPECT_EQ(toolbox.LastFontError, 62);
  // The sum, 6 MiB, brings kTooLarge, although the first font alone has just given 62 for its
  // lacking bytes.
  EXPECT_EQ(fontb::LoadFontsBySpec("N1/N2"), 0);
  EXPECT_EQ(toolbox.LastFontError, fontb::kTooLarge);
  // A refused load leaves no half-loaded font and no data behind.
  EXPECT_EQ(toolbox.LoadedCount, 0);
  EXPECT_TRUE(toolbox.FontDataStore.empty());
}

}  // namespace
