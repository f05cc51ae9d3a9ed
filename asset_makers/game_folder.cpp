#include "asset_makers/game_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <system_error>

#include "asset_makers/asset_makers.h"
#include "asset_makers/font_maker.h"
#include "state/state_file.h"

namespace asset_makers {

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// The lower-case names of the folder's files.
std::set<std::string> FileNames(const std::string& dir) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    names.insert(Lower(entry.path().filename().string()));
  }
  if (error) throw std::system_error(error);
  return names;
}

bool HasFontLibrary(const std::set<std::string>& names) {
  return std::any_of(names.begin(), names.end(), [](const std::string& name) {
    return name.size() > 4 && name.ends_with(".fon");
  });
}

}  // namespace

std::string PlayersGameFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/korvell";
  return HomeFolder() + "/.local/share/korvell";
}

void PrepareGameFolder(const std::string& dir) {
  try {
    std::filesystem::create_directories(dir);
    const std::set<std::string> names = FileNames(dir);
    WritePictures(dir, [&](const std::string& name) { return !names.contains(name); });
    if (!HasFontLibrary(names)) {
      WriteFontLibrary(dir);
    } else if (!names.contains(kFontLicenceName)) {
      WriteFontLicence(dir);
    }
    if (!names.contains(Lower(state::kStateFileName))) WriteFirstInstallState(dir);
  } catch (const std::filesystem::filesystem_error& e) {
    throw std::runtime_error("The game folder " + dir +
                             " cannot be made or read: " + e.code().message());
  } catch (const std::system_error& e) {
    throw std::runtime_error("The game folder " + dir + " cannot be read: " + e.code().message());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("The game folder " + dir + " cannot be written: " + e.what());
  }
}

}  // namespace asset_makers
