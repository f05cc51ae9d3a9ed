// A recording of the session as a script: every input the program reads, at the poll it reads
// it, and the value of every clock read, so that the script replays the very same game.
//
// Each poll's lines are written in one piece once the poll is over (its clock reads follow the
// poll), so a recording cut short is a whole script up to its last written poll. Polls where
// nothing arrived are counted into one "pass N", of at most kMostPasses. The recording watches
// the core's polls and clock reads (poll_observer.h) while it runs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::replay {

// Starts a recording into the file, made afresh: a header with the digest of every plain file of
// the game folder, the start it carries (the game's version, its own files' digest and the
// player's files, recording_start.h), and the clock. False, with the reason, when the file cannot
// be made or written.
bool StartRecording(const std::string& path, std::string_view version, std::string& why);
// Bounds the recording that runs to the bytes: the poll whose lines would take it past them is not
// written, and the recording stops there as on a full disk (RecordingFailure says so). For a
// recording kept in memory, as the web page keeps its own.
void BoundRecording(std::size_t mostBytes);
// Writes what is held back and closes the file.
void StopRecording();
// Why the recording stopped before the program did (the disk full, say), or empty. What it
// wrote is whole up to its last written poll.
const std::string& RecordingFailure();

}  // namespace platform::replay
