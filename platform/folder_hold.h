// One program at a time in a game folder. A game keeps its state file only in memory while it
// plays and writes it on its way out, so two copies on one folder would each save over the
// other's saves: the game holds its folder for as long as it runs, and a second start is refused.
#pragma once

#include <string>

namespace platform {

enum class FolderHold {
  Held,     // held by this process until it ends (or ReleaseGameFolder)
  InUse,    // another program holds it: this one must leave the folder alone
  NotHeld,  // the folder cannot be opened or locked (missing, say): nothing is held, and the
            // program's own use of the folder fails or goes on as it would
};

// Holds the folder for the rest of the process, through every restart of the program, then
// removes the files that writes cut short there left behind (IsUnfinishedFileName). Nothing is
// removed unless the folder is held, so that a second copy never takes a running game's file
// in the middle of its save. The hold is a lock on the folder itself: it leaves no file, and the
// system lets go of it however the process ends. A folder held before is let go first.
FolderHold HoldGameFolder(const std::string& dir);

// Lets go of the folder held, if any.
void ReleaseGameFolder();

}  // namespace platform
