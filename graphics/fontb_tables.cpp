// The font toolbox's tables: their capacities, making and emptying them, and the queries.
#include <new>

#include "graphics/fontb.h"
#include "graphics/fontb_internal.h"

namespace fontb {

ToolboxState toolbox;

namespace internal {

// Rounds the bytes past the header up to whole blocks: one byte past it takes 1 block, kBlockSize
// bytes still take 1, and one more takes 2. A size no larger than the header gives 0, which also
// keeps the unsigned subtraction from wrapping.
std::size_t DataBlocksOf(const FontEntry& entry) {
  const uint32_t size = HeaderLong(entry, field::kSize);
  if (size <= static_cast<uint32_t>(kHeaderSize)) return 0;
  return (static_cast<std::size_t>(size) - kHeaderSize + kBlockSize - 1) / kBlockSize;
}

// Both tables at the given capacities, empty, and no data. False when they cannot be made.
static bool MakeTables(int16_t maxRegistered, int16_t maxLoaded) {
  // The vectors are built aside and moved in only when all three exist, so running out of memory
  // leaves the old tables, counts and generation untouched.
  try {
    std::vector<FontEntry> registry(static_cast<std::size_t>(maxRegistered));
    std::vector<FontEntry> loaded(static_cast<std::size_t>(maxLoaded));
    std::vector<int16_t> order(static_cast<std::size_t>(maxLoaded), 0);
    toolbox.FontRegistry = std::move(registry);
    toolbox.LoadedFonts = std::move(loaded);
    toolbox.LoadOrder = std::move(order);
  } catch (const std::bad_alloc&) {
    return false;
  }
  toolbox.MaxRegistered = maxRegistered;
  toolbox.MaxLoaded = maxLoaded;
  toolbox.RegisteredCount = 0;
  toolbox.LoadedCount = 0;
  toolbox.FontDataStore = {};
  toolbox.NextFreeBlock = 1;
  toolbox.tablesMade = true;
  // PFNTS compares this number with the one it remembered, so new tables make it load its library
  // again.
  ++toolbox.generation;
  return true;
}

// A failed attempt leaves tablesMade false, so the next call tries again.
void EnsureTables() {
  if (!toolbox.tablesMade) MakeTables(10, 10);
}

void RecordFailure(int number) {
  toolbox.LastFontError = static_cast<int16_t>(number);
}

}  // namespace internal

using namespace internal;

void ResetFontToolbox() {
  // The count carries on across the reset; starting over could bring back a number PFNTS still
  // holds and pass emptied tables off as loaded ones.
  const uint64_t generation = toolbox.generation + 1;
  toolbox = ToolboxState{};
  toolbox.generation = generation;
}

void SetFontCapacity(int16_t maxRegistered, int16_t maxLoaded) {
  toolbox.LastFontError = kNoError;
  if (maxRegistered <= 0 || maxLoaded <= 0) {
    toolbox.LastFontError = kBadCapacity;
    return;
  }
  if (!MakeTables(maxRegistered, maxLoaded)) toolbox.LastFontError = kTooLarge;
}

void ForgetFonts() {
  toolbox.LastFontError = kNoError;
  // Made first, or a later EnsureTables would build fresh tables and undo the capacity of 1 set
  // below. The loaded fonts and their data stay; only the registry is emptied.
  EnsureTables();
  toolbox.FontRegistry.assign(1, FontEntry{});
  toolbox.MaxRegistered = 1;
  toolbox.RegisteredCount = 0;
  ++toolbox.generation;
}

static void FillDetails(const FontEntry& entry, int16_t number, FontDetails& details) {
  details.fontNumber = number;
  details.ascent = HeaderNumber(entry, field::kAscent);
  details.pointSize = HeaderNumber(entry, field::kPoints);
  details.pixelWidth = HeaderNumber(entry, field::kPixelWidth);
  details.pixelHeight = HeaderNumber(entry, field::kPixelHeight);
  details.internalLeading = HeaderNumber(entry, field::kInternalLeading);
  details.averageWidth = HeaderNumber(entry, field::kAverageWidth);
  details.maximumWidth = HeaderNumber(entry, field::kMaximumWidth);
  details.fileName = entry.fileName;
  details.faceName = entry.faceName;
}

void QueryRegisteredFont(int16_t n, FontDetails& details) {
  toolbox.LastFontError = kNoError;
  EnsureTables();
  // Numbers count from 1: with 3 fonts registered, 1 to 3 are answered, while 0 and 4 fail and
  // leave details as they were.
  if (n < 1 || n > toolbox.RegisteredCount) {
    toolbox.LastFontError = kBadFontNumber;
    return;
  }
  FillDetails(toolbox.FontRegistry[static_cast<std::size_t>(n - 1)], n, details);
}

void QueryCurrentFont(FontDetails& details) {
  toolbox.LastFontError = kNoError;
  EnsureTables();
  if (toolbox.LoadedCount <= 0) {
    toolbox.LastFontError = kNoFonts;
    return;
  }
  FillDetails(toolbox.currentEntry, toolbox.CurrentFont, details);
}

FontCounts QueryFontCounts() {
  toolbox.LastFontError = kNoError;
  EnsureTables();
  return FontCounts{toolbox.RegisteredCount, toolbox.LoadedCount};
}

FontCapacity QueryFontCapacity() {
  toolbox.LastFontError = kNoError;
  EnsureTables();
  return FontCapacity{toolbox.MaxRegistered, toolbox.MaxLoaded};
}

}  // namespace fontb
