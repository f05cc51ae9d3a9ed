// korvell-headless: the game on the headless backend, driven by an input script.
//
//   korvell-headless [--dir DIR] [--script FILE] [--clock SECONDS] [--notes FILE] [--wav FILE]
//
// Exit status: 0 when the game ends by its own way out or the script is used up; 1 when a
// failure ends the run (its message on standard error); 2 for a bad command line or script.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "game/korvell.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/script.h"
#include "platform/program.h"
#include "platform/sound.h"

namespace {

constexpr const char* kUsage =
    "usage: korvell-headless [--dir DIR] [--script FILE] [--clock SECONDS] [--notes FILE] "
    "[--wav FILE]\n";

int BadCommandLine(const std::string& why) {
  std::cerr << "korvell-headless: " << why << "\n" << kUsage;
  return 2;
}

void ReportFailure(const char* message) {
  std::cerr << message << "\n";
}

std::string CurrentDirectory() {
  char buffer[4096];
  return ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : ".";
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = ".", scriptFile, notesFile, wavFile;
  int64_t clock = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (i + 1 >= argc) return BadCommandLine("missing value after " + option);
    const std::string value = argv[++i];
    if (option == "--dir") {
      dir = value;
    } else if (option == "--script") {
      scriptFile = value;
    } else if (option == "--clock") {
      if (!platform::headless::ParseSeconds(value, clock)) {
        return BadCommandLine("--clock takes seconds since midnight, such as 43200.5");
      }
    } else if (option == "--notes") {
      notesFile = value;
    } else if (option == "--wav") {
      wavFile = value;
    } else {
      return BadCommandLine("unknown option " + option);
    }
  }

  std::vector<platform::headless::ScriptCommand> script;
  if (!scriptFile.empty()) {
    std::ifstream in(scriptFile);
    if (!in) return BadCommandLine("cannot read the script " + scriptFile);
    std::stringstream text;
    text << in.rdbuf();
    platform::headless::ScriptError error{};
    if (!platform::headless::ParseScript(text.str(), script, error)) {
      std::cerr << scriptFile << ":" << error.line << ": " << error.message << "\n";
      return 2;
    }
  }

  platform::headless::HeadlessBackend backend(std::move(script), clock, CurrentDirectory());
  platform::UseBackend(backend);
  platform::SetGameFolder(dir);
  const int status = korvell::RunKorvell(ReportFailure);

  if (!backend.ScreenshotFailure().empty()) {
    std::cerr << "korvell-headless: cannot write " << backend.ScreenshotFailure() << "\n";
  }
  if (!notesFile.empty()) {
    std::ofstream notes(notesFile);
    for (const auto& m : backend.Music()) {
      char when[32];
      std::snprintf(when, sizeof when, "%.2f",
                    static_cast<double>(m.startTicks) / platform::headless::kTicksPerSecond);
      notes << when << " " << m.text << "\n";
    }
  }
  if (!wavFile.empty() && !platform::WriteWav(wavFile.c_str(), backend.Samples())) {
    std::cerr << "korvell-headless: cannot write " << wavFile << "\n";
  }
  return status;
}
