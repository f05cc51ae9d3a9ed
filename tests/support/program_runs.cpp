/*
 * Starts programs with posix_spawn, with empty standard input and standard error sent to a file,
 * and turns their end into one status number. RunCommand waits for the program itself; after
 * StartCommand the caller must pass the process id to WaitForCommand, or the ended child is not
 * reaped. MakeGameFolder and RunGame build on RunCommand, and RunGame also gathers the notes the
 * game wrote.
 */
#include "tests/support/program_runs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "tests/support/temp_folder.h"

extern char** environ;

namespace testing_support {

RunResult RunCommand(const std::vector<std::string>& argv, const fs::path& workingFolder) {
  // A writable array, because mkstemp replaces the X's in place; afterwards it holds the name used
  // to read and delete the file.
  char errTemplate[] = "/tmp/korvell-stderr-XXXXXX";
  const int errFd = ::mkstemp(errTemplate);
  if (errFd < 0) throw std::runtime_error("mkstemp failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A file takes the output while nobody reads, so waiting first cannot block the child as a full
  // pipe would.
  posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // The argument list must end with a null pointer. The others point into argv, which outlives the
  // spawn call.
  args.push_back(nullptr);
  pid_t pid = 0;
  RunResult result;
  // There is no PATH search, so the first argument must be a path to the program.
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    ::close(errFd);
    throw std::runtime_error("cannot start " + argv[0]);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A program ended by a signal gets 128 plus its number, as in a shell: signal 9 gives 137.
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  ::close(errFd);
  result.standardError = ReadFileText(errTemplate);
  ::unlink(errTemplate);
  return result;
}

// Returns while the program is still running. The error file is created or emptied first, and the
// caller keeps it.
pid_t StartCommand(const std::vector<std::string>& argv, const fs::path& errorFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);
  return pid;
}

int WaitForCommand(pid_t pid) {
  int status = 0;
  // Gives -1 when there is no such child to wait for, for example when it was already waited for.
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void MakeGameFolder(const fs::path& dir) {
  const RunResult r = RunCommand({KORVELL_ASSETS_PATH, dir.string()});
  if (r.exitStatus != 0) throw std::runtime_error("korvell-assets failed: " + r.standardError);
}

RunResult RunGame(const fs::path& gameDir, const std::string& script, const fs::path& shotsDir,
                  const std::string& clockSeconds) {
  TempFolder scratch;
  const std::string scriptFile = scratch / "script.txt";
  const std::string notesFile = scratch / "notes.txt";
  // The unnamed stream closes at the end of the statement, so the script is written out before the
  // game starts.
  std::ofstream(scriptFile) << script;
  // Screenshots are relative to where the run starts: run from shotsDir.
  const std::string wrapper = scratch / "run.sh";
  // The exec puts the game in the shell's place, so the exit status or signal is the game's own,
  // and a failed cd stops before it. Paths must not contain a single quote, and the clock is
  // unquoted, so it must be one plain word.
  std::ofstream(wrapper) << "cd '" << shotsDir.string() << "' && exec '" << KORVELL_HEADLESS_PATH
                         << "' --dir '" << gameDir.string() << "' --script '" << scriptFile
                         << "' --clock " << clockSeconds << " --notes '" << notesFile << "'\n";
  RunResult result = RunCommand({"/bin/sh", wrapper});
  // If the game left no notes file, the stream fails to open and the notes stay empty.
  std::ifstream notes(notesFile);
  for (std::string line; std::getline(notes, line);) result.notes.push_back(line);
  return result;
}

}  // namespace testing_support
