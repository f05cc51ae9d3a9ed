/*
 * Reads a program's arguments against its table of options and prints the answers and complaints
 * that go with them. ReadCommandLine walks the words once, left to right, and stops at the first
 * that settles the status; each refusal ends in BadCommandLine. Options act as they are met, so
 * values stored before a bad word stay stored. OutputFile works apart from this: Open comes before
 * the writing, and Close tells whether the bytes arrived.
 */
#include "programs/command_line.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#ifndef KORVELL_VERSION
#error "the build gives the project's version"
#endif

namespace programs {

namespace {

void Put(std::FILE* to, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), to);
}

}  // namespace

std::string_view ProjectVersion() {
  return KORVELL_VERSION;
}

bool AnswerStandardOption(std::string_view option, const ProgramUsage& usage) {
  if (option == "--help" || option == "-h") {
    Put(stdout, usage.usage);
    Put(stdout, "\n");
    Put(stdout, usage.help);
    return true;
  }
  if (option == "--version") {
    Put(stdout, usage.program);
    Put(stdout, " ");
    Put(stdout, ProjectVersion());
    Put(stdout, "\n");
    return true;
  }
  return false;
}

int UnknownOption(std::string_view option, const ProgramUsage& usage) {
  return BadCommandLine("unknown option " + std::string(option), usage);
}

int UnexpectedArgument(std::string_view word, const ProgramUsage& usage) {
  return BadCommandLine("unexpected argument " + std::string(word), usage);
}

int BadCommandLine(std::string_view why, const ProgramUsage& usage) {
  Put(stderr, usage.program);
  Put(stderr, ": ");
  Put(stderr, why);
  Put(stderr, "\n");
  Put(stderr, usage.usage);
  return kBadCommandLine;
}

// The function returned holds a reference, so field must outlive it.
std::function<bool(const std::string& value)> StoreIn(std::string& field) {
  return [&field](const std::string& value) {
    field = value;
    return true;
  };
}

std::function<bool(const std::string& value)> SetFlag(bool& flag) {
  // The assignment's own value, true, is the result, so a flag is never refused.
  return [&flag](const std::string&) { return flag = true; };
}

std::optional<int> ReadCommandLine(
    int argc, char** argv, const ProgramUsage& usage, const std::vector<Option>& options,
    const std::function<std::optional<std::string>(const std::string& word)>& operand) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (AnswerStandardOption(word, usage)) return kEndedWell;
    const auto option = std::find_if(options.begin(), options.end(),
                                     [&](const Option& o) { return o.name == word; });
    if (option == options.end()) {
      if (word.starts_with("-")) return UnknownOption(word, usage);
      if (!operand) return UnexpectedArgument(word, usage);
      if (const auto refused = operand(word)) return BadCommandLine(*refused, usage);
      continue;
    }
    std::string value;
    if (!option->value.empty()) {
      if (i + 1 >= argc) {
        return BadCommandLine("missing " + std::string(option->value) + " after " + word, usage);
      }
      // The next word is taken as it stands, even one like an option: "--dir --help" stores
      // "--help" and prints no help.
      value = argv[++i];
    }
    if (!option->take(value)) {
      const std::string why = option->refusal ? option->refusal(value) : std::string();
      return BadCommandLine(why.empty() ? option->refused : why, usage);
    }
  }
  return std::nullopt;
}

bool OutputFile::Open() {
  // file stays null here, which Close takes as nothing to do.
  if (name.empty()) return true;
  file = std::fopen(name.c_str(), "wb");
  return file != nullptr;
}

bool OutputFile::Close() {
  if (file == nullptr) return true;
  // Asked before fclose, which ends the stream; fclose can still fail by itself, as it writes out
  // what is buffered.
  const bool written = std::ferror(file) == 0;
  const bool closed = std::fclose(file) == 0;
  file = nullptr;
  return written && closed;
}

int CannotWrite(std::string_view program, const std::string& what, int error) {
  Put(stderr, program);
  Put(stderr, ": cannot write ");
  Put(stderr, what);
  if (error != 0) {
    Put(stderr, ": ");
    Put(stderr, std::strerror(error));
  }
  Put(stderr, "\n");
  return kFailure;
}

}  // namespace programs
