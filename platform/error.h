// Failures of the platform services, and the two ways a program leaves.
//
// A failing service ends the run: it throws PlatformError, which only the program's entry point
// (and the font toolbox, which records the number) catches. Ending and restarting the program are
// carried out by unwinding to the entry point as well, so that every module's state is left behind.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// The error numbers that the font toolbox records.
enum ErrorNumber : int {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadFileName = 64,
  kPermissionDenied = 70,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// The system's own message for an error number ("File not found").
std::string_view ErrorMessage(int number);

class PlatformError : public std::runtime_error {
 public:
  PlatformError(int number, std::string_view fileName);
  // The same failure told in a message of its own, such as one that says where in the file the
  // fault lies.
  PlatformError(int number, std::string_view fileName, const std::string& message);
  int Number() const { return number_; }
  // The file involved, or empty.
  const std::string& FileName() const { return fileName_; }

 private:
  int number_;
  std::string fileName_;
};

// Ends the run with the error's message; fileName names the file involved, if any.
[[noreturn]] void Fail(int number, std::string_view fileName = {});
// The same, with the message given whole.
[[noreturn]] void FailWithMessage(int number, std::string_view fileName,
                                  const std::string& message);

// Thrown by EndProgram: the program ends normally.
struct ProgramEnded {};
// Thrown by RunProgram: the game starts afresh.
struct ProgramRestarted {};

}  // namespace platform
