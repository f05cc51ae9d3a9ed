/*
 * Encodes pictures in memory and passes complete byte arrays to platform::PutWholeFile; a failure
 * at either step becomes a std::runtime_error with the path and the reason.
 */
#include "asset_makers/file_writer.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/files.h"
#include "platform/screenshot.h"

namespace asset_makers {

namespace {

[[noreturn]] void CannotWrite(const std::string& path, const std::string& reason) {
  throw std::runtime_error("cannot write " + path + ": " + reason);
}

[[noreturn]] void CannotWrite(const std::string& path, int error) {
  CannotWrite(path, std::strerror(error));
}

mode_t NewFileMode() {
  // umask gives the old mask only in exchange for a new one, so the old one is put back at once.
  // With a mask of 022 a new file gets mode 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
  if (!platform::PutWholeFile(path, bytes, NewFileMode())) CannotWrite(path, errno);
}

void WritePngFile(const std::string& path, int width, int height,
                  const std::vector<uint8_t>& pixels, int channels) {
  const std::vector<uint8_t> bytes = platform::EncodePng(width, height, pixels, channels);
  if (bytes.empty()) CannotWrite(path, "the picture cannot be encoded as PNG");
  WriteWholeFile(path, bytes);
}

}  // namespace asset_makers
