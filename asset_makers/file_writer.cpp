#include "asset_makers/file_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
  std::string temporary = platform::UnfinishedFileTemplate(path);
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) CannotWrite(path, errno);
  int error = 0;
  if (::fchmod(fd, NewFileMode()) != 0) error = errno;
  for (std::size_t done = 0; error == 0 && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    CannotWrite(path, error);
  }
}

void WritePngFile(const std::string& path, int width, int height,
                  const std::vector<uint8_t>& pixels, int channels) {
  const std::vector<uint8_t> bytes = platform::EncodePng(width, height, pixels, channels);
  if (bytes.empty()) CannotWrite(path, "the picture cannot be encoded as PNG");
  WriteWholeFile(path, bytes);
}

}  // namespace asset_makers
