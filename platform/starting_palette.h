// The palette the graphics mode starts with.
#pragma once

#include <array>

#include "platform/display.h"

namespace platform {

const std::array<Rgb6, 256>& StartingPalette();

}  // namespace platform
