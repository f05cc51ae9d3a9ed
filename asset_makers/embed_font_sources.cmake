# Writes the C++ source of FontSourceFiles (asset_makers/font_sources.h): the files as byte arrays with a
# table of their names and texts.
#   cmake -DOUTPUT=font_sources.cpp "-DFILES=a.bdf|b.bdf" -P embed_font_sources.cmake
string(REPLACE "|" ";" FILES "${FILES}")
set(arrays "")
set(table "")
set(index 0)
foreach(file IN LISTS FILES)
  file(READ "${file}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  get_filename_component(name "${file}" NAME)
  string(APPEND arrays "const unsigned char kFile${index}[] = {${bytes}0};\n")
  string(APPEND table "    {\"${name}\", {reinterpret_cast<const char*>(kFile${index}), sizeof kFile${index} - 1}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}" "// Made by asset_makers/embed_font_sources.cmake from assets/fonts; do not edit.
#include \"asset_makers/font_sources.h\"

#include <array>
#include <stdexcept>
#include <string>

namespace asset_makers {

namespace {
${arrays}
const std::array<SourceFile, ${index}> kFiles = {{
${table}}};
}  // namespace

std::span<const SourceFile> FontSourceFiles() {
  return kFiles;
}

std::string_view FontSourceFile(std::string_view name) {
  for (const auto& f : kFiles) {
    if (f.name == name) return f.text;
  }
  throw std::runtime_error(\"no built-in file \" + std::string(name));
}

}  // namespace asset_makers
")
