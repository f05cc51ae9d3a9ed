// Registering fonts: the font resources of a font library file, or a font image in memory.
//
// Every number read from a file is checked against the file's end before it is used: a read past
// the end is the platform's "Input past end of file", recorded like any platform failure.
#include <algorithm>
#include <new>
#include <string>

#include "graphics/fontb.h"
#include "graphics/fontb_internal.h"
#include "platform/error.h"
#include "platform/files.h"

namespace fontb {

using namespace internal;

namespace {

constexpr std::size_t kSignatureAt = 24;
constexpr uint8_t kNewStyleSignature = 0x40;
constexpr std::size_t kNewHeaderAt = 60;
constexpr std::size_t kResourceTableAt = 34;  // in the New Executable header
constexpr uint16_t kFontResourceType = 0x8008;
constexpr std::size_t kTypeBlockSize = 8;
constexpr std::size_t kResourceEntrySize = 12;

// The bytes of a font library with reads that stop at its end.
struct LibraryBytes {
  std::span<const uint8_t> bytes;
  std::string_view name;

  void Need(uint64_t at, uint64_t count) const {
    if (at > bytes.size() || count > bytes.size() - at)
      platform::Fail(platform::kInputPastEnd, name);
  }
  uint8_t Byte(uint64_t at) const {
    Need(at, 1);
    return bytes[at];
  }
  uint16_t WordAt(uint64_t at) const {
    Need(at, 2);
    return Word(bytes, at);
  }
};

// A face name: at most 32 characters from at, up to the first NUL or the end of the bytes.
std::array<char, kFaceNameLength> FaceNameAt(std::span<const uint8_t> bytes, uint64_t at,
                                             std::string_view name) {
  if (at >= bytes.size()) platform::Fail(platform::kInputPastEnd, name);
  std::string face;
  for (uint64_t i = at; i < bytes.size() && face.size() < kFaceNameLength && bytes[i] != 0; ++i) {
    face.push_back(static_cast<char>(bytes[i]));
  }
  return Padded<kFaceNameLength>(face);
}

// Registers the font resource at offset; false when the registry is full (error 7) or the font's
// layout is none we read (error 10).
bool RegisterResource(const LibraryBytes& library, uint64_t offset) {
  library.Need(offset, kHeaderSize);
  FontEntry entry;
  std::copy_n(library.bytes.begin() + static_cast<std::ptrdiff_t>(offset), kHeaderSize,
              entry.header.begin());
  if (HeaderWord(entry, field::kType) != 0) return true;  // a vector font: not for us
  // A layout we cannot read would draw garbage: refuse it, as a font that is no raster font.
  if (!KnownVersion(entry)) {
    toolbox.LastFontError = kNotRasterFont;
    return false;
  }
  if (toolbox.RegisteredCount >= toolbox.MaxRegistered) {
    toolbox.LastFontError = kTableFull;
    return false;
  }
  entry.faceName =
      FaceNameAt(library.bytes, offset + HeaderLong(entry, field::kFaceOffset), library.name);
  entry.fileName = Padded<kFileNameLength>(library.name);
  entry.memoryFlag = 0;
  entry.resourceOffset = static_cast<uint32_t>(offset);
  toolbox.FontRegistry[static_cast<std::size_t>(toolbox.RegisteredCount++)] = entry;
  return true;
}

// Where a resource entry points: its offset in units of 2^shift bytes, or past any file when
// that does not fit a file offset.
uint64_t ResourcePlace(uint16_t offset, uint16_t shift) {
  if (offset == 0) return 0;
  if (shift >= 32) return UINT64_MAX;
  const uint64_t place = static_cast<uint64_t>(offset) << shift;
  return place > UINT32_MAX ? UINT64_MAX : place;
}

// The walk through the resource table, registering each font resource.
void RegisterLibrary(const LibraryBytes& library) {
  if (library.Byte(kSignatureAt) != kNewStyleSignature) {
    toolbox.LastFontError = kNotNewExecutable;
    return;
  }
  const uint64_t newHeader = library.WordAt(kNewHeaderAt);
  const uint64_t table = newHeader + library.WordAt(newHeader + kResourceTableAt);
  const uint16_t shift = library.WordAt(table);
  uint64_t at = table + 2;
  while (toolbox.LastFontError == kNoError) {
    const uint16_t type = library.WordAt(at);
    if (type == 0) break;
    const uint16_t count = library.WordAt(at + 2);
    at += kTypeBlockSize;
    for (uint16_t k = 0; k < count && toolbox.LastFontError == kNoError; ++k) {
      library.Need(at, kResourceEntrySize);
      const uint16_t offset = library.WordAt(at);
      at += kResourceEntrySize;
      if (type == kFontResourceType) RegisterResource(library, ResourcePlace(offset, shift));
    }
  }
}

}  // namespace

int16_t AddFontsFromFile(std::string_view fileName) {
  toolbox.LastFontError = kNoError;
  EnsureTables();
  ++toolbox.generation;
  std::vector<uint8_t> bytes;
  try {
    bytes = platform::ReadWholeFile(fileName);
  } catch (const platform::PlatformError&) {
    toolbox.LastFontError = kCannotOpen;
    return 0;
  } catch (const std::bad_alloc&) {
    toolbox.LastFontError = kCannotOpen;
    return 0;
  }
  const int16_t before = toolbox.RegisteredCount;
  try {
    RegisterLibrary(LibraryBytes{bytes, fileName});
  } catch (const platform::PlatformError& e) {
    RecordFailure(e.Number());
  }
  return static_cast<int16_t>(toolbox.RegisteredCount - before);
}

int16_t AddFontFromMemory(std::span<const uint8_t> image) {
  toolbox.LastFontError = kNoError;
  EnsureTables();
  ++toolbox.generation;
  try {
    const LibraryBytes bytes{image, {}};
    bytes.Need(0, kHeaderSize);
    FontEntry entry;
    std::copy_n(image.begin(), kHeaderSize, entry.header.begin());
    if (HeaderWord(entry, field::kType) != 0 || !KnownVersion(entry)) {
      toolbox.LastFontError = kNotRasterFont;
      return 0;
    }
    if (toolbox.RegisteredCount >= toolbox.MaxRegistered) {
      toolbox.LastFontError = kTableFull;
      return 0;
    }
    entry.faceName = FaceNameAt(image, HeaderLong(entry, field::kFaceOffset), {});
    entry.fileName = Padded<kFileNameLength>({});
    entry.memoryFlag = 1;
    entry.dataOffset = kHeaderSize;
    entry.image = image;
    toolbox.FontRegistry[static_cast<std::size_t>(toolbox.RegisteredCount++)] = entry;
    return 1;
  } catch (const platform::PlatformError& e) {
    RecordFailure(e.Number());
    return 0;
  }
}

}  // namespace fontb
