/*
 * Runs a call and returns a thrown PlatformError as plain values; exceptions of other types pass
 * through.
 */
#include "tests/support/platform_errors.h"

#include "platform/error.h"

namespace testing_support {

Failure FailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const platform::PlatformError& e) {
    return Failure{e.Number(), e.what(), e.FileName()};
  }
  return {};
}

}  // namespace testing_support
