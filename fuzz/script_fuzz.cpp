// Plays the real game on the headless backend, driven by a fuzzed input script: the script is
// checked as korvell-headless checks it, then played from a fresh game folder (the real pictures,
// font library and first-install state file) through the bets, card editing, plays and wins, the
// payoff screen and the colour changer. Its screenshots go to a folder of their own.
//
// From a first-install state no script may make the game fail: a failure is a crash here, as an
// ASan or UBSan report is. A run is bounded by its polls and its animation steps, so that a long
// pass or automatic play cannot hold the fuzzer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "asset_makers/asset_makers.h"
#include "fuzz/fuzz_folder.h"
#include "game/korvell.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/replay/folder_digests.h"
#include "platform/replay/recording_start.h"
#include "platform/replay/script.h"
#include "tests/support/test_backend.h"

namespace {

namespace fs = std::filesystem;

// More polls than a visit to every screen takes, and the animation steps of about ten plays (a
// play rolls six balls in about 32 steps each, a pass of the main loop shows ten win frames).
constexpr int kMostPolls = 400;
constexpr int kMostFrames = 2000;
constexpr std::size_t kMostBytes = 16384;
// A screenshot costs as much as a play, and its picture is the same code every time.
constexpr int kMostScreenshots = 2;

struct Folders {
  std::string game, shots;
  std::map<std::string, std::string> files;  // the fresh game folder: each file's bytes
};

const Folders& TheFolders() {
  static const Folders folders = [] {
    const std::string root = fuzzing::ScratchFolder("script");
    Folders f{root + "/game", root + "/shots", {}};
    const std::string fresh = root + "/fresh";
    fs::create_directories(fresh);
    asset_makers::WritePictures(fresh);
    asset_makers::WriteFontLibrary(fresh);
    asset_makers::WriteFirstInstallState(fresh);
    for (const auto& entry : fs::directory_iterator(fresh)) {
      std::string bytes;
      if (!platform::replay::ReadFileContent(entry.path(), bytes)) std::abort();
      f.files[entry.path().filename().string()] = std::move(bytes);
    }
    fs::remove_all(fresh);
    return f;
  }();
  return folders;
}

// The game folder as the asset tool makes it, and an empty folder for the screenshots. The
// pictures and the font library are read only; the state file is written afresh every time.
void Refresh(const Folders& f) {
  std::error_code ignored;
  fs::remove_all(f.shots, ignored);
  fs::create_directories(f.shots);
  fs::create_directories(f.game);
  for (const auto& entry : fs::directory_iterator(f.game)) {
    const std::string name = entry.path().filename().string();
    if (f.files.count(name) == 0) fs::remove_all(entry.path(), ignored);
  }
  for (const auto& [name, bytes] : f.files) {
    const fs::path path = fs::path(f.game) / name;
    if (name != "jackpot.odf" && fs::file_size(path, ignored) == bytes.size()) continue;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

// Whether the script names only files inside its folders (a screenshot below the screenshots'
// folder, a digest in the game folder) and takes few screenshots. The fuzzer must not write or
// read anywhere else, whatever the script reader lets through.
bool StaysInItsFolders(std::string_view script) {
  platform::replay::ScriptPlace place;
  std::optional<platform::replay::ScriptCommand> c;
  platform::replay::ScriptError error{};
  int screenshots = 0;
  while (platform::replay::NextScriptCommand(script, place, c, error) && c) {
    using Kind = platform::replay::ScriptCommand::Kind;
    if (c->kind != Kind::Screenshot && c->kind != Kind::Digest) continue;
    if (c->kind == Kind::Screenshot && ++screenshots > kMostScreenshots) return false;
    const fs::path name(c->file);
    if (c->file.empty() || name.is_absolute()) return false;
    for (const auto& part : name) {
      if (part == "..") return false;
    }
    if (c->kind == Kind::Digest && c->file.find('/') != std::string::npos) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMostBytes) return -1;
  const std::string script(reinterpret_cast<const char*>(data), size);
  platform::replay::ScriptError error{};
  if (!platform::replay::CheckScript(script, error)) return 0;
  // The start a recording carries is read (not played: a stranger's state file may well stop the
  // game, as it should).
  platform::replay::RecordedStart start;
  platform::replay::ReadRecordedStart(script, start, error);
  if (!StaysInItsFolders(script)) return -1;

  const Folders& folders = TheFolders();
  Refresh(folders);
  platform::replay::FolderDifferences(script, folders.game);
  platform::headless::HeadlessBackend run({}, 43200 * 100, folders.shots);
  run.ContinueWithScriptText(script);
  // Ended like a machine switched off (nothing saved) at the bound.
  testing_support::TestBackend bounded(run);
  bounded.mostPolls = kMostPolls;
  bounded.mostFrames = kMostFrames;
  platform::UseBackend(bounded);
  platform::SetGameFolder(folders.game);
  korvell::RunKorvell([](const char* message) {
    std::fprintf(stderr, "the game failed: %s\n", message);
    std::abort();
  });
  return 0;
}
