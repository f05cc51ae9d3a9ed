// The contact sheet of a game folder's font library: every text drawn by the game's own text
// output on the real display, then copied onto one picture at 1:1 and enlarged.
#include <algorithm>
#include <string>
#include <vector>

#include "asset_makers/file_writer.h"
#include "asset_makers/font_maker.h"
#include "graphics/fontb.h"
#include "graphics/pfnts.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/text_font.h"

namespace asset_makers {

namespace {

// A room as wide as the screen still fits when enlarged three times, with a margin of 8 on each
// side; a larger kScale needs a wider sheet.
constexpr int kSheetWidth = 8 + 3 * platform::kScreenWidth + 8;
constexpr int kScale = 3;

struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb kBackground{24, 24, 40}, kRoom{52, 52, 84}, kInk{255, 255, 255}, kLabel{255, 214, 90},
    kRule{110, 110, 150};

// A text as the game draws it: its pixels (1 = ink), width × rows.
struct Drawn {
  int width = 0, rows = 0;
  std::vector<uint8_t> ink;
};

// Sets b to the right of a with their top rows level; the rows that the lower one lacks stay
// blank.
Drawn Join(const Drawn& a, const Drawn& b) {
  Drawn out{a.width + b.width, std::max(a.rows, b.rows), {}};
  out.ink.assign(static_cast<std::size_t>(out.width * out.rows), 0);
  for (int y = 0; y < out.rows; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const Drawn& from = x < a.width ? a : b;
      const int fx = x < a.width ? x : x - a.width;
      if (y < from.rows) out.ink[y * out.width + x] = from.ink[y * from.width + fx];
    }
  }
  return out;
}

// Draws the text with PFNTS at the screen's top-left corner; a text wider than the screen is
// drawn in parts, which is the same since glyphs never overlap.
Drawn Draw(int font, std::string_view text) {
  graphics::PFNTS(0, 0, font, 15, "");  // loads the library and makes the font current
  fontb::UseFont(static_cast<int16_t>(font));
  // Measures with the current font, so UseFont must come first.
  const int width = fontb::MeasureFontText(text);
  fontb::FontDetails details;
  fontb::QueryCurrentFont(details);
  // Halving repeats until each part fits. A single character cannot be split, so one wider than
  // the screen is cut at its edge below.
  if (width > platform::kScreenWidth && text.size() > 1) {
    return Join(Draw(font, text.substr(0, text.size() / 2)),
                Draw(font, text.substr(text.size() / 2)));
  }
  // Without this, pixels of the text drawn before would be read back as ink of this one.
  platform::ClearScreen();
  graphics::PFNTS(0, details.pixelHeight, font, 15, text);
  Drawn out{std::min(width, platform::kScreenWidth), details.pixelHeight, {}};
  out.ink.assign(static_cast<std::size_t>(out.width * out.rows), 0);
  // Rows below the screen's edge cannot be read back and stay blank.
  for (int y = 0; y < out.rows && y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < out.width; ++x) out.ink[y * out.width + x] = platform::PixelAt(x, y) != 0;
  }
  return out;
}

// A picture of fixed width that grows downwards as content is added. Callers note the height
// before Grow, which is the first new row, and then draw into the rows gained.
struct Sheet {
  int height = 0;
  std::vector<Rgb> pixels;

  void Grow(int rows) {
    height += rows;
    // Rows are stored one after the other at a constant width, so growing leaves the pixels
    // already drawn in place.
    pixels.resize(static_cast<std::size_t>(kSheetWidth * height), kBackground);
  }
  void Put(int x, int y, Rgb c) {
    // Pixels outside the sheet are dropped, so a label or text that is too long is cut at the
    // right edge.
    if (x >= 0 && x < kSheetWidth && y >= 0 && y < height) pixels[y * kSheetWidth + x] = c;
  }
  void Box(int x, int y, int w, int h, Rgb c) {
    for (int j = 0; j < h; ++j) {
      for (int i = 0; i < w; ++i) Put(x + i, y + j, c);
    }
  }
  // A line of text in the display's 8 × 8 character font.
  void Label(int x, int y, std::string_view text, Rgb c) {
    // Unsigned, so that codes above 127 do not become negative.
    for (unsigned char ch : text) {
      const auto& glyph = platform::TextGlyph(ch);
      for (int r = 0; r < 8; ++r) {
        for (int b = 0; b < 8; ++b) {
          if (glyph[r] & (0x80 >> b)) Put(x + b, y + r, c);
        }
      }
      x += 8;
    }
  }
  void Text(int x, int y, const Drawn& d, int scale) {
    for (int j = 0; j < d.rows; ++j) {
      for (int i = 0; i < d.width; ++i) {
        if (d.ink[j * d.width + i]) Box(x + i * scale, y + j * scale, scale, scale, kInk);
      }
    }
  }
  // A text at 1:1 on its room, then enlarged below it.
  void Sample(const Drawn& d, int room) {
    const int top = height;
    // The plain copy, a gap of 4, the enlarged copy and a gap of 8: a text of 20 rows takes 20 + 4
    // + 60 + 8 = 92. The room is given in unscaled pixels.
    Grow(d.rows + 4 + d.rows * kScale + 8);
    Box(8, top, room, d.rows, kRoom);
    Text(8, top, d, 1);
    Box(8, top + d.rows + 4, room * kScale, d.rows * kScale, kRoom);
    Text(8, top + d.rows + 4, d, kScale);
  }
};

}  // namespace

void WriteFontContactSheet(const std::string& dir, const std::string& pngPath) {
  // The folder is set before the first PFNTS call, which loads the font library; only after that
  // call is there a count of loaded fonts.
  platform::SetGameFolder(dir);
  platform::SetGraphicsMode();
  graphics::PFNTS(0, 0, 1, 15, "");
  const int count = fontb::QueryFontCounts().loaded;

  Sheet sheet;
  sheet.Grow(24);
  sheet.Label(8, 8,
              "Font library " + platform::FirstFileMatching("*.fon").value_or("?") + ": " +
                  std::to_string(count) + " fonts; rooms shaded, text 1:1 and x3",
              kLabel);
  for (int k = 1; k <= count; ++k) {
    fontb::UseFont(static_cast<int16_t>(k));
    fontb::FontDetails d;
    fontb::QueryCurrentFont(d);
    const auto fonts = GameFonts();
    // Library fonts count from 1 and the plan from 0. A font beyond the plan gets no fitted texts,
    // only its title and the general samples.
    const GameFont* plan = k <= static_cast<int>(fonts.size()) ? &fonts[k - 1] : nullptr;
    std::string title =
        "Font " + std::to_string(k) + ": " + std::string(d.faceName.data(), d.faceName.size());
    while (!title.empty() && title.back() == ' ') title.pop_back();
    title += ", " + std::to_string(d.pointSize) + " pt, " + std::to_string(d.pixelHeight) + " rows";
    if (plan) title += " (at most " + std::to_string(plan->maxRows) + ")";
    int top = sheet.height;
    sheet.Grow(14);
    sheet.Box(0, top, kSheetWidth, 1, kRule);
    sheet.Label(8, top + 4, title, kLabel);
    if (plan) {
      top = sheet.height;
      sheet.Grow(12);
      sheet.Label(8, top + 2, plan->where, kRule);
      for (const FitText& fit : plan->fits) {
        if (fit.text.empty()) continue;
        // Draws with font k through the real screen, so the sheet shows what the game's text
        // output gives.
        const Drawn drawn = Draw(k, fit.text);
        top = sheet.height;
        sheet.Grow(12);
        sheet.Label(8, top + 2,
                    std::to_string(drawn.width) + " of " + std::to_string(fit.room) + " pixels",
                    kRule);
        // A text wider than its room gets shading as wide as itself; the overflow then shows only
        // in the label, as in 120 of 100 pixels.
        sheet.Sample(drawn, std::max(fit.room, drawn.width));
      }
    }
    // Capitals and small letters, then digits and signs, then codes from 0x80 up, written as
    // escapes so that each is exactly one byte.
    for (std::string_view sample : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz",
                                    "0123456789 $.,;:!?&()[]{}<>+-*/=_#%@'\"~^|\\`",
                                    "\x80\x81\x82\x83\x84\x85\x86\x87\x8e\x8f\x90\x94\x99\x9a"
                                    "\x9b\x9c\x9d\xa0\xa1\xa2\xa3\xa4\xa5\xa8\xab\xac\xad\xae"
                                    "\xaf\xe1\xe6\xf1\xf8\xfd"}) {
      // These samples have no room to fit, so they are drawn at 1:1 only, without shading.
      const Drawn drawn = Draw(k, sample);
      const int line = sheet.height;
      sheet.Grow(drawn.rows + 4);
      sheet.Text(8, line, drawn, 1);
    }
    sheet.Grow(6);
  }

  std::vector<uint8_t> rgb;
  rgb.reserve(sheet.pixels.size() * 3);
  // Flattens the pixels to red, green, blue byte triples, the three-channel form that WritePngFile
  // takes by default.
  for (const Rgb& p : sheet.pixels) rgb.insert(rgb.end(), {p.r, p.g, p.b});
  WritePngFile(pngPath, kSheetWidth, sheet.height, rgb);
}

}  // namespace asset_makers
