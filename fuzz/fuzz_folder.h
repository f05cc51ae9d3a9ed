// A scratch folder of the fuzzer's own in the temporary folder, removed when the fuzzer ends by
// exit(), as libFuzzer ends a run that reached its -max_total_time or -runs. A crash ends it by
// _Exit and leaves the folder, with the input that crashed; scripts/run-fuzzers gives every fuzzer
// a temporary folder of its own that it removes whatever the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzzing {

namespace scratch {
// Made once and never freed: the folder is removed at exit, after static objects may be gone.
inline std::string* folder = nullptr;
inline void Remove() {
  std::error_code ignored;
  if (folder != nullptr) std::filesystem::remove_all(*folder, ignored);
}
}  // namespace scratch

// "TMPDIR/korvell-NAME-fuzz-XXXXXX", made on the first call.
inline const std::string& ScratchFolder(const char* name) {
  if (scratch::folder == nullptr) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("korvell-" + std::string(name) + "-fuzz-XXXXXX"))
            .string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    scratch::folder = new std::string(pattern);
    std::atexit(scratch::Remove);
  }
  return *scratch::folder;
}

}  // namespace fuzzing
