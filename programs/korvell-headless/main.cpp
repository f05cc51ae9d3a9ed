// korvell-headless: the game on the headless backend, driven by an input script. Its options,
// scripts and exit statuses are told in its manual page, packaging/man/korvell-headless.6.
//
// The run holds its game folder from before it makes anything to its end: a second run on the
// folder meanwhile is refused and touches nothing. The notes and WAV files are made before the
// game starts, written when it has ended.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "asset_makers/asset_makers.h"
#include "asset_makers/game_folder.h"
#include "game/korvell.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/folder_hold.h"
#include "platform/headless/headless_backend.h"
#include "platform/program.h"
#include "platform/replay/recording_start.h"
#include "platform/replay/script.h"
#include "platform/sound.h"
#include "programs/command_line.h"
#include "programs/folder_copy.h"
#include "programs/game_run.h"

namespace {

const programs::ProgramUsage kUsage = {
    "korvell-headless",
    "usage: korvell-headless [--dir DIR] [--script FILE] [--clock SECONDS] [--notes FILE] "
    "[--wav FILE]\n"
    "                        [--record FILE] [--screens FILE] [--describe]\n",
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
    "  --describe         write the words the screen shows to standard output as they\n"
    "                     change, a line each\n"
    "  -h, --help         show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "A screenshot is a picture below the folder the run was started in: its name ends\n"
    "in .png (any case), no part of it begins with a dot, and none of its folders is a\n"
    "symbolic link. It is never written into the game folder or over a file the game\n"
    "reads or writes.\n"};

std::string gameFolder;  // for a failure's message

// A file that the game reads whole missing from the one folder of the run, which holds no picture
// at all: the folder of a player of the installed game holds only its state file, and
// korvell-assets writes the game's files beside it.
void ReportFailure(const char* message) {
  std::cerr << kUsage.program << ": " << message << "\n";
  const std::string& file = platform::FailingFileName();
  const platform::FileLookup& lookup = platform::LastFileLookup();
  if (file.empty() || !lookup.foundIn.empty() || !platform::EqualIgnoringCase(lookup.name, file)) {
    return;
  }
  bool noPictures = false;
  try {
    noPictures = !platform::FirstFileMatching("*.scr") && !platform::FirstFileMatching("*.but");
  } catch (const platform::PlatformError&) {
    return;  // no folder to list: its failure says so
  }
  if (noPictures) {
    std::cerr << kUsage.program << ": the game folder " << gameFolder
              << " lacks the game's own files; korvell-assets " << gameFolder
              << " writes them beside its state file\n";
  }
}

// Gives "." when getcwd fails, as it does for a path that needs more than 4096 bytes with its
// ending zero.
std::string CurrentDirectory() {
  char buffer[4096];
  return ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : ".";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view program = kUsage.program;
  programs::RunOptions run;
  std::string scriptFile;
  programs::OutputFile notes, wav;
  int64_t clock = 0;
  std::vector<programs::Option> options = programs::RunOptionTable(run, false);
  options.push_back({"--script", "file", programs::StoreIn(scriptFile)});
  options.push_back(
      {"--clock", "seconds",
       [&](const std::string& v) { return platform::replay::ParseSeconds(v, clock); },
       "--clock takes seconds since midnight, such as 43200.5",
       [](const std::string& v) { return platform::replay::SecondsTooLarge("--clock", v); }});
  options.push_back({"--notes", "file", programs::StoreIn(notes.name)});
  options.push_back({"--wav", "file", programs::StoreIn(wav.name)});
  if (const auto status = programs::ReadCommandLine(argc, argv, kUsage, options)) return *status;

  korvell::HandIdentityToPlatform();
  platform::SetOwnFileNames(asset_makers::GameFolderFiles());
  std::string script;
  platform::replay::RecordedStart start;
  if (!scriptFile.empty() &&
      (!programs::ReadScriptFile(program, programs::ScriptFile::Script, scriptFile, script) ||
       !programs::ReadRecordingStart(program, scriptFile, script, start))) {
    return programs::kBadCommandLine;
  }

  // A recording that carries its start plays on a folder made from it: a temporary one, or the
  // folder --dir names when that is empty or missing (kept, to be looked at). A folder --dir names
  // that holds files is played on as it is, as for a recording made before recordings carried
  // their start.
  const bool dirGiven = !run.dir.empty();
  programs::FolderCopy temporary;
  std::string why;
  if (start.carried && !dirGiven) {
    if (!temporary.Make({}, why)) {
      // Not "literal" + why: GCC 12 warns falsely (-Wrestrict) of a literal before a string.
      why.insert(0, "a temporary folder: ");
      return programs::CannotWrite(program, why);
    }
    run.dir = temporary.Path();
  }
  if (run.dir.empty()) run.dir = ".";
  std::error_code ignored;
  const bool layOut = start.carried && (!std::filesystem::exists(run.dir, ignored) ||
                                        std::filesystem::is_empty(run.dir, ignored));
  if (layOut) std::filesystem::create_directories(run.dir, ignored);
  if (platform::HoldGameFolder(run.dir) == platform::FolderHold::InUse) {
    std::cerr << program << ": the game is already running in the game folder " << run.dir << "\n";
    return programs::kFailure;
  }
  if (layOut) {
    try {
      asset_makers::WritePictures(run.dir);
      asset_makers::WriteFontLibrary(run.dir);
    } catch (const std::runtime_error& e) {
      std::cerr << program << ": " << e.what() << "\n";
      return programs::kFailure;
    }
    if (!programs::LayOutRecordingStart(program, start, run.dir,
                                        platform::replay::FolderFilesDigest(run.dir))) {
      return programs::kFailure;
    }
  }
  programs::SayFolderDifferences(program, script, run.dir);
  for (programs::OutputFile* out : {&notes, &wav, &run.screens}) {
    if (!out->Open()) return programs::CannotWrite(program, out->name, errno);
  }

  platform::headless::HeadlessBackend backend({}, clock, CurrentDirectory());
  backend.ContinueWithScriptText(std::move(script));
  backend.KeepSamples(wav.file != nullptr);
  backend.KeepMusic(notes.file != nullptr);
  platform::UseBackend(backend);
  platform::SetGameFolder(run.dir);
  gameFolder = run.dir;
  if (!programs::StartRunRecording(program, run)) return programs::kFailure;
  int status = korvell::RunKorvell(ReportFailure);
  status = programs::EndRun(program, run, status);

  if (!backend.ScreenshotFailure().empty()) {
    status = programs::CannotWrite(program, backend.ScreenshotFailure());
  }
  if (notes.file != nullptr) {
    for (const auto& m : backend.Music()) {
      std::fprintf(notes.file, "%.2f %s\n",
                   static_cast<double>(m.startTicks) / platform::headless::kTicksPerSecond,
                   m.text.c_str());
    }
  }
  if (wav.file != nullptr) platform::WriteWav(wav.file, backend.Samples());
  for (programs::OutputFile* out : {&notes, &wav}) {
    errno = 0;
    if (!out->Close()) status = programs::CannotWrite(program, out->name, errno);
  }
  return status;
}
