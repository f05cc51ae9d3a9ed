// Real font libraries: the raster fonts that Wine ships (Debian's fonts-wine, installed as test
// data by scripts/install-deps) are in the version 3.00 layout. The toolbox must read each font's
// header and draw every code of it as FreeType reads the same file.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_WINFONTS_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/fontb.h"
#include "graphics/fontb_internal.h"
#include "platform/display.h"
#include "platform/files.h"
#include "tests/support/font_fixtures.h"

namespace {

using namespace testing_support;
using fontb::toolbox;
using fontb::internal::HeaderWord;
namespace field = fontb::internal::field;

const fs::path kWineFonts = "/usr/share/wine/fonts";

std::vector<std::string> WineLibraries() {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(kWineFonts, error)) {
    if (entry.path().extension() == ".fon") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class WineFonts : public FontToolboxTest {
 protected:
  void SetUp() override {
    FontToolboxTest::SetUp();
    libraries = WineLibraries();
    if (libraries.empty()) GTEST_SKIP() << "no Wine fonts in " << kWineFonts;
    platform::SetGameFolder(kWineFonts.string());
    ASSERT_EQ(FT_Init_FreeType(&ft), 0);
  }
  void TearDown() override {
    if (ft != nullptr) FT_Done_FreeType(ft);
    FontToolboxTest::TearDown();
  }
  std::vector<std::string> libraries;
  FT_Library ft = nullptr;
};

// Every font of every library, against FreeType: the header's facts, and for every code its
// width, its height and each of its pixels.
TEST_F(WineFonts, EveryFontReadsAndDrawsAsFreeTypeReadsIt) {
  int fonts = 0, compared = 0, codes = 0, refused = 0;
  for (const std::string& name : libraries) {
    SCOPED_TRACE(name);
    const std::string path = (kWineFonts / name).string();
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(ft, path.c_str(), -1, &face), 0);
    const long faces = face->num_faces;
    FT_Done_Face(face);

    fontb::SetFontCapacity(20, 20);
    const int16_t registered = fontb::AddFontsFromFile(name);
    EXPECT_EQ(toolbox.LastFontError, 0);
    ASSERT_EQ(registered, faces);
    fonts += registered;
    std::string requests;
    for (int k = 1; k <= registered; ++k) requests += (k > 1 ? "/N" : "N") + std::to_string(k);
    fontb::LoadFontsBySpec(requests);
    ASSERT_EQ(toolbox.LoadedCount, registered);
    fontb::SetFontCharMapping(1);  // codes as they are, as FreeType has them
    for (int k = 1; k <= registered; ++k) {
      SCOPED_TRACE("font " + std::to_string(k));
      ASSERT_EQ(FT_New_Face(ft, path.c_str(), k - 1, &face), 0);
      ++compared;
      FT_WinFNT_HeaderRec h;
      ASSERT_EQ(FT_Get_WinFNT_Header(face, &h), 0);
      EXPECT_EQ(h.version, 0x0300);
      fontb::UseFont(static_cast<int16_t>(k));
      fontb::FontDetails d;
      fontb::QueryCurrentFont(d);
      const fontb::FontEntry& entry = toolbox.LoadedFonts[static_cast<std::size_t>(k - 1)];
      EXPECT_EQ(Trim(d.faceName), face->family_name);
      EXPECT_EQ(d.pointSize, h.nominal_point_size);
      EXPECT_EQ(d.pixelHeight, h.pixel_height);
      EXPECT_EQ(d.pixelWidth, h.pixel_width);
      EXPECT_EQ(d.ascent, h.ascent);
      EXPECT_EQ(d.averageWidth, h.avg_width);
      EXPECT_EQ(d.maximumWidth, h.max_width);
      EXPECT_EQ(HeaderWord(entry, field::kVerticalResolution), h.vertical_resolution);
      EXPECT_EQ(HeaderWord(entry, field::kHorizontalResolution), h.horizontal_resolution);
      ASSERT_EQ(FT_Select_Size(face, 0), 0);
      int unlike = 0;
      for (int code = h.first_char; code <= h.last_char; ++code) {
        ++codes;
        // FreeType's glyph index 0 is the default character; code c is index c − first + 1.
        const bool read = FT_Load_Glyph(face, static_cast<FT_UInt>(code - h.first_char + 1),
                                        FT_LOAD_RENDER | FT_LOAD_MONOCHROME) == 0;
        platform::ClearScreen();
        float x = 0, y = 0;
        const int width = fontb::DrawFontText(x, y, std::string(1, static_cast<char>(code)));
        if (!read) {
          // A few glyphs reach past the end that FreeType takes the resource to have: those
          // it refuses, and the toolbox must at least stay inside the glyph's cell.
          ++refused;
          EXPECT_EQ(CountLitOutside(0, 0, width - 1, d.pixelHeight - 1), 0) << code;
          continue;
        }
        const FT_Bitmap& b = face->glyph->bitmap;
        bool same = static_cast<int>(b.width) == width &&
                    static_cast<int>(b.rows) == d.pixelHeight &&
                    CountLitOutside(0, 0, width - 1, d.pixelHeight - 1) == 0;
        for (unsigned r = 0; same && r < b.rows; ++r) {
          for (unsigned c = 0; c < b.width; ++c) {
            const bool set =
                b.buffer[r * static_cast<unsigned>(b.pitch) + c / 8] & (0x80 >> (c % 8));
            if (set != (platform::PixelAt(static_cast<int>(c), static_cast<int>(r)) != 0)) {
              same = false;
            }
          }
        }
        if (!same && ++unlike <= 3) ADD_FAILURE() << "code " << code << " width " << width;
      }
      EXPECT_EQ(unlike, 0);
      FT_Done_Face(face);
    }
  }
  EXPECT_GE(fonts, 70);
  EXPECT_EQ(compared, fonts);
  EXPECT_LT(refused * 100, codes);
  RecordProperty("fonts", fonts);
  RecordProperty("compared", compared);
  RecordProperty("codes", codes);
  RecordProperty("refused", refused);
  std::printf("%d fonts, %d compared with FreeType, %d codes, %d refused by FreeType\n", fonts,
              compared, codes, refused);
}

// MS Sans Serif measures a text as the sum of its glyphs' widths, and the text lies within them.
TEST_F(WineFonts, MsSansSerifMeasuresAndDrawsAText) {
  fontb::SetFontCapacity(10, 10);
  ASSERT_GT(fontb::AddFontsFromFile("sserife.fon"), 0);
  ASSERT_GT(fontb::LoadFontsBySpec("N1"), 0);
  fontb::FontDetails d;
  fontb::QueryCurrentFont(d);
  EXPECT_EQ(Trim(d.faceName), "MS Sans Serif");
  const int32_t width = fontb::MeasureFontText("ABC");
  EXPECT_GT(width, 10);
  EXPECT_LT(width, 40);
  float x = 10, y = 10;
  EXPECT_EQ(fontb::DrawFontText(x, y, "ABC"), width);
  EXPECT_EQ(toolbox.LastFontError, 0);
  EXPECT_GT(CountLit(), 20);
  EXPECT_EQ(CountLitOutside(10, 10, 10 + width - 1, 10 + d.pixelHeight - 1), 0);
}

}  // namespace
