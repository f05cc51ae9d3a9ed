// The font toolbox's registry: font library files, memory fonts, capacities and the queries.
#include <gtest/gtest.h>

#include <string>

#include "graphics/fontb.h"
#include "tests/support/font_fixtures.h"

namespace {

using namespace testing_support;
using fontb::toolbox;

// The tests write small font libraries to disk or build a single font resource in memory, register
// them, and compare the returned count, LastFontError and the queried details with what went in.
// Face makes the input: designs that differ in name and height and leave the other fields to the
// fixture. All calls work on the one global toolbox, so order matters. SetFontCapacity empties the
// tables and therefore has to come before the fonts a test wants to keep, and LastFontError has to
// be read before the next call replaces it.
FixtureFontDesign Face(const std::string& name, uint16_t height) {
  FixtureFontDesign design;
  design.face = name;
  design.pixelHeight = height;
  return design;
}

class Registry : public FontToolboxTest {};

TEST_F(Registry, TablesStartAtTenAndTenBeforeAnyCapacityIsSet) {
  const auto capacity = fontb::QueryFontCapacity();
  EXPECT_EQ(capacity.maxRegistered, 10);
  EXPECT_EQ(capacity.maxLoaded, 10);
  EXPECT_EQ(fontb::QueryFontCounts().registered, 0);
  EXPECT_EQ(toolbox.LastFontError, 0);
}

TEST_F(Registry, EveryRasterFontOfTheFileIsRegisteredInFileOrderAndVectorFontsAreSkipped) {
  FixtureFontDesign vector = Face("Vector", 9);
  vector.type = 1;
  Write("lib.fon", FixtureLibrary({Face("First", 8), vector, Face("Second", 12)}));
  // The vector font in the middle takes no number and raises no error, so the walk goes on behind
  // it and Second becomes font 2.
  EXPECT_EQ(fontb::AddFontsFromFile("lib.fon"), 2);
  EXPECT_EQ(toolbox.LastFontError, 0);
  ASSERT_EQ(fontb::QueryFontCounts().registered, 2);

  fontb::FontDetails d;
  fontb::QueryRegisteredFont(2, d);
  EXPECT_EQ(toolbox.LastFontError, 0);
  EXPECT_EQ(d.fontNumber, 2);
  EXPECT_EQ(Trim(d.faceName), "Second");
  EXPECT_EQ(Trim(d.fileName), "lib.fon");
  EXPECT_EQ(d.pixelHeight, 12);
  // Face sets only name and height, so the point size, ascent and width checked here come from the
  // fixture.
  EXPECT_EQ(d.pointSize, 10);
  EXPECT_EQ(d.ascent, 10);
  EXPECT_EQ(d.pixelWidth, 0);
  // Font numbers start at 1 and the registry array at 0, so font 2 is entry 1.
  const auto& entry = toolbox.FontRegistry[1];
  EXPECT_EQ(entry.memoryFlag, 0);
  const auto library = FixtureLibrary({Face("First", 8), vector, Face("Second", 12)});
  // ResourceStart counts the file's resources from 0 and includes the skipped vector font: First
  // is 0, Vector 1, Second 2. An offset worked out from the font number alone would land on
  // Vector.
  EXPECT_EQ(entry.resourceOffset, ResourceStart(library, 2));
}

struct VersionCase {
  uint16_t version;
  int16_t registered;  // of a library of a font in this version, then one in 2.00
  int16_t error;
};

// The 2.00 and 3.00 layouts are read; a font of any other version is refused as no usable
// raster font, which ends the walk like every error (what was registered before it stays).
TEST_F(Registry, OnlyFontsOfVersionTwoOrThreeAreRegistered) {
  // The whole 16-bit version has to match. 0x0301 would pass a test of the high byte alone, and
  // 0x0003 is 3.00 with its bytes swapped.
  const VersionCase cases[] = {
      {0x0200, 2, 0},  {0x0300, 2, 0},  {0x0100, 0, 10},
      {0x0000, 0, 10}, {0x0301, 0, 10}, {0x0003, 0, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // Emptying the tables starts each case from zero. A case adds at most 2 + 2 + 1 = 5 fonts, so
    // the capacity of 10 never causes the error under test.
    fontb::SetFontCapacity(10, 10);
    FixtureFontDesign first = Face("First", 8);
    first.version = c.version;
    Write("lib.fon", FixtureLibrary({first, Face("Second", 9)}));
    EXPECT_EQ(fontb::AddFontsFromFile("lib.fon"), c.registered);
    EXPECT_EQ(toolbox.LastFontError, c.error);
    Write("late.fon", FixtureLibrary({Face("Second", 9), first}));
    // With the refused version in second place, the font before it is already registered when the
    // walk ends, hence 1 where the first library gave 0.
    EXPECT_EQ(fontb::AddFontsFromFile("late.fon"), c.error == 0 ? 2 : 1);
    const auto image = FixtureResource(first);
    EXPECT_EQ(fontb::AddFontFromMemory(image), c.error == 0 ? 1 : 0);
    EXPECT_EQ(toolbox.LastFontError, c.error);
  }
}

TEST_F(Registry, AVersionThreeHeaderReadsAsAVersionTwoHeader) {
  FixtureFontDesign design = Face("Three", 14);
  // Points and width differ from the 10 and 0 that other fixture fonts report, so a header read at
  // the wrong offsets would show up here.
  design.points = 11;
  design.pixelWidth = 9;
  design.version = 0x0300;
  Write("lib.fon", FixtureLibrary({design}));
  ASSERT_EQ(fontb::AddFontsFromFile("lib.fon"), 1);
  fontb::FontDetails d;
  fontb::QueryRegisteredFont(1, d);
  EXPECT_EQ(Trim(d.faceName), "Three");
  EXPECT_EQ(d.pointSize, 11);
  EXPECT_EQ(d.pixelHeight, 14);
  EXPECT_EQ(d.pixelWidth, 9);
  EXPECT_EQ(d.maximumWidth, 9);
}

TEST_F(Registry, FilesThatAreNoFontLibraryAreRefusedWithTheirCode) {
  const std::string text = "This is a text file that someone named .fon by mistake.\n";
  Write("notes.fon", std::vector<uint8_t>(text.begin(), text.end()));
  EXPECT_EQ(fontb::AddFontsFromFile("notes.fon"), 0);
  EXPECT_EQ(toolbox.LastFontError, fontb::kNotNewExecutable);

  // The failed open replaces the code left by the text file, so the two causes stay
  // distinguishable although both return 0.
  EXPECT_EQ(fontb::AddFontsFromFile("missing.fon"), 0);
  EXPECT_EQ(toolbox.LastFontError, fontb::kCannotOpen);
  EXPECT_EQ(fontb::QueryFontCounts().registered, 0);
}

TEST_F(Registry, AFullRegistryStopsTheWalkWithSevenAndKeepsWhatWasRegistered) {
  std::vector<FixtureFontDesign> twelve;
  for (int k = 1; k <= 12; ++k) twelve.push_back(Face(std::to_string(k).insert(0, 1, 'F'), 8));
  Write("twelve.fon", FixtureLibrary(twelve));
  // F1 to F10 fill the ten places of the unset capacity; F11 is the font that meets the full
  // table.
  EXPECT_EQ(fontb::AddFontsFromFile("twelve.fon"), 10);
  EXPECT_EQ(toolbox.LastFontError, fontb::kTableFull);
  fontb::FontDetails d;
  fontb::QueryRegisteredFont(10, d);
  EXPECT_EQ(Trim(d.faceName), "F10");

  // The new capacity also drops the ten fonts above, which is why three fit again.
  fontb::SetFontCapacity(3, 2);
  EXPECT_EQ(fontb::AddFontsFromFile("twelve.fon"), 3);
  EXPECT_EQ(toolbox.LastFontError, fontb::kTableFull);
  // The result counts the fonts added by this call, not those in the table: the three from before
  // stay, but none is added.
  EXPECT_EQ(fontb::AddFontsFromFile("twelve.fon"), 0);
  EXPECT_EQ(toolbox.LastFontError, fontb::kTableFull);
}

TEST_F(Registry, CapacitiesMustBeAboveZeroAndSettingThemEmptiesTheTables) {
  Write("lib.fon", FixtureLibrary({Face("A", 8), Face("B", 9)}));
  ASSERT_EQ(fontb::AddFontsFromFile("lib.fon"), 2);
  // A loaded font is needed so that the later checks for no loaded fonts and an empty data store
  // have something to clear.
  ASSERT_EQ(fontb::LoadFontsBySpec("N1"), 1);

  // One bad value is enough to refuse the call, even when the other is valid; the pairs try each
  // side alone and then both.
  for (auto [r, l] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-1, -1}}) {
    fontb::SetFontCapacity(static_cast<int16_t>(r), static_cast<int16_t>(l));
    EXPECT_EQ(toolbox.LastFontError, fontb::kBadCapacity) << r << "," << l;
    EXPECT_EQ(fontb::QueryFontCounts().registered, 2) << "nothing changes";
  }
  fontb::SetFontCapacity(4, 3);
  EXPECT_EQ(toolbox.LastFontError, 0);
  const auto counts = fontb::QueryFontCounts();
  EXPECT_EQ(counts.registered, 0);
  EXPECT_EQ(counts.loaded, 0);
  EXPECT_EQ(fontb::QueryFontCapacity().maxRegistered, 4);
  EXPECT_EQ(fontb::QueryFontCapacity().maxLoaded, 3);
  EXPECT_TRUE(toolbox.FontDataStore.empty());
}

TEST_F(Registry, AfterForgetFontsOnlyOneFontCanBeRegistered) {
  Write("lib.fon", FixtureLibrary({Face("A", 8), Face("B", 9)}));
  ASSERT_EQ(fontb::AddFontsFromFile("lib.fon"), 2);
  fontb::ForgetFonts();
  EXPECT_EQ(fontb::QueryFontCounts().registered, 0);
  EXPECT_EQ(fontb::QueryFontCapacity().maxRegistered, 1);
  EXPECT_EQ(fontb::AddFontsFromFile("lib.fon"), 1);
  EXPECT_EQ(toolbox.LastFontError, fontb::kTableFull);
  // Only a new capacity makes room for more than one font again; the same library then registers
  // in full.
  fontb::SetFontCapacity(10, 10);
  EXPECT_EQ(fontb::AddFontsFromFile("lib.fon"), 2);
}

TEST_F(Registry, QueryingAFontNumberOutOfRangeIsElevenAndLeavesTheDetails) {
  Write("lib.fon", FixtureLibrary({Face("A", 8)}));
  fontb::AddFontsFromFile("lib.fon");
  // With one font registered, 1 is the only valid number, and these are its neighbours on both
  // sides and a negative one.
  for (int16_t n : {int16_t{0}, int16_t{2}, int16_t{-1}}) {
    fontb::FontDetails d;
    // The 77 is a marker: a failed query that cleared or filled the details would overwrite it.
    d.fontNumber = 77;
    fontb::QueryRegisteredFont(n, d);
    EXPECT_EQ(toolbox.LastFontError, fontb::kBadFontNumber) << n;
    EXPECT_EQ(d.fontNumber, 77);
  }
}

TEST_F(Registry, MemoryFontsAreRegisteredInPlaceAndChecked) {
  const auto image = FixtureResource(Face("Memory", 9));
  EXPECT_EQ(fontb::AddFontFromMemory(image), 1);
  EXPECT_EQ(toolbox.LastFontError, 0);
  const auto& entry = toolbox.FontRegistry[0];
  EXPECT_EQ(entry.memoryFlag, 1);
  // The character table begins 118 bytes into the resource, and loading copies from there on.
  EXPECT_EQ(entry.dataOffset, 118);
  // The entry points at the caller's own bytes, not at a copy, so the image has to stay alive and
  // unmoved as long as the font is registered.
  EXPECT_EQ(entry.image.data(), image.data());
  fontb::FontDetails d;
  fontb::QueryRegisteredFont(1, d);
  EXPECT_EQ(Trim(d.faceName), "Memory");
  EXPECT_EQ(Trim(d.fileName), "");

  FixtureFontDesign vector = Face("Vector", 9);
  vector.type = 1;
  const auto vectorImage = FixtureResource(vector);
  // A vector font handed over alone is an error, whereas the walk through a library passes over it
  // silently.
  EXPECT_EQ(fontb::AddFontFromMemory(vectorImage), 0);
  EXPECT_EQ(toolbox.LastFontError, fontb::kNotRasterFont);

  // Fifty bytes end before the 118 that precede the character table. Only the refusal is fixed
  // here, not its code.
  const std::vector<uint8_t> shorterThanAHeader(50, 0);
  EXPECT_EQ(fontb::AddFontFromMemory(shorterThanAHeader), 0);
  EXPECT_NE(toolbox.LastFontError, 0);

  fontb::SetFontCapacity(1, 1);
  EXPECT_EQ(fontb::AddFontFromMemory(image), 1);
  // The same image again gets no special treatment: it needs a place of its own, and the only one
  // is taken.
  EXPECT_EQ(fontb::AddFontFromMemory(image), 0);
  EXPECT_EQ(toolbox.LastFontError, fontb::kTableFull);
}

TEST_F(Registry, AFaceNameIsCutAtThirtyTwoCharacters) {
  Write("lib.fon", FixtureLibrary({Face(std::string(40, 'L'), 8)}));
  fontb::AddFontsFromFile("lib.fon");
  fontb::FontDetails d;
  fontb::QueryRegisteredFont(1, d);
  // The name is compared by count, 32 of the 40 letters given.
  EXPECT_EQ(std::string(d.faceName.data(), 32), std::string(32, 'L'));
}

TEST_F(Registry, ResetPutsEverythingBackToAFreshProgram) {
  Write("lib.fon", FixtureLibrary({Face("A", 8)}));
  // The capacity comes first because setting it later would empty the tables again; the calls
  // after it leave fonts and a colour for the reset to undo.
  fontb::SetFontCapacity(2, 2);
  fontb::AddFontsFromFile("lib.fon");
  fontb::LoadFontsBySpec("N1");
  fontb::SetFontColour(3);
  fontb::SetFontCharMapping(1);
  fontb::ResetFontToolbox();
  EXPECT_FALSE(toolbox.tablesMade);
  EXPECT_FALSE(toolbox.colourSet);
  EXPECT_TRUE(toolbox.charMapping);
  EXPECT_EQ(fontb::QueryFontCapacity().maxRegistered, 10);
  EXPECT_EQ(fontb::QueryFontCounts().registered, 0);
}

}  // namespace
