/*
 * Runs programs as child processes and gives tests the means to check what they leave behind: exit
 * status, standard error, notes, state records and pixels. MakeGameFolder and RunGame both go
 * through RunCommand, which blocks until the child has ended. RunGame first puts a script and a
 * shell wrapper into a TempFolder, and reads the notes back before that folder goes. The record
 * functions reload the whole state file at each call, so they see what a finished run has saved.
 */
#include "tests/support/support.h"

#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "game/state_file.h"
#include "platform/error.h"
#include "platform/screenshot.h"

extern char** environ;

namespace testing_support {

// Only a PlatformError is turned into a number; any other exception passes through to the caller.
int ErrorNumberOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const platform::PlatformError& e) {
    return e.Number();
  }
  return 0;
}

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  // The process id keeps parallel test programs apart, the counter keeps folders within one
  // process apart, and the random number avoids a folder left by an earlier process with the same
  // id.
  path_ = fs::temp_directory_path() / ("korvell-test-" + std::to_string(::getpid()) + "-" +
                                       std::to_string(counter++) + "-" + std::to_string(rd()));
  fs::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload reports failure without a filesystem_error; an exception leaving a
  // destructor would end the program.
  fs::remove_all(path_, ignored);
}

// Standard error goes to a file instead of a pipe, so a child that writes a lot cannot stall on a
// full pipe while this function waits for it. argv must not be empty, and argv[0] must be a path,
// since posix_spawn does not search PATH.
RunResult RunCommand(const std::vector<std::string>& argv) {
  // A writable array, because mkstemp replaces the X's in place with the name it chose.
  char errTemplate[] = "/tmp/korvell-stderr-XXXXXX";
  const int errFd = ::mkstemp(errTemplate);
  if (errFd < 0) throw std::runtime_error("mkstemp failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  // A child that reads standard input gets end of file at once and does not wait on the terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<char*> args;
  // The pointers refer to the strings inside argv, which outlive the spawn call.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  RunResult result;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    ::close(errFd);
    throw std::runtime_error("cannot start " + argv[0]);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status of its own, so it gets 128 plus the signal
  // number, as in a shell: signal 9 gives 137.
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  ::close(errFd);
  // Opened afresh by name to read from the start: the child shares errFd's file position, which
  // its writing has moved on.
  std::ifstream err(errTemplate);
  std::stringstream text;
  text << err.rdbuf();
  result.standardError = text.str();
  ::unlink(errTemplate);
  return result;
}

void MakeGameFolder(const fs::path& dir) {
  const RunResult r = RunCommand({KORVELL_ASSETS_PATH, dir.string()});
  if (r.exitStatus != 0) throw std::runtime_error("korvell-assets failed: " + r.standardError);
}

RunResult RunGame(const fs::path& gameDir, const std::string& script, const fs::path& shotsDir,
                  const std::string& clockSeconds) {
  // Must live until the notes have been read, as its destructor deletes them along with the
  // script.
  TempFolder scratch;
  const std::string scriptFile = scratch / "script.txt";
  const std::string notesFile = scratch / "notes.txt";
  // The unnamed stream closes at the end of the statement, so the script is fully on disk before
  // the run starts.
  std::ofstream(scriptFile) << script;
  // Screenshots are relative to where the run starts: run from shotsDir.
  const std::string wrapper = scratch / "run.sh";
  // With exec the program takes the shell's place, so the exit status is its own. The cd comes
  // first, so a relative gameDir would be looked up from shotsDir.
  std::ofstream(wrapper) << "cd '" << shotsDir.string() << "' && exec '" << KORVELL_HEADLESS_PATH
                         << "' --dir '" << gameDir.string() << "' --script '" << scriptFile
                         << "' --clock " << clockSeconds << " --notes '" << notesFile << "'\n";
  RunResult result = RunCommand({"/bin/sh", wrapper});
  std::ifstream notes(notesFile);
  // If the run wrote no notes file, the loop ends at once and notes stays empty.
  for (std::string line; std::getline(notes, line);) result.notes.push_back(line);
  return result;
}

// A file that cannot be opened gives an empty vector, not an error; ReadValue then throws, while
// WriteValue starts a new file from zero bytes.
std::vector<uint8_t> ReadFileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

namespace {
constexpr std::size_t kRecordBytes = korvell::record::kBytes;

// The bytes at the start of a record of the state file.
template <std::size_t N>
std::array<uint8_t, N> ReadValue(const fs::path& stateFile, int record) {
  const auto bytes = ReadFileBytes(stateFile);
  const std::size_t at = static_cast<std::size_t>(record - 1) * kRecordBytes;
  // Only the N bytes of the value are required, so a final record cut short after its value still
  // reads.
  if (bytes.size() < at + N) throw std::runtime_error("state file too short");
  std::array<uint8_t, N> value{};
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), N, value.begin());
  return value;
}
template <std::size_t N>
void WriteValue(const fs::path& stateFile, int record, const std::array<uint8_t, N>& value) {
  auto bytes = ReadFileBytes(stateFile);
  const std::size_t at = static_cast<std::size_t>(record - 1) * kRecordBytes;
  if (bytes.size() < at + kRecordBytes) bytes.resize(at + kRecordBytes, 0);
  std::copy(value.begin(), value.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  WriteFileBytes(stateFile, bytes);
}
}  // namespace

platform::Money ReadMoneyRecord(const fs::path& stateFile, int record) {
  return korvell::DecodeMoney(ReadValue<8>(stateFile, record));
}
float ReadSingleRecord(const fs::path& stateFile, int record) {
  return korvell::DecodeSingle(ReadValue<4>(stateFile, record));
}
void WriteMoneyRecord(const fs::path& stateFile, int record, platform::Money value) {
  WriteValue(stateFile, record, korvell::EncodeMoney(value));
}
void WriteSingleRecord(const fs::path& stateFile, int record, float value) {
  WriteValue(stateFile, record, korvell::EncodeSingle(value));
}

Image ReadPng(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) {
    throw std::runtime_error("cannot read " + file.string());
  }
  // Must be set before PNG_IMAGE_SIZE, which works out the buffer from it. Whatever the PNG holds
  // is converted to three bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  Image result;
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  result.rgb.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 packs the rows without padding, which Image::At relies on when it computes
  // an offset.
  if (!png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    throw std::runtime_error("cannot decode " + file.string());
  }
  return result;
}

Image::Rgb ShownColour(int red6, int green6, int blue6) {
  return Image::Rgb{platform::Level8(static_cast<uint8_t>(red6)),
                    platform::Level8(static_cast<uint8_t>(green6)),
                    platform::Level8(static_cast<uint8_t>(blue6))};
}

}  // namespace testing_support
