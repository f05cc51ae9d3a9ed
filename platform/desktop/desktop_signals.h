// The window's program and the interrupt, hang-up and terminate signals. The first one asks for a
// close, as closing the window does, and wakes a wait for the window's events; a second one, or
// one that comes while the program is already ending, ends it at once, but never in the middle of
// a save (the file service holds these signals back while it writes); one at the failure dialog
// takes the dialog away, as its OK does.
//
// SDL's threads, and the sound libraries' under them, block these signals: the handler runs on the
// program's own thread.
#pragma once

namespace platform::desktop {

// Takes the signals over; once for the process (again does nothing).
void TakeOverSignals();

// A signal asked for a close that has not been taken yet.
bool CloseSignalled();
// The close asked for is taken, or the program ends by another way: from now on a signal ends the
// process at once.
void EndingUnderWay();

// A descriptor that is readable once a signal has come, for a wait to wake on; -1 before the
// signals are taken over. DrainSignalWakeUps empties it.
int SignalWakeUpFd();
void DrainSignalWakeUps();

// The failure dialog is shown, then gone: meanwhile a signal takes it away (the dialog runs in a
// child process of SDL's, which goes with the game however the game ends).
void FailureDialogShowing();
void FailureDialogGone();

}  // namespace platform::desktop
