// Until the picture and font makers land, they write nothing.
#include "tools/asset_makers.h"

namespace assets {
void WritePictures(const std::string&) {}
void WriteFontLibrary(const std::string&) {}
}  // namespace assets
