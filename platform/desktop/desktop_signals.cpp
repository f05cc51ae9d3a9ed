#include "platform/desktop/desktop_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace platform::desktop {

namespace {

// What a signal does now.
enum Phase : int {
  kPlaying,  // the first asks for a close, a second ends the program
  kEnding,   // ends the program
  kDialog,   // takes the failure dialog away
};

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};  // Ctrl+C, kill, the terminal closed

// The handler reaches only these: lock-free atomics and descriptors.
std::atomic<int> phase{kPlaying};
std::atomic<bool> closeSignalled{false};
std::atomic<bool> takenOver{false};
int wakeUp[2] = {-1, -1};  // a pipe: a byte for each signal that asks for a close
std::atomic<pid_t> dialogChild{0};
std::atomic<bool> dismissDialog{false};
// The dialog's child tells the parent its process id through this pipe as it starts.
int childReport[2] = {-1, -1};

// The signal's own action, which ends the process with the signal's status once the handler
// returns (the signal is held back until then).
void EndNow(int signal) {
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void OnSignal(int signal) {
  const int saved = errno;
  switch (phase.load()) {
    case kDialog:
      // A second one, as for a dialog that is no child of the game's, ends the game.
      if (dismissDialog.exchange(true)) EndNow(signal);
      if (const pid_t child = dialogChild.load(); child > 0) ::kill(child, SIGTERM);
      break;
    case kEnding:
      EndNow(signal);
      break;
    default:
      if (closeSignalled.exchange(true)) {
        EndNow(signal);
      } else if (wakeUp[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = ::write(wakeUp[1], &byte, 1);
      }
      break;
  }
  errno = saved;
}

// SDL shows the failure dialog in a child process. Its id comes back through a pipe, so that a
// signal can end the dialog; the child takes the signals' own actions back, so that a signal to
// the whole process group ends it too, and goes when the game goes, which it must not outlive
// (it shares the game's hold on its folder).
void BeforeFork() {
  if (phase != kDialog || ::pipe2(childReport, O_CLOEXEC) != 0)
    childReport[0] = childReport[1] = -1;
}

void InParent() {
  if (childReport[0] < 0) return;
  ::close(childReport[1]);
  pid_t child = 0;
  // The end of the file when no child was made.
  ssize_t n = 0;
  do {
    n = ::read(childReport[0], &child, sizeof child);
  } while (n < 0 && errno == EINTR);
  ::close(childReport[0]);
  childReport[0] = childReport[1] = -1;
  if (n != sizeof child) return;
  dialogChild = child;
  if (dismissDialog) ::kill(child, SIGTERM);
}

void InChild() {
  if (childReport[1] < 0) return;
  for (const int s : kSignals) std::signal(s, SIG_DFL);
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  const pid_t self = ::getpid();
  [[maybe_unused]] const ssize_t n = ::write(childReport[1], &self, sizeof self);
  ::close(childReport[0]);
  ::close(childReport[1]);
}

}  // namespace

void TakeOverSignals() {
  if (takenOver.exchange(true)) return;
  if (::pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0) wakeUp[0] = wakeUp[1] = -1;
  ::pthread_atfork(BeforeFork, InParent, InChild);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (const int s : kSignals) sigaddset(&action.sa_mask, s);  // one handler at a time
  for (const int s : kSignals) sigaction(s, &action, nullptr);
}

bool CloseSignalled() {
  return closeSignalled;
}

void EndingUnderWay() {
  phase = kEnding;
}

int SignalWakeUpFd() {
  return wakeUp[0];
}

void DrainSignalWakeUps() {
  char bytes[16];
  if (wakeUp[0] >= 0) {
    while (::read(wakeUp[0], bytes, sizeof bytes) > 0) {
    }
  }
}

void FailureDialogShowing() {
  TakeOverSignals();
  dismissDialog = false;
  dialogChild = 0;
  phase = kDialog;
}

void FailureDialogGone() {
  phase = kEnding;
  dialogChild = 0;
  dismissDialog = false;
}

}  // namespace platform::desktop
