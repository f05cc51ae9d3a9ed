// The picture reader and the helpers WP, PLCARD and BUPDN13, on the display in memory.
#include "graphics/pictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/error.h"
#include "platform/files.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/platform_errors.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::PixelAt;
using testing_support::Failure;
using testing_support::FailureOf;
using testing_support::PatternPicture;
using testing_support::PictureDesign;
using testing_support::TempFolder;

constexpr int kW = platform::kScreenWidth, kH = platform::kScreenHeight;

// A game folder of its own and a black screen for every test.
class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetGameFolder(folder_.Path().string());
    platform::SetGraphicsMode();
  }
  // The game folder is set through a free function rather than held by the fixture, so without
  // this reset later tests in the same process would still point at this test's folder.
  void TearDown() override { platform::SetGameFolder("."); }

  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    testing_support::WriteFileBytes(folder_.Path() / name, bytes);
    platform::SetGameFolder(folder_.Path().string());  // a fresh listing of the folder
  }
  // Goes through the byte overload, so a picture built from a design also gets the fresh folder
  // listing.
  void Write(const std::string& name, const PictureDesign& design) {
    Write(name, testing_support::PictureFileBytes(design));
  }

  static void FillScreen(int attribute) {
    platform::DrawLine(0, 0, kW - 1, kH - 1, attribute, platform::LineKind::FilledBox);
  }
  // Returns a copy of the pixels, so a snapshot stays as it was while later calls draw.
  static std::vector<uint8_t> Screen() {
    const auto& p = platform::display::state.pixels;
    return {p.begin(), p.end()};
  }

  TempFolder folder_;
};

// ---- BUPDN13 ----

// The button (x1, y1)–(x2, y2) = (20, 30)–(60, 55), outline 255, shadow 8, highlight 15, face 7.
constexpr int kX1 = 20, kY1 = 30, kX2 = 60, kY2 = 55;
// These four colours and kUntouched all differ, so a pixel with the wrong value shows which ring
// was painted in its place, or that nothing was painted there.
constexpr int kOutline = 255, kShadow = 8, kHighlight = 15, kFace = 7;
constexpr int kUntouched = 99;

// State 0 draws the raised button and -1 the pressed one.
void Button(int state) {
  graphics::BUPDN13(state, kX1, kY1, kX2, kY2, kOutline, kShadow, kHighlight, kFace);
}

// Both ends are inclusive: with the corners above, the panel covers columns 24 to 57 and rows 34
// to 52.
bool InPanel(int x, int y) {
  return x >= kX1 + 4 && x <= kX2 - 3 && y >= kY1 + 4 && y <= kY2 - 3;
}

// The inner panel: top row and left column lit (highlight raised, shadow pressed), bottom row and
// right column the other, the inside face. The two corners where a lit and a dark edge meet take
// the dark edge's colour.
int Panel(int x, int y, bool pressed) {
  const int lit = pressed ? kShadow : kHighlight, dark = pressed ? kHighlight : kShadow;
  // Must come before the lit test, because two corners satisfy both. Raised, pixel (57, 34) is in
  // the right column and in the top row, and this order gives it the shadow 8, not the highlight
  // 15.
  if (x == kX2 - 3 || y == kY2 - 3) return dark;
  if (x == kX1 + 4 || y == kY1 + 4) return lit;
  return kFace;
}

// The raised button from the outside in: outline margin (two pixels on the left, one elsewhere),
// shadow ring, face ring, outline band (two pixels left and top, one right and bottom), panel.
int Raised(int x, int y) {
  // The tests run from the outside in, and each relies on the earlier ones having returned. Past
  // this line a pixel lies in columns 18 to 61 and rows 29 to 56.
  if (x < kX1 - 2 || x > kX2 + 1 || y < kY1 - 1 || y > kY2 + 1) return kUntouched;
  if (x < kX1 || x > kX2 || y < kY1 || y > kY2) return kOutline;
  if (x == kX1 || x == kX2 || y == kY1 || y == kY2) return kShadow;
  if (x == kX1 + 1 || x == kX2 - 1 || y == kY1 + 1 || y == kY2 - 1) return kFace;
  // What is left between the face ring and the panel is the outline band: columns 22 and 23 on the
  // left, 58 on the right, rows 32 and 33 at the top, 53 at the bottom.
  if (!InPanel(x, y)) return kOutline;
  return Panel(x, y, false);
}

// Compares the whole screen, so stray pixels far from the button fail as well as wrong ones inside
// it.
void ExpectScreen(const std::function<int(int, int)>& expected, const std::string& what) {
  int wrong = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // The increment sits behind the comparison, so it counts mismatches alone. It goes on
      // counting after the fifth, which limits the messages but leaves the total below correct.
      if (PixelAt(x, y) != expected(x, y) && ++wrong <= 5) {
        // Converted to int because a byte-sized pixel would be streamed as a character, not a
        // number.
        ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << int{PixelAt(x, y)}
                      << ", expected " << expected(x, y);
      }
    }
  }
  EXPECT_EQ(wrong, 0) << what;
}

TEST_F(PictureTest, RaisedButtonIsItsRingsFromTheOutsideIn) {
  FillScreen(kUntouched);
  Button(0);
  ExpectScreen(Raised, "raised");
}

TEST_F(PictureTest, PressingARaisedButtonTurnsOnlyItsPanelsEdgesOver) {
  FillScreen(kUntouched);
  Button(0);
  Button(-1);
  // Outside the panel the expected picture is still the raised one, so pressing must leave the
  // rings of the earlier call alone.
  ExpectScreen([](int x, int y) { return InPanel(x, y) ? Panel(x, y, true) : Raised(x, y); },
               "pressed");
}

TEST_F(PictureTest, PressingANeverDrawnButtonPaintsOnlyThePanel) {
  FillScreen(kUntouched);
  Button(-1);
  ExpectScreen([](int x, int y) { return InPanel(x, y) ? Panel(x, y, true) : kUntouched; },
               "pressed alone");
}

TEST_F(PictureTest, StatesOtherThanRaisedAndPressedDrawNothing) {
  // 1 and -2 are the direct neighbours of the two drawing states, and 32767 is the largest signed
  // 16-bit value.
  for (int state : {1, 2, -2, 32767}) {
    FillScreen(kUntouched);
    Button(state);
    ExpectScreen([](int, int) { return kUntouched; }, "state " + std::to_string(state));
  }
}

// Releasing repaints over the pressed panel, so any edge pixel that kept its pressed colour would
// make the two snapshots differ.
TEST_F(PictureTest, PressThenReleaseEndsWithExactlyTheRaisedButton) {
  FillScreen(kUntouched);
  Button(0);
  const auto raised = Screen();
  Button(-1);
  Button(0);
  EXPECT_EQ(Screen(), raised);
}

TEST_F(PictureTest, ButtonsReachingPastTheScreenAreClipped) {
  graphics::BUPDN13(0, 0, 0, 30, 20, kOutline, kShadow, kHighlight, kFace);
  // Crosses the right and bottom edges of the screen. Its panel starts at (304, 194) and would end
  // at (327, 207), so the screen's last pixel falls on the inside face, as checked below.
  graphics::BUPDN13(0, 300, 190, 330, 210, kOutline, kShadow, kHighlight, kFace);
  graphics::BUPDN13(-1, -50, -50, -10, -10, kOutline, kShadow, kHighlight, kFace);
  const auto drawn = Screen();
  // Wholly off the screen to the right or below, on lines or columns that are on it.
  graphics::BUPDN13(0, 330, 190, 360, 230, kOutline, kShadow, kHighlight, kFace);
  // The outline margin starts one row above the button, at 204, which is still below the last row,
  // 199. A clip that moved coordinates to the nearest edge would leave a line on row 199.
  graphics::BUPDN13(0, 100, 205, 140, 230, kOutline, kShadow, kHighlight, kFace);
  EXPECT_EQ(Screen(), drawn);
  EXPECT_EQ(PixelAt(0, 0), kShadow);  // the button's own corner; its outline is off the screen
  EXPECT_EQ(PixelAt(kW - 1, kH - 1), kFace);
}

// ---- The picture format ----

TEST_F(PictureTest, LoadSegmentAndOffsetDoNotMatter) {
  std::vector<uint8_t> first;
  const std::pair<uint16_t, uint16_t> headers[] = {
      {0, 0}, {0xA000, 0}, {0xFFFF, 0xFFFF}, {7, 0x1234}};
  for (auto [segment, offset] : headers) {
    PictureDesign design = PatternPicture(21, 17);
    design.segment = segment;
    design.offset = offset;
    Write("pic.but", design);
    platform::ClearScreen();
    graphics::WP(40, 50, "pic.but");
    // The first header's screen becomes the reference, so that round compares with itself and the
    // later three with it.
    if (first.empty()) first = Screen();
    EXPECT_EQ(Screen(), first) << "segment " << segment << ", offset " << offset;
  }
}

TEST_F(PictureTest, WidthFieldCountsBitsSoA21PixelImageHas168) {
  // Written by hand: 168 in the width field, 17 rows.
  std::vector<uint8_t> bytes = {0xFD, 0, 0, 0, 0, 0, 0, 168, 0, 17, 0};
  const int length = 4 + 21 * 17;
  // The length is stored low byte first: 4 bytes of width and height plus 357 pixels make 361, or
  // 0x169, so byte 5 gets 0x69 and byte 6 gets 1.
  bytes[5] = static_cast<uint8_t>(length & 0xFF);
  bytes[6] = static_cast<uint8_t>(length >> 8);
  // Each row repeats the values 100 to 120, so a reader that took a wrong row length would shift
  // the later rows.
  for (int i = 0; i < 21 * 17; ++i) bytes.push_back(static_cast<uint8_t>(100 + i % 21));
  Write("wide.but", bytes);
  FillScreen(kUntouched);
  graphics::WP(10, 10, "wide.but");
  for (int column = 0; column < 21; ++column) {
    EXPECT_EQ(PixelAt(10 + column, 10), 100 + column);
    // Row 26 is the last of the 17. An error in the row length adds up from row to row and is
    // largest here.
    EXPECT_EQ(PixelAt(10 + column, 26), 100 + column);
  }
  // The first pixel to the right of the picture and, on the next line, the first one below it.
  EXPECT_EQ(PixelAt(31, 10), kUntouched);
  EXPECT_EQ(PixelAt(10, 27), kUntouched);
}

TEST_F(PictureTest, PuttingAPictureTwiceOntoBlackLeavesBlack) {
  Write("pic.scr", PatternPicture(60, 40));
  std::vector<uint8_t> buffer(4900, 0);
  graphics::LoadPictureFile("pic.scr", buffer);
  graphics::PutPicture(100, 100, buffer);
  // Shows that the first put did draw. Without this check, a put that did nothing would also end
  // with a black screen.
  EXPECT_EQ(PixelAt(100, 100), 2);
  graphics::PutPicture(100, 100, buffer);
  EXPECT_EQ(Screen(), std::vector<uint8_t>(kW * kH, 0));
}

TEST_F(PictureTest, PutCombinesEachPixelWithTheScreenByExclusiveOr) {
  Write("pic.scr", PatternPicture(8, 8, 40));
  std::vector<uint8_t> buffer(4900, 0);
  graphics::LoadPictureFile("pic.scr", buffer);
  FillScreen(0x5A);
  graphics::PutPicture(3, 4, buffer);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // For the first pixel the pattern gives 1 + 40 = 41 (0x29), and 0x29 ^ 0x5A is 0x73.
      EXPECT_EQ(PixelAt(3 + x, 4 + y), (1 + (40 + x + 3 * y) % 255) ^ 0x5A);
    }
  }
  EXPECT_EQ(PixelAt(11, 4), 0x5A);
}

TEST_F(PictureTest, WPWithASmallerPictureLeavesTheRestOfItsBoxBlack) {
  Write("small.but", PatternPicture(5, 4));
  FillScreen(kUntouched);
  graphics::WP(30, 40, "small.but");
  // The loops go past the 21 × 17 box on all four sides, so a box cleared too large is caught too.
  for (int y = 39; y <= 58; ++y) {
    for (int x = 29; x <= 52; ++x) {
      const bool inBox = x >= 30 && x <= 50 && y >= 40 && y <= 56;
      const bool inPicture = x < 35 && y < 44 && inBox;
      const int expected =
          inPicture ? 1 + (1 + (x - 30) + 3 * (y - 40)) % 255 : (inBox ? 0 : kUntouched);
      EXPECT_EQ(PixelAt(x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(PictureTest, WPWithALargerPictureCombinesItsOverhangWithTheScreen) {
  Write("large.but", PatternPicture(30, 20));
  FillScreen(kUntouched);
  graphics::WP(30, 40, "large.but");
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 30; ++x) {
      const int pixel = 1 + (1 + x + 3 * y) % 255;
      const bool inBox = x <= 20 && y <= 16;
      // Inside the box the picture meets black and shows as it is: 22 at x = 20, y = 0. One column
      // further it meets the fill, and 23 ^ 99 gives 116.
      EXPECT_EQ(PixelAt(30 + x, 40 + y), inBox ? pixel : pixel ^ kUntouched) << x << "," << y;
    }
  }
  EXPECT_EQ(PixelAt(60, 40), kUntouched);
}

TEST_F(PictureTest, BytesAfterTheImageAreIgnored) {
  PictureDesign plain = PatternPicture(21, 17);
  PictureDesign padded = plain;
  padded.extra.assign(500, 0xEE);  // within L, after the pixels
  std::vector<uint8_t> trailing = testing_support::PictureFileBytes(plain);
  trailing.insert(trailing.end(), 300, 0xDD);  // after 7 + L
  Write("plain.but", plain);
  Write("padded.but", padded);
  Write("trailing.but", trailing);
  graphics::WP(0, 0, "plain.but");
  const auto expected = Screen();
  for (const char* name : {"padded.but", "trailing.but"}) {
    platform::ClearScreen();
    graphics::WP(0, 0, name);
    EXPECT_EQ(Screen(), expected) << name;
  }
}

TEST_F(PictureTest, ImageBytesBeyondTheBufferAreDroppedWhenTheImageFits) {
  PictureDesign design = PatternPicture(10, 10);
  design.extra.assign(900, 0xEE);  // L = 1004
  Write("long.but", design);
  // A 200-byte buffer inside a larger block: nothing past it may change.
  std::vector<uint8_t> block(400, 0xC3);
  // The span covers the first half of the block, and the 0xC3 bytes behind it act as a guard that
  // shows a write past the end.
  std::span<uint8_t> buffer(block.data(), 200);
  std::fill(buffer.begin(), buffer.end(), 0);
  graphics::LoadPictureFile("long.but", buffer);
  for (std::size_t i = 200; i < block.size(); ++i) ASSERT_EQ(block[i], 0xC3) << i;
  EXPECT_EQ(block[0], 80);  // width field, low byte
  // Width, height and pixels take 104 bytes, so this byte belongs to the tail: the tail is kept as
  // far as the buffer reaches and dropped after that.
  EXPECT_EQ(block[199], 0xEE);

  // The helpers' own buffers: a picture with a long tail still draws.
  design.extra.assign(60000, 0xEE);
  Write("long.but", design);
  graphics::WP(5, 5, "long.but");
  EXPECT_EQ(PixelAt(5, 5), 2);
  // The picture's bottom-right pixel, column 9 and row 9, which should come out as 38.
  EXPECT_EQ(PixelAt(14, 14), 1 + (1 + 9 + 27) % 255);
}

// A picture file's header counts its bytes: a file far longer draws as fast as a short one, and
// a count past what the whole screen could show is refused.
TEST_F(PictureTest, OnlyTheBytesTheHeaderCountsAreRead) {
  Write("tail.but", PatternPicture(10, 10));
  // Growing the file writes no data, so the test itself is quick, while a reader that took in the
  // whole file would need 64 GB.
  std::filesystem::resize_file(folder_.Path() / "tail.but",
                               uint64_t{64} << 30);  // a sparse tail of 64 GB
  graphics::WP(5, 5, "tail.but");
  EXPECT_EQ(PixelAt(5, 5), 2);

  PictureDesign design = PatternPicture(10, 10);
  design.extra.assign(320 * 200 - 100, 0xEE);  // L = 4 + 320 × 200: the most a screen holds
  Write("full.but", design);
  // Larger than either image, so the refusal below must come from the screen limit and not from
  // the buffer's size.
  std::vector<uint8_t> buffer(70000, 0);
  // FailureOf gives number 0 when the call raises no error.
  EXPECT_EQ(FailureOf([&] { graphics::LoadPictureFile("full.but", buffer); }).number, 0);
  design.extra.push_back(0xEE);
  Write("full.but", design);
  const Failure f = FailureOf([&] { graphics::LoadPictureFile("full.but", buffer); });
  EXPECT_EQ(f.message, "Bad file mode: full.but");
}

TEST_F(PictureTest, MissingPictureIsFileNotFound) {
  const Failure f = FailureOf([] { graphics::WP(0, 0, "nowhere.but"); });
  EXPECT_EQ(f.number, platform::kFileNotFound);
  // Searching backwards from position 0 can match at the start alone, so this tests for a prefix
  // and leaves room for text after it.
  EXPECT_EQ(f.message.rfind("File not found", 0), 0u) << f.message;
  // The folder is still empty here, so PLCARD finds none of its pictures.
  EXPECT_EQ(FailureOf(graphics::PLCARD).number, platform::kFileNotFound);
}

TEST_F(PictureTest, NamesAreMatchedWithoutRegardToCase) {
  Write("downup.but", PatternPicture(21, 17));
  for (const char* name : {"downup.but", "DOWNup.but", "DOWNUP.but"}) {
    platform::ClearScreen();
    EXPECT_EQ(FailureOf([name] { graphics::WP(0, 0, name); }).number, 0) << name;
    EXPECT_EQ(PixelAt(0, 0), 2) << name;
  }
}

struct BadFile {
  const char* what;
  std::vector<uint8_t> bytes;
};

TEST_F(PictureTest, MalformedFilesAreBadFileMode) {
  std::vector<uint8_t> good = testing_support::PictureFileBytes(PatternPicture(21, 17));
  std::vector<uint8_t> wrongMarker = good;
  wrongMarker[0] = 0xFE;
  std::vector<uint8_t> zeroMarker = good;
  zeroMarker[0] = 0;
  // The header still counts 361 bytes, but 360 follow it.
  std::vector<uint8_t> cutShort(good.begin(), good.end() - 1);
  PictureDesign overlong = PatternPicture(21, 17);
  // Sets the header's count to 461 while the file still holds 361 bytes after it.
  overlong.lengthField = 4 + 21 * 17 + 100;
  const std::vector<BadFile> files = {
      {"wrong marker", wrongMarker},
      {"zero marker", zeroMarker},
      {"empty file", {}},
      {"header cut short", {0xFD, 0, 0, 0}},
      {"no length", {0xFD, 0, 0, 0, 0, 0x10}},
      {"image one byte short of L", cutShort},
      {"L past the end of the file", testing_support::PictureFileBytes(overlong)},
  };
  for (const BadFile& file : files) {
    Write("bad.but", file.bytes);
    const Failure f = FailureOf([] { graphics::WP(0, 0, "bad.but"); });
    EXPECT_EQ(f.number, platform::kBadFileMode) << file.what;
    EXPECT_EQ(f.message.rfind("Bad file mode", 0), 0u) << file.what << ": " << f.message;
  }
}

TEST_F(PictureTest, ImagesThatCannotFitTheirBufferAreBadFileMode) {
  struct Case {
    int capacity, width, height;
    bool fits;
  };
  // 4 + width × height against the capacity, at the boundary and past it.
  const Case cases[] = {
      {2700, 8, 337, true},   {2700, 1, 2697, false},   {2700, 52, 52, false},
      {52000, 8, 6499, true}, {52000, 300, 174, false}, {4900, 8, 612, true},
      {4900, 55, 90, false},  {4900, 16, 306, true},    {4900, 1, 4897, false},
  };
  // The pictures are loaded but not put on the screen, so a height such as 6499 is judged against
  // the buffer alone.
  for (const Case& c : cases) {
    PictureDesign design;
    design.width = c.width;
    design.height = c.height;
    Write("big.pic", design);
    std::vector<uint8_t> buffer(static_cast<std::size_t>(c.capacity), 0);
    const Failure f = FailureOf([&buffer] { graphics::LoadPictureFile("big.pic", buffer); });
    EXPECT_EQ(f.number, c.fits ? 0 : int{platform::kBadFileMode})
        << c.width << " x " << c.height << " in " << c.capacity;
  }
}

TEST_F(PictureTest, HelpersRefusePicturesTooLargeForTheirBuffers) {
  // Each fits the screen at its place, but not its buffer.
  Write("huge.but", PatternPicture(52, 52));
  // 4 + 52 × 52 is 2708 bytes.
  EXPECT_EQ(FailureOf([] { graphics::WP(0, 0, "huge.but"); }).number, platform::kBadFileMode);

  Write("stoplite.scr", PatternPicture(10, 10));
  Write("plcard1.scr", PatternPicture(300, 169));  // 50704 bytes: fits
  EXPECT_EQ(FailureOf(graphics::PLCARD).number, 0);
  // At x = 11 a width of 309 ends at column 319, the last one on the screen, so the size is the
  // one reason left to refuse it.
  Write("plcard1.scr", PatternPicture(309, 169));  // 52225 bytes
  EXPECT_EQ(FailureOf(graphics::PLCARD).number, platform::kBadFileMode);

  // The roles change: a small card picture now leaves the stoplight to decide the result.
  Write("plcard1.scr", PatternPicture(10, 10));
  Write("stoplite.scr", PatternPicture(55, 89));  // 4899 bytes: fits
  EXPECT_EQ(FailureOf(graphics::PLCARD).number, 0);
  Write("stoplite.scr", PatternPicture(55, 90));  // 4954 bytes
  EXPECT_EQ(FailureOf(graphics::PLCARD).number, platform::kBadFileMode);
}

TEST_F(PictureTest, PicturesReachingOffTheScreenAreIllegalFunctionCall) {
  struct Case {
    int x, y;
    bool fits;
  };
  // A 21 × 17 picture: its bottom-right pixel is (x + 20, y + 16).
  const Case cases[] = {
      {0, 0, true},      {299, 183, true}, {300, 0, false}, {0, 184, false},
      {300, 184, false}, {-1, 0, false},   {0, -1, false},  {32767, 0, false},
  };
  Write("pic.but", PatternPicture(21, 17));
  for (const Case& c : cases) {
    const Failure f = FailureOf([&c] { graphics::WP(c.x, c.y, "pic.but"); });
    EXPECT_EQ(f.number, c.fits ? 0 : int{platform::kIllegalFunctionCall}) << c.x << "," << c.y;
    if (!c.fits) {
      EXPECT_EQ(f.message, "Illegal function call: pic.but");  // named
    }
  }
  // The large pictures too: a card picture one row too tall for (11, 31).
  Write("stoplite.scr", PatternPicture(10, 10));
  // Rows 31 to 200 go one past the last row, 199. At 49644 bytes the picture is smaller than the
  // 50704 accepted in the test above, so the error is about its place.
  Write("plcard1.scr", PatternPicture(292, 170));
  EXPECT_EQ(FailureOf(graphics::PLCARD).number, platform::kIllegalFunctionCall);
}

TEST_F(PictureTest, PLCARDPutsTheCardsAndTheStoplightOntoTheScreen) {
  Write("plcard1.scr", PatternPicture(292, 169));
  // Starting the pattern at 7 makes the first pixel 8 where the card's is 2, so swapped pictures
  // would show. It covers rows 1 to 19 and the card starts at row 31, so each combines with the
  // fill alone.
  Write("stoplite.scr", PatternPicture(55, 19, 7));
  FillScreen(0x11);
  graphics::PLCARD();
  EXPECT_EQ(PixelAt(11, 31), 2 ^ 0x11);
  // The card's bottom-right pixel: 1 + 291 + 504 is 796, which leaves 31 modulo 255, so the
  // pattern gives 32, and 32 ^ 0x11 is 49.
  EXPECT_EQ(PixelAt(302, 199), (1 + (1 + 291 + 3 * 168) % 255) ^ 0x11);
  EXPECT_EQ(PixelAt(265, 1), 8 ^ 0x11);
  EXPECT_EQ(PixelAt(10, 31), 0x11);  // no backing box
  EXPECT_EQ(PixelAt(264, 1), 0x11);
}

}  // namespace
