// Ending the program, starting it afresh, and the entry point that runs it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Who the running program is. The platform serves any program of its kind; the program hands its
// names over before anything is shown.
struct ProgramIdentity {
  std::string name;         // for messages on standard error: "name: ..."
  std::string programFile;  // the program's own file, which RunProgram starts afresh
  std::string title;        // of the window
  std::string errorTitle;   // of the dialog that shows a failure
};
void SetProgramIdentity(ProgramIdentity identity);
const ProgramIdentity& CurrentProgramIdentity();

// Ends the program normally.
[[noreturn]] void EndProgram();

// Replaces the running program by the named program file. The program's own file (its identity's
// programFile, in any letter case) is started afresh in this process, in the same window, with
// every piece of state fresh; no file of the game folder is ever executed. Any other name is
// "File not found".
[[noreturn]] void RunProgram(std::string_view fileName);

// Plain functions, not std::function: the page's build finds what can be on the stack when the
// game waits from the call graph, and a function the system libraries' code can call (as through
// std::function's own virtual calls) would be reachable from all of theirs.
struct ProgramHooks {
  void (*resetState)() = nullptr;  // every module's state back to a fresh start
  void (*start)() = nullptr;       // the program itself; leaves by EndProgram or RunProgram
};

// Runs the program on the current backend until it ends. Returns the exit status: 0 when it
// ended, 1 after a failure, whose message has gone to reportFailure.
int RunProgramLoop(const ProgramHooks& hooks, void (*reportFailure)(const char* message));
// While reportFailure runs: the file the failure concerns, or empty.
const std::string& FailingFileName();

// Puts every platform service back as a fresh program finds it (the pointer and the key buffer
// belong to the machine and keep their state).
void ResetPlatformForNewProgram();

}  // namespace platform

namespace platform {

// What closing the window (or an interrupt) saves on the screen that is up, before the program
// ends: the game's main loop, the payoff screen and the colour changer each set theirs (none saves
// nothing). The core runs it at a poll, never in the middle of a drawing or a tune: for a close,
// and for a hidden window, which may be dropped without one. A plain function, as the hooks are.
void SetCloseAction(void (*action)());
// Runs the close action, then ends the program.
[[noreturn]] void RunCloseAction();
// Runs the close action, and the program goes on.
void RunHideAction();

}  // namespace platform
