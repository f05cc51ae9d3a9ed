// Until the font toolbox lands, text output draws nothing.
#include "graphics/pfnts.h"

namespace graphics {
void PFNTS(int, int, int, int, std::string_view) {}
}  // namespace graphics
