// The platform's failures as the tests see them.
#pragma once

#include <functional>
#include <string>

namespace testing_support {

// The platform error a call ends the run with: its number, its message and the file it names;
// 0 and empty texts when the call returns.
struct Failure {
  int number = 0;
  std::string message;
  std::string fileName;
};
Failure FailureOf(const std::function<void()>& call);

// The number of the platform error that f fails with, or 0 when it does not fail.
inline int ErrorNumberOf(const std::function<void()>& f) {
  return FailureOf(f).number;
}

}  // namespace testing_support
