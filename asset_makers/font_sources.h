// The files of assets/fonts (the BDF glyph sources of the game's font library and their licence),
// built into the asset tool so that it needs nothing beside itself.
#pragma once

#include <span>
#include <string_view>

namespace asset_makers {

struct SourceFile {
  std::string_view name, text;
};

std::span<const SourceFile> FontSourceFiles();
// The text of the named file; std::runtime_error when there is none.
std::string_view FontSourceFile(std::string_view name);

}  // namespace asset_makers
