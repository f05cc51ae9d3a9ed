// The platform's failures as the tests see them.
#pragma once

#include <functional>

namespace testing_support {

// The number of the platform error that f fails with, or 0 when it does not fail.
int ErrorNumberOf(const std::function<void()>& f);

}  // namespace testing_support
