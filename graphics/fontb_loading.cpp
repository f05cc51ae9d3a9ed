// LoadFontsBySpec: a font for each request, their data in FontDataStore, and loaded font 1 made
// current.
#include <algorithm>
#include <new>
#include <optional>
#include <string>

#include "graphics/fontb.h"
#include "graphics/fontb_internal.h"
#include "platform/error.h"
#include "platform/files.h"

namespace fontb {

using namespace internal;

namespace {

// The file last read while loading, since the fonts of one call mostly come from one library.
struct LastFile {
  std::string name;
  std::vector<uint8_t> bytes;
  bool valid = false;
};

const std::vector<uint8_t>& FileBytes(LastFile& last, std::string_view name) {
  if (!last.valid || last.name != name) {
    last.valid = false;
    last.bytes = platform::ReadWholeFile(name);
    last.name = name;
    last.valid = true;
  }
  return last.bytes;
}

// Reads a file font's data into the next free blocks of the store: its resource after the
// header, and the last block whole, with what lies after the resource in the file (nothing past
// the file's end). False, with the failure's number in LastFontError, when that fails.
bool LoadFontData(FontEntry& font, LastFile& last) {
  const std::size_t blocks = DataBlocksOf(font);
  font.dataStart = toolbox.NextFreeBlock;
  if (blocks == 0) return true;
  const std::string_view name = Trimmed(font.fileName);
  try {
    const auto& bytes = FileBytes(last, name);
    const uint64_t start = uint64_t{font.resourceOffset} + kHeaderSize;
    const uint64_t end = uint64_t{font.resourceOffset} + HeaderLong(font, field::kSize);
    if (end > bytes.size()) platform::Fail(platform::kInputPastEnd, name);
    const std::size_t at = static_cast<std::size_t>(toolbox.NextFreeBlock - 1) * kBlockSize;
    const std::size_t wanted = blocks * kBlockSize;
    if (at + wanted > toolbox.FontDataStore.size()) platform::Fail(platform::kOutOfMemory, name);
    const std::size_t available = std::min<std::size_t>(wanted, bytes.size() - start);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), available,
                toolbox.FontDataStore.begin() + static_cast<std::ptrdiff_t>(at));
  } catch (const platform::PlatformError& e) {
    RecordFailure(e.Number());
    return false;
  } catch (const std::bad_alloc&) {
    RecordFailure(platform::kOutOfMemory);
    return false;
  }
  toolbox.NextFreeBlock = static_cast<uint16_t>(toolbox.NextFreeBlock + blocks);
  return true;
}

// Re-makes the store for the fonts of the requests; false when it cannot be that large.
bool SizeDataStore(int16_t requests) {
  auto& registry = toolbox.FontRegistry;
  for (int16_t e = 0; e < toolbox.RegisteredCount; ++e) registry[e].LoadMark = 0;
  std::size_t blocks = 0;
  for (int16_t i = 0; i < requests; ++i) {
    FontEntry& entry = registry[static_cast<std::size_t>(toolbox.LoadOrder[i] - 1)];
    if (entry.LoadMark != 0) continue;
    blocks += DataBlocksOf(entry);
    entry.LoadMark = 1;
  }
  toolbox.FontDataStore = {};
  toolbox.NextFreeBlock = 1;
  if (blocks > kMaxDataStoreBytes / kBlockSize) return false;
  try {
    toolbox.FontDataStore.assign(blocks * kBlockSize, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace

int16_t LoadFontsBySpec(std::string_view requestText) {
  toolbox.LastFontError = kNoError;
  EnsureTables();
  ++toolbox.generation;
  if (toolbox.LoadedCount >= toolbox.MaxLoaded) {
    toolbox.LastFontError = kTableFull;
    return 0;
  }
  if (toolbox.RegisteredCount == 0) {
    toolbox.LastFontError = kNoFonts;
    return 0;
  }

  int16_t requests = 0;
  std::size_t pos = 0;
  FontRequest request;
  while (requests < toolbox.MaxLoaded && pos < requestText.size()) {
    ReadRequest(requestText, pos, request);
    toolbox.LoadOrder[static_cast<std::size_t>(requests++)] = ChooseFont(request);
  }

  if (!SizeDataStore(requests)) {
    toolbox.LastFontError = kTooLarge;
    toolbox.LoadedCount = 0;
    return 0;
  }

  auto& registry = toolbox.FontRegistry;
  for (int16_t e = 0; e < toolbox.RegisteredCount; ++e) registry[e].LoadMark = 0;
  LastFile last;
  for (int16_t i = 1; i <= requests; ++i) {
    FontEntry& chosen = registry[static_cast<std::size_t>(toolbox.LoadOrder[i - 1] - 1)];
    FontEntry& loaded = toolbox.LoadedFonts[static_cast<std::size_t>(i - 1)];
    if (chosen.LoadMark != 0) {
      loaded = toolbox.LoadedFonts[static_cast<std::size_t>(chosen.LoadMark - 1)];
      continue;
    }
    loaded = chosen;
    if (loaded.memoryFlag == 0 && !LoadFontData(loaded, last)) {
      toolbox.LoadedCount = static_cast<int16_t>(i - 1);
      return toolbox.LoadedCount;
    }
    chosen.LoadMark = i;
  }
  toolbox.LoadedCount = requests;
  const int16_t error = SelectCurrentFont(1);
  if (toolbox.LastFontError == kNoError) toolbox.LastFontError = error;
  return toolbox.LoadedCount;
}

}  // namespace fontb
