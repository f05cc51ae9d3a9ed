// Until the pictures are drawn, the picture maker writes nothing.
#include "tools/asset_makers.h"

namespace assets {
void WritePictures(const std::string&) {}
}  // namespace assets
