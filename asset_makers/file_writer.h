// The one way the asset tool writes a file: the whole content to a fresh file beside it, closed
// and checked, then renamed into place, so that a full disk or a kill never leaves a short file
// behind a good name. The file beside is named as the game's own writes name theirs
// (platform::UnfinishedFileTemplate), so that what a kill leaves is removed at the next start.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace asset_makers {

// Writes bytes as the whole file at path, as the game writes its own (platform::PutWholeFile:
// beside it, synced, renamed into place); throws std::runtime_error naming the file and the reason.
void WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes);

// Writes pixels of three bytes (or, with channels 4, four) as a PNG file at path; throws as
// WriteWholeFile does, and also when the pixels cannot be encoded, so that no empty file is left.
void WritePngFile(const std::string& path, int width, int height,
                  const std::vector<uint8_t>& pixels, int channels = 3);

}  // namespace asset_makers
