/*
 * Works out where the player's folder and the game's data folder lie, and readies the player's
 * folder for a start. The two folder lookups only compute paths and create nothing.
 * PrepareGameFolder does the changing: it makes the folder, optionally clears out copies that
 * match the table of earlier files by size and hash, and then adds a state file if none is there.
 * Its helpers report trouble by exception, which it rewords for the player.
 */
#include "asset_makers/game_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "asset_makers/asset_makers.h"
#include "asset_makers/font_maker.h"
#include "asset_makers/sha256.h"
#include "platform/files.h"
#include "state/state_file.h"

#if !defined(KORVELL_DATA_FROM_PROGRAMS) || !defined(KORVELL_INSTALLED_DATA_DIR)
#error \
    "KORVELL_DATA_FROM_PROGRAMS and KORVELL_INSTALLED_DATA_DIR: the data folder, set by the build"
#endif

namespace asset_makers {

namespace {

namespace fs = std::filesystem;

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// A folder that cannot be opened yields an empty loop and sets error, so the check after the loop
// keeps it from passing for a folder without a state file.
bool HasStateFile(const std::string& dir) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dir, error)) {
    if (platform::EqualIgnoringCase(entry.path().filename().string(), state::kStateFileName)) {
      return true;
    }
  }
  if (error) throw std::system_error(error);
  return false;
}

// Whether the regular file (not a link) at path holds exactly the earlier version's bytes.
bool IsEarlierCopy(const fs::path& path, const EarlierFile& earlier) {
  struct stat s {};
  // lstat does not follow links, so a link to a matching file is refused. Comparing sizes here
  // spares reading and hashing most files that differ.
  if (::lstat(path.c_str(), &s) != 0 || !S_ISREG(s.st_mode) ||
      static_cast<uint64_t>(s.st_size) != earlier.size) {
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  // The size is compared again because a file that fails to open or read gives fewer bytes than
  // lstat reported.
  return bytes.size() == earlier.size && Sha256Hex(bytes) == earlier.sha256;
}

}  // namespace

std::string PlayersGameFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/korvell";
  return HomeFolder() + "/.local/share/korvell";
}

std::vector<std::string> GameFolderFiles() {
  std::vector<std::string> names;
  WritePictures({}, [&](const std::string& name) {
    names.push_back(name);
    return false;  // the names alone: nothing is drawn or written
  });
  names.insert(names.end(), {kFontLibraryName, kFontLicenceName, state::kStateFileName});
  return names;
}

namespace {
// Started through the dynamic loader ("ld.so PROGRAM"), the running program is the loader.
bool IsDynamicLoader(const fs::path& program) {
  // For example, ld-linux-x86-64.so.2 passes both tests, while korvell fails the first.
  const std::string name = program.filename().string();
  return name.rfind("ld-", 0) == 0 && name.find(".so") != std::string::npos;
}
}  // namespace

std::string GameDataFolder() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error || program.empty() || IsDynamicLoader(program)) return KORVELL_INSTALLED_DATA_DIR;
  // The ".." parts are folded by text alone, without looking at the disk: /usr/games joined with
  // ../share/games/korvell would give /usr/share/games/korvell.
  return (program.parent_path() / KORVELL_DATA_FROM_PROGRAMS).lexically_normal().string();
}

std::vector<std::string> RemoveEarlierCopies(const std::string& dir,
                                             std::span<const EarlierFile> files) {
  std::vector<std::string> removed;
  for (const EarlierFile& earlier : files) {
    if (platform::EqualIgnoringCase(earlier.name, state::kStateFileName)) continue;
    const fs::path path = fs::path(dir) / earlier.name;
    std::error_code ignored;  // a copy that cannot be removed is read as the player's
    // Where a name has several rows, removing the file makes lstat fail for the later ones, so it
    // is reported once.
    if (IsEarlierCopy(path, earlier) && fs::remove(path, ignored)) {
      removed.emplace_back(earlier.name);
    }
  }
  return removed;
}

void PrepareGameFolder(const std::string& dir, bool removeEarlierCopies) {
  try {
    fs::create_directories(dir);
    if (removeEarlierCopies) RemoveEarlierCopies(dir);
    if (!HasStateFile(dir)) WriteFirstInstallState(dir);
  } catch (const fs::filesystem_error& e) {
    throw std::runtime_error("The game folder " + dir +
                             " cannot be made or read: " + e.code().message());
  } catch (const std::system_error& e) {
    throw std::runtime_error("The game folder " + dir + " cannot be read: " + e.code().message());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("The game folder " + dir + " cannot be written: " + e.what());
  }
}

}  // namespace asset_makers
