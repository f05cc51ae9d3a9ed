#include "tests/support/platform_errors.h"

#include "platform/error.h"

namespace testing_support {

int ErrorNumberOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const platform::PlatformError& e) {
    return e.Number();
  }
  return 0;
}

}  // namespace testing_support
