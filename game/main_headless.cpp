// korvell-headless: the game on the headless backend, driven by an input script.
//
//   korvell-headless [--dir DIR] [--script FILE] [--clock SECONDS] [--notes FILE] [--wav FILE]
//                    [--record FILE] [--screens FILE]
//   korvell-headless --help | --version
//
// Exit status: 0 when the game ends by its own way out or the script is used up; 1 when a
// failure ends the run (its message on standard error) or the game is already running in the
// game folder; 2 for a bad command line or script.
//
// The run holds its game folder from before it makes anything to its end: a second run on the
// folder meanwhile is refused and touches nothing.
//
// A script made by a recording names the files it began with; a game folder that differs is
// said on standard error before the run, which goes on.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "game/korvell.h"
#include "platform/command_line.h"
#include "platform/files.h"
#include "platform/folder_hold.h"
#include "platform/headless/headless_backend.h"
#include "platform/program.h"
#include "platform/replay/folder_digests.h"
#include "platform/replay/recording.h"
#include "platform/replay/screen_digests.h"
#include "platform/replay/script.h"
#include "platform/sound.h"

namespace {

const platform::ProgramUsage kUsage = {
    "korvell-headless",
    "usage: korvell-headless [--dir DIR] [--script FILE] [--clock SECONDS] [--notes FILE] "
    "[--wav FILE]\n"
    "                        [--record FILE] [--screens FILE]\n",
    "Plays The Korvell Lottery without a window, driven by an input script, for tests and\n"
    "screenshots.\n"
    "\n"
    "  --dir DIR          the game folder (default: the current folder)\n"
    "  --script FILE      the input script: clicks, keys, waits and screenshots\n"
    "  --clock SECONDS    the clock's start, in seconds since midnight (default 0)\n"
    "  --notes FILE       write the notes played, with their start times, to FILE\n"
    "  --wav FILE         write the sound played to FILE\n"
    "  --record FILE      record the run into FILE as a script that replays it\n"
    "  --screens FILE     write the CRC-32 of the screen at every poll to FILE\n"
    "  -h, --help         show this help and exit\n"
    "  --version          show the version and exit\n"};

constexpr const char* kProgram = "korvell-headless";

int BadCommandLine(const std::string& why) {
  return platform::BadCommandLine(why, kUsage);
}

void ReportFailure(const char* message) {
  std::cerr << kProgram << ": " << message << "\n";
}

int CannotWrite(const std::string& file, int error) {
  std::cerr << kProgram << ": cannot write " << file;
  if (error != 0) std::cerr << ": " << std::strerror(error);
  std::cerr << "\n";
  return 1;
}

std::string CurrentDirectory() {
  char buffer[4096];
  return ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : ".";
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = ".", scriptFile, recordFile;
  platform::OutputFile notes, wav, screens;
  int64_t clock = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (platform::AnswerStandardOption(option, kUsage)) return 0;
    if (option != "--dir" && option != "--script" && option != "--clock" && option != "--notes" &&
        option != "--wav" && option != "--record" && option != "--screens") {
      return platform::UnknownOption(option, kUsage);
    }
    if (i + 1 >= argc) return BadCommandLine("missing value after " + option);
    const std::string value = argv[++i];
    if (option == "--dir") {
      dir = value;
    } else if (option == "--script") {
      scriptFile = value;
    } else if (option == "--clock") {
      if (!platform::replay::ParseSeconds(value, clock)) {
        return BadCommandLine("--clock takes seconds since midnight, such as 43200.5");
      }
    } else if (option == "--notes") {
      notes.name = value;
    } else if (option == "--record") {
      recordFile = value;
    } else if (option == "--screens") {
      screens.name = value;
    } else {
      wav.name = value;
    }
  }

  korvell::HandIdentityToPlatform();
  std::string script;
  if (!scriptFile.empty()) {
    if (!platform::replay::ReadFileContent(scriptFile, script)) {
      return BadCommandLine("cannot read the script " + scriptFile);
    }
    platform::replay::ScriptError error{};
    if (!platform::replay::CheckScript(script, error)) {
      std::cerr << kProgram << ": " << scriptFile << ":" << error.line << ": " << error.message
                << "\n";
      return 2;
    }
  }

  if (platform::HoldGameFolder(dir) == platform::FolderHold::InUse) {
    std::cerr << kProgram << ": the game is already running in the game folder " << dir << "\n";
    return 1;
  }
  for (const std::string& d : platform::replay::FolderDifferences(script, dir)) {
    std::cerr << kProgram << ": the game folder is not as the recording began: " << d << "\n";
  }
  for (platform::OutputFile* out : {&notes, &wav, &screens}) {
    if (!out->Open()) return CannotWrite(out->name, errno);
  }

  platform::headless::HeadlessBackend backend({}, clock, CurrentDirectory());
  backend.ContinueWithScriptText(std::move(script));
  backend.KeepSamples(wav.file != nullptr);
  backend.KeepScreenDigests(screens.file != nullptr);
  platform::UseBackend(backend);
  platform::SetGameFolder(dir);
  if (!recordFile.empty()) {
    std::string why;
    if (!platform::replay::StartRecording(recordFile, why))
      return CannotWrite(recordFile + ": " + why, 0);
  }
  int status = korvell::RunKorvell(ReportFailure);
  platform::replay::StopRecording();
  if (!platform::replay::RecordingFailure().empty()) {
    status = CannotWrite(recordFile + ": " + platform::replay::RecordingFailure(), 0);
  }

  if (!backend.ScreenshotFailure().empty()) {
    CannotWrite(backend.ScreenshotFailure(), 0);
    status = 1;
  }
  if (notes.file != nullptr) {
    for (const auto& m : backend.Music()) {
      std::fprintf(notes.file, "%.2f %s\n",
                   static_cast<double>(m.startTicks) / platform::headless::kTicksPerSecond,
                   m.text.c_str());
    }
  }
  if (wav.file != nullptr) platform::WriteWav(wav.file, backend.Samples());
  if (screens.file != nullptr) {
    platform::replay::WriteScreenDigests(screens.file, backend.ScreenDigests());
  }
  for (platform::OutputFile* out : {&notes, &wav, &screens}) {
    errno = 0;
    if (!out->Close()) status = CannotWrite(out->name, errno);
  }
  return status;
}
