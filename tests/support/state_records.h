// The records of a state file on disk, numbered as state::record names them.
#pragma once

#include <filesystem>

#include "platform/money.h"

namespace testing_support {

namespace fs = std::filesystem;

platform::Money ReadMoneyRecord(const fs::path& stateFile, int record);
float ReadSingleRecord(const fs::path& stateFile, int record);
// Writing past the end of the file lengthens it with zero bytes.
void WriteMoneyRecord(const fs::path& stateFile, int record, platform::Money value);
void WriteSingleRecord(const fs::path& stateFile, int record, float value);

}  // namespace testing_support
