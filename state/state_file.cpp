/*
 * Moves single values between memory and numbered records of the state file. Reads fetch raw bytes
 * through GetStateRecord and then decode them; writes encode first. All of them use one fixed file
 * number, so the file must be open in the fitting mode before a read or write and closed
 * afterwards.
 */
#include "state/state_file.h"

#include <bit>
#include <cstring>
#include <string>

#include "state/record_failures.h"

namespace state {

// The encoders and decoders copy bytes in the machine's own order, so another byte order would
// change the file format.
static_assert(std::endian::native == std::endian::little, "records are stored little-endian");
static_assert(record::kCount == 203);

// The index here fixes the record: attribute 71 at index 2 has its colour in record 40, so
// reordering the list would give stored colours to other attributes.
const std::array<int, 43> EditableAttributes = {
    0,  4,  71, 21, 22, 23, 24, 25, 26, 27, 28, 31, 32, 33, 34, 35, 36, 37, 38, 41, 42, 43,
    44, 45, 46, 47, 48, 51, 52, 53, 54, 55, 56, 57, 58, 61, 62, 63, 64, 65, 66, 67, 68};

using platform::Money;

MoneyBytes EncodeMoney(Money value) {
  return std::bit_cast<MoneyBytes>(value.count);
}

Money DecodeMoney(std::span<const uint8_t, 8> bytes) {
  int64_t count = 0;
  // Copying avoids reading an int64_t through a byte pointer that may not be aligned for it.
  std::memcpy(&count, bytes.data(), sizeof count);
  return Money{count};
}

SingleBytes EncodeSingle(float value) {
  return std::bit_cast<SingleBytes>(value);
}

float DecodeSingle(std::span<const uint8_t, 4> bytes) {
  float value = 0;
  std::memcpy(&value, bytes.data(), sizeof value);
  return value;
}

namespace {

// A file cut short can only fail: it is told with the record where it ends.
void GetStateRecord(int record, std::span<uint8_t> bytes) {
  try {
    platform::GetRecord(kStateFileNumber, record, bytes);
  } catch (const platform::PlatformError& e) {
    // Only a file that ends too early becomes a refusal; other errors go on unchanged, without the
    // hint on starting afresh.
    if (e.Number() != platform::kInputPastEnd) throw;
    RefuseRecord(record, e.Number(),
                 std::string("the file ends before this record (") + e.what() + ")");
  }
}

void OpenState(platform::Access access) {
  try {
    platform::OpenRecordFile(kStateFileNumber, kStateFileName, access, kMostStateFileBytes);
  } catch (const platform::PlatformError& e) {
    // Other failures to open keep their own number and message.
    if (e.Number() != platform::kBadFileMode) throw;
    RefuseStateFile(e);
  }
}

}  // namespace

Money ReadMoneyRecord(int record) {
  MoneyBytes bytes{};
  GetStateRecord(record, bytes);
  return DecodeMoney(bytes);
}

float ReadSingleRecord(int record) {
  SingleBytes bytes{};
  GetStateRecord(record, bytes);
  return DecodeSingle(bytes);
}

void WriteMoneyRecord(int record, Money value) {
  platform::PutRecord(kStateFileNumber, record, EncodeMoney(value));
}

void WriteSingleRecord(int record, float value) {
  platform::PutRecord(kStateFileNumber, record, EncodeSingle(value));
}

void OpenStateForReading() {
  OpenState(platform::Access::Read);
}
void OpenStateForWriting() {
  OpenState(platform::Access::Write);
}
void CloseState() {
  platform::CloseFile(kStateFileNumber);
}

}  // namespace state
