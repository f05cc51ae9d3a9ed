// The command-line convention every program of the game keeps: --help and -h print the help and
// --version the version on standard output (status 0); a bad command line names what is wrong on
// standard error with the usage (status 2). And the exit statuses, the same in every program.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace programs {

// The exit status of every program. 0: it ended by a way out (the game's own, a script used up,
// the asset tool's work done). 1: a failure ended it, or an output it was asked for is not
// written whole, with the message on standard error (the game's own failures come back as 1 from
// korvell::RunKorvell). 2: a bad command line, script or recording, before anything runs.
inline constexpr int kEndedWell = 0;
inline constexpr int kFailure = 1;
inline constexpr int kBadCommandLine = 2;

struct ProgramUsage {
  std::string_view program;  // "korvell"
  std::string_view usage;    // the usage line, "usage: korvell [--dir DIR]\n"
  std::string help;          // what follows the usage in the help: the options, one a line
};

// The project's version, one word ("1.0.0").
std::string_view ProjectVersion();

// When option is --help, -h or --version: prints its answer and gives true.
bool AnswerStandardOption(std::string_view option, const ProgramUsage& usage);

// "PROGRAM: unknown option OPTION" and the usage on standard error; returns kBadCommandLine.
int UnknownOption(std::string_view option, const ProgramUsage& usage);
// "PROGRAM: unexpected argument WORD" (a word that is no option, where none is taken) and the
// usage on standard error; returns kBadCommandLine.
int UnexpectedArgument(std::string_view word, const ProgramUsage& usage);
// "PROGRAM: WHY" and the usage on standard error; returns kBadCommandLine.
int BadCommandLine(std::string_view why, const ProgramUsage& usage);

// One option of a program: its name, the kind of value that follows it ("folder", "file",
// "seconds"; empty for an option that takes none) and what it does with that value. take gives
// false for a value it refuses, which makes the command line bad for the reason refused.
struct Option {
  std::string_view name;
  std::string_view value;
  std::function<bool(const std::string& value)> take;
  std::string refused = {};
  // Where the reason may depend on the value (a number too large), what to say instead of
  // refused; empty for refused.
  std::function<std::string(const std::string& value)> refusal = {};
};

// The takes of most options: the value kept in field, or the flag set.
std::function<bool(const std::string& value)> StoreIn(std::string& field);
std::function<bool(const std::string& value)> SetFlag(bool& flag);

// Reads the command line by the program's options, in order: --help, -h and --version are
// answered, each option takes its value, and a word that is not an option is given to operand,
// when the program takes any and the word does not begin with "-" (operand gives the reason it is
// refused, or nothing). Returns the status to end with at once (0 after an answer, 2 for a bad
// line: an unknown option, an unexpected argument, a missing or refused value), or nothing when
// the program runs.
std::optional<int> ReadCommandLine(
    int argc, char** argv, const ProgramUsage& usage, const std::vector<Option>& options,
    const std::function<std::optional<std::string>(const std::string& word)>& operand = {});

// A file an option names for the program to write, made when the run starts so that a bad name
// fails before the game runs. Without a name there is no file, and both calls succeed.
struct OutputFile {
  std::string name;
  std::FILE* file = nullptr;
  bool Open();
  // Closes it; false when anything written did not reach the file.
  bool Close();
};

// "PROGRAM: cannot write WHAT" on standard error, with the system's reason for error when it is
// not 0; returns kFailure.
int CannotWrite(std::string_view program, const std::string& what, int error = 0);

}  // namespace programs
