// A recording of the session as a script: every input the program reads, at the poll it reads
// it, and the value of every clock read, so that the script replays the very same game.
//
// Each poll's lines are written in one piece once the poll is over (its clock reads follow the
// poll), so a recording cut short is a whole script up to its last written poll. Polls where
// nothing arrived are counted into one "pass N", of at most kMostPasses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script.h"

namespace platform {

// Starts a recording into the file, made afresh: a header with the digest of every plain file of
// the game folder, and the clock. False, with the reason, when the file cannot be made or written.
bool StartRecording(const std::string& path, std::string& why);
// Writes what is held back and closes the file.
void StopRecording();
// Why the recording stopped before the program did (the disk full, say), or empty. What it
// wrote is whole up to its last written poll.
const std::string& RecordingFailure();

// The core's notes to the recording (nothing happens when none is running).
void RecordPollStarting();                 // before the backend delivers the input of a poll
void RecordPollDone(bool closeRequested);  // after it
void RecordClockRead(int64_t centiseconds);

// The files of a recording's digest lines that the folder does not hold as they were: "NAME
// differs", "NAME is missing", "NAME is not a plain file" (a symlink, a FIFO, a folder: none is
// read). Empty when the folder is as recorded (or the script has no digest). Each file is read
// in pieces, in little memory whatever its size.
// The script has been checked (CheckScript).
std::vector<std::string> FolderDifferences(std::string_view script, const std::string& folder);

}  // namespace platform
