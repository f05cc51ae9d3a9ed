// The command-line convention every program of the game keeps: --help and -h print the help and
// --version the version on standard output (status 0); a bad command line names what is wrong on
// standard error with the usage (status 2).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace programs {

struct ProgramUsage {
  std::string_view program;  // "korvell"
  std::string_view usage;    // the usage line, "usage: korvell [--dir DIR]\n"
  std::string help;          // what follows the usage in the help: the options, one a line
};

// The project's version, one word ("1.0.0").
std::string_view ProjectVersion();

// When option is --help, -h or --version: prints its answer and gives true.
bool AnswerStandardOption(std::string_view option, const ProgramUsage& usage);

// "PROGRAM: unknown option OPTION" and the usage on standard error; returns the status 2.
int UnknownOption(std::string_view option, const ProgramUsage& usage);
// "PROGRAM: WHY" and the usage on standard error; returns the status 2.
int BadCommandLine(std::string_view why, const ProgramUsage& usage);

// A file an option names for the program to write, made when the run starts so that a bad name
// fails before the game runs. Without a name there is no file, and both calls succeed.
struct OutputFile {
  std::string name;
  std::FILE* file = nullptr;
  bool Open();
  // Closes it; false when anything written did not reach the file.
  bool Close();
};

}  // namespace programs
