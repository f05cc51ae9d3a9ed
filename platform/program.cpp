/*
 * Runs the program in a loop and uses exceptions to leave it from any depth: a restart goes round
 * again, while an end or a platform error leaves with exit code 0 or 1. Each round first resets
 * the platform, then the program's own state, then tells the backend, and only then starts. The
 * close action set by the running program is kept here too, for a close or a hide to run.
 */
#include "platform/program.h"

#include <string>

#include "platform/backend.h"
#include "platform/clock_random.h"
#include "platform/display.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/sound.h"

namespace platform {

namespace {
ProgramIdentity identity;
}  // namespace

void SetProgramIdentity(ProgramIdentity given) {
  identity = std::move(given);
}

const ProgramIdentity& CurrentProgramIdentity() {
  return identity;
}

void EndProgram() {
  throw ProgramEnded{};
}

void RunProgram(std::string_view fileName) {
  // Without a program file in the identity every name fails, even an empty one.
  if (identity.programFile.empty() || !EqualIgnoringCase(fileName, identity.programFile)) {
    Fail(kFileNotFound, fileName);
  }
  CloseAllFiles();
  throw ProgramRestarted{};
}

void ResetPlatformForNewProgram() {
  CloseAllFiles();
  ResetSound();
  ResetRandom();
  // The action belongs to the program that set it and must not run on the state of the next one.
  SetCloseAction(nullptr);
}

namespace {
std::string failingFile;  // of the failure being reported
}  // namespace

int RunProgramLoop(const ProgramHooks& hooks, void (*reportFailure)(const char* message)) {
  for (;;) {
    try {
      // The resets are inside the try, so a platform error in them is reported like one from the
      // program.
      ResetPlatformForNewProgram();
      hooks.resetState();
      CurrentBackend().ProgramStarting();
      hooks.start();
      return 0;  // the program returned: it ended
    } catch (const ProgramRestarted&) {
      continue;
    } catch (const ProgramEnded&) {
      CloseAllFiles();
      return 0;
    } catch (const PlatformError& e) {
      CloseAllFiles();
      // Set only while the report runs, so that reportFailure can ask FailingFileName; at other
      // times the name is empty.
      failingFile = e.FileName();
      reportFailure(e.what());
      failingFile.clear();
      return 1;
    }
  }
}

const std::string& FailingFileName() {
  return failingFile;
}

}  // namespace platform

namespace platform {

namespace {
void (*closeAction)() = nullptr;
}  // namespace

void SetCloseAction(void (*action)()) {
  closeAction = action;
}

void RunCloseAction() {
  // Saves as a hide does, then throws ProgramEnded, so this never returns to the poll.
  RunHideAction();
  EndProgram();
}

void RunHideAction() {
  // The action may set another as it runs.
  if (auto* const action = closeAction; action != nullptr) action();
}

}  // namespace platform
