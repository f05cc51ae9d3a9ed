// Until the font library is made, the font maker writes nothing.
#include "tools/asset_makers.h"

namespace assets {
void WriteFontLibrary(const std::string&) {}
}  // namespace assets
