// korvell.js / korvell.wasm: the game in a browser page (web/index.html), told in the README's
// "Playing in a browser".
//
// The page loads the game folder from the browser's IndexedDB into /game before this starts (the
// first visit fills it with the pictures, the font library and a first-install jackpot.odf). When
// the game ends by its own way out, the page offers to start it again; a failure's message is
// shown on the page. The words the screen shows are said in the page's live region.
//
// Every game is recorded as the window records with --record, into /recordings/session.txt, a
// folder of the page's memory apart from the game folder, which the page keeps in the browser
// (web/recordings.js). A recording the player chose to replay is the one file of
// /replay: the page has then made /game from the site's files alone, the recording's start is
// laid out over them, and nothing of the replay is stored. With ?screens in the page's address,
// the screen digests of every poll are written to /recordings/screens.txt as the game ends.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "game/korvell.h"
#include "platform/files.h"
#include "platform/replay/folder_digests.h"
#include "platform/replay/recording.h"
#include "platform/replay/recording_start.h"
#include "platform/replay/screen_digests.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_words.h"
#include "programs/game_run.h"

namespace {

constexpr std::string_view kProgram = "korvell";
constexpr const char* kGame = "/game";
constexpr const char* kReplays = "/replay";
constexpr const char* kRecordings = "/recordings";
// The most a recording of the page takes: hours of play (the README gives a ten-minute game's
// size); past it the game goes on unrecorded.
constexpr std::size_t kMostRecordingBytes = 4 * 1024 * 1024;

// The recording the page was given to replay: the name of the one file of /replay, or empty.
std::string RecordingToReplay() {
  const std::vector<std::string> names = platform::replay::FolderEntryNames(kReplays);
  return names.empty() ? std::string() : names.front();
}

bool ScreensAsked() {
  return EM_ASM_INT({ return new URLSearchParams(location.search).has('screens') ? 1 : 0; }) != 0;
}

// Reads and checks the recording and lays its start out over the game folder; the refusal of
// a bad one (the line and why, as korvell --replay says it) when it cannot be replayed.
std::string PrepareReplay(const std::string& name, std::string& recording) {
  // Its lines are told by the name the player gave it.
  if (::chdir(kReplays) != 0) return "cannot read the recording " + name;
  std::string problem =
      programs::ScriptFileProblem(programs::ScriptFile::Recording, name, recording);
  platform::replay::RecordedStart start;
  platform::replay::ScriptError error{};
  if (problem.empty() && !platform::replay::ReadRecordedStart(recording, start, error)) {
    problem = name + ":" + std::to_string(error.line) + ": " + error.message;
  }
  if (!problem.empty()) return problem;
  if (!start.carried) {
    programs::SayReplayFolderDifferences(kProgram, recording, kGame, "of the site");
    return {};
  }
  // Laid out as korvell-headless lays a start out: the game's own files, with the start's files
  // beside them (the site's first-install state file is none of the player's).
  ::unlink((std::string(kGame) + "/jackpot.odf").c_str());
  if (!programs::LayOutRecordingStart(kProgram, start, kGame,
                                      platform::replay::FolderFilesDigest(kGame))) {
    return "cannot lay out the start the recording " + name + " carries";
  }
  return {};
}

}  // namespace

int main() {
  korvell::HandIdentityToPlatform();
  ::mkdir(kRecordings, 0700);
  programs::RunOptions run;
  if (ScreensAsked()) run.screens.name = std::string(kRecordings) + "/screens.txt";
  const std::string replayName = RecordingToReplay();
  std::string recording;
  if (!replayName.empty()) {
    const std::string refused = PrepareReplay(replayName, recording);
    if (!refused.empty()) {
      platform::web::ReportFailure(refused.c_str());
      platform::web::AfterTheProgramEnds(programs::kBadCommandLine);
      return programs::kBadCommandLine;
    }
  } else {
    run.record = std::string(kRecordings) + "/session.txt";
  }
  std::optional<platform::web::WebBackend> backend;
  if (replayName.empty()) {
    backend.emplace();
  } else {
    backend.emplace(std::move(recording));
  }
  platform::UseBackend(*backend);
  platform::web::PageWords words;  // the page's live region says them
  platform::ListenToWords(&words);
  platform::SetGameFolder(kGame);
  if (!run.screens.Open() || !programs::StartRunRecording(kProgram, run)) {
    platform::web::ReportFailure("cannot record the game in the page's memory");
    platform::web::AfterTheProgramEnds(programs::kFailure);
    return programs::kFailure;
  }
  if (!run.record.empty()) platform::replay::BoundRecording(kMostRecordingBytes);
  const int status = korvell::RunKorvell(platform::web::ReportFailure);
  // A recording that reached its bound is kept as far as it came: the game went on.
  platform::replay::StopRecording();
  platform::replay::StopScreenDigests();
  if (run.screens.file != nullptr) {
    platform::replay::WriteScreenDigests(run.screens.file, platform::replay::ScreenDigests());
    run.screens.Close();
  }
  platform::web::AfterTheProgramEnds(status);
  return status;
}
