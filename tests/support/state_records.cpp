/*
 * Reads and writes single values in a state file, found by record number. Each call loads the
 * whole file, works on the first bytes of one fixed-size record and, for a write, puts the whole
 * file back. Nothing is kept between calls, so a read sees whatever was last written to disk.
 */
#include "tests/support/state_records.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

#include "state/state_file.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

namespace {
constexpr std::size_t kRecordBytes = state::record::kBytes;

// The bytes at the start of a record of the state file.
template <std::size_t N>
std::array<uint8_t, N> ReadValue(const fs::path& stateFile, int record) {
  const auto bytes = ReadFileBytes(stateFile);
  // Records count from 1, so record 1 starts at byte 0; a number below 1 is not valid here.
  const std::size_t at = static_cast<std::size_t>(record - 1) * kRecordBytes;
  if (bytes.size() < at + N) throw std::runtime_error("state file too short");
  std::array<uint8_t, N> value{};
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), N, value.begin());
  return value;
}
template <std::size_t N>
void WriteValue(const fs::path& stateFile, int record, const std::array<uint8_t, N>& value) {
  auto bytes = ReadFileBytes(stateFile);
  const std::size_t at = static_cast<std::size_t>(record - 1) * kRecordBytes;
  // Grows to the end of the record, not just of the value, so that a lengthened file still ends on
  // a record boundary.
  if (bytes.size() < at + kRecordBytes) bytes.resize(at + kRecordBytes, 0);
  std::copy(value.begin(), value.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  WriteFileBytes(stateFile, bytes);
}
}  // namespace

platform::Money ReadMoneyRecord(const fs::path& stateFile, int record) {
  return state::DecodeMoney(ReadValue<8>(stateFile, record));
}
float ReadSingleRecord(const fs::path& stateFile, int record) {
  return state::DecodeSingle(ReadValue<4>(stateFile, record));
}
void WriteMoneyRecord(const fs::path& stateFile, int record, platform::Money value) {
  WriteValue(stateFile, record, state::EncodeMoney(value));
}
void WriteSingleRecord(const fs::path& stateFile, int record, float value) {
  WriteValue(stateFile, record, state::EncodeSingle(value));
}

}  // namespace testing_support
