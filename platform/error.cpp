/*
 * Builds and throws the exceptions that report a failed service, each with its number, file name
 * and text. Fail has the text made from the number and the file name, while FailWithMessage passes
 * on the caller's text as it stands.
 */
#include "platform/error.h"

namespace platform {

std::string_view ErrorMessage(int number) {
  switch (number) {
    case kIllegalFunctionCall:
      return "Illegal function call";
    case kOverflow:
      return "Overflow";
    case kOutOfMemory:
      return "Out of memory";
    case kFileNotFound:
      return "File not found";
    case kBadFileMode:
      return "Bad file mode";
    case kDiskFull:
      return "Disk full";
    case kInputPastEnd:
      return "Input past end of file";
    case kBadFileName:
      return "Bad file name";
    case kPermissionDenied:
      return "Permission denied";
    case kPathFileAccessError:
      return "Path/File access error";
    case kPathNotFound:
      return "Path not found";
    default:
      // An unlisted number still gets a text, so it can be reported like the others.
      return "Unprintable error";
  }
}

static std::string Describe(int number, std::string_view fileName) {
  std::string text(ErrorMessage(number));
  // Number 53 with "A.DAT" gives "File not found: A.DAT"; with no name there is no colon either.
  if (!fileName.empty()) {
    text += ": ";
    text += fileName;
  }
  return text;
}

PlatformError::PlatformError(int number, std::string_view fileName)
    : std::runtime_error(Describe(number, fileName)), number_(number), fileName_(fileName) {}

// The file name is not added to the message, only kept for FileName().
PlatformError::PlatformError(int number, std::string_view fileName, const std::string& message)
    : std::runtime_error(message), number_(number), fileName_(fileName) {}

void Fail(int number, std::string_view fileName) {
  throw PlatformError(number, fileName);
}

void FailWithMessage(int number, std::string_view fileName, const std::string& message) {
  throw PlatformError(number, fileName, message);
}

}  // namespace platform
