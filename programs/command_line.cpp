#include "programs/command_line.h"

#include <iostream>

#ifndef KORVELL_VERSION
#error "the build gives the project's version"
#endif

namespace programs {

std::string_view ProjectVersion() {
  return KORVELL_VERSION;
}

bool AnswerStandardOption(std::string_view option, const ProgramUsage& usage) {
  if (option == "--help" || option == "-h") {
    std::cout << usage.usage << "\n" << usage.help;
    return true;
  }
  if (option == "--version") {
    std::cout << usage.program << " " << ProjectVersion() << "\n";
    return true;
  }
  return false;
}

int UnknownOption(std::string_view option, const ProgramUsage& usage) {
  return BadCommandLine("unknown option " + std::string(option), usage);
}

int BadCommandLine(std::string_view why, const ProgramUsage& usage) {
  std::cerr << usage.program << ": " << why << "\n" << usage.usage;
  return 2;
}

bool OutputFile::Open() {
  if (name.empty()) return true;
  file = std::fopen(name.c_str(), "wb");
  return file != nullptr;
}

bool OutputFile::Close() {
  if (file == nullptr) return true;
  const bool written = std::ferror(file) == 0;
  const bool closed = std::fclose(file) == 0;
  file = nullptr;
  return written && closed;
}

}  // namespace programs
