// Random-access record files of the game folder (the state file), opened and closed around each
// group of reads or writes, with sharing modes and saves that land whole.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Random-access files of fixed-size records, numbered by the program like its file numbers.
// Read opening: read access, other openers denied write access. Write opening: write access,
// other openers denied read access. A conflicting opener gets "Permission denied". Neither
// opening creates a missing file: it is "File not found". A file larger than mostBytes is not
// one of its kind: "Bad file mode", told as "NAME is N bytes, more than such a file can be (at
// most M)", and nothing of it is read.
//
// The records written by a write opening land in the file together when it is closed: the
// whole file is written afresh beside it and put in its place, so that the file holds either
// its old content or the new, never a mix, and the new content is on the disk when CloseFile
// returns. A failure there ("Disk full", "Permission denied" for a write-protected folder or
// medium) leaves the old file whole.
enum class Access { Read, Write };
constexpr int kRecordLength = 128;
void OpenRecordFile(int fileNumber, std::string_view name, Access access,
                    uint64_t mostBytes = UINT64_MAX);
// Fills value from the start of record (numbered from 1); "Input past end of file" when the file
// ends before the value does.
void GetRecord(int fileNumber, int record, std::span<uint8_t> value);
// Stores value at the start of record; the rest of the record is left as it was.
void PutRecord(int fileNumber, int record, std::span<const uint8_t> value);
void CloseFile(int fileNumber);
// Closes every file; writes not yet landed are dropped.
void CloseAllFiles();

// A save of several write openings: from BeginSave, the openings' records are kept back, and
// FinishSave lands all of them at once (a failure in between leaves every file as it was).
void BeginSave();
void FinishSave();

}  // namespace platform
