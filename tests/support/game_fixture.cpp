/*
 * Cuts each note line after its first space; a line without one stays whole, since npos + 1 wraps
 * to 0.
 */
#include "tests/support/game_fixture.h"

namespace testing_support {

std::vector<std::string> MusicOf(const RunResult& r) {
  std::vector<std::string> music;
  for (const auto& line : r.notes) music.push_back(line.substr(line.find(' ') + 1));
  return music;
}

}  // namespace testing_support
