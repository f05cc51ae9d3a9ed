/*
 * Runs programs on a private X server and checks their windows pixel by pixel against screens of
 * 320 by 200 style coordinates, where pointer units count two to a column. SetUp starts the server
 * and makes the game folder; StartGame then launches the game and keeps the window it finds by
 * title, which the later captures, moves and waits use. Input goes through xdotool, while window
 * properties and pictures are read over the test's own Xlib connection. Since the game repaints in
 * its own time, the checks poll until a capture fits or a timeout passes. Processes started here
 * are recorded, so that those left behind by them can be told apart and reaped.
 */
#include "tests/support/desktop_window.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

// Last: Xlib's macros (None, Status, Bool) would clash with headers after it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// POSIX leaves it to the program to declare this. Spawn and StartDisplay pass it on to their
// children.
extern char** environ;

namespace testing_support {

bool OnPath(const std::string& program) {
  return RunCommand({"/bin/sh", "-c", "command -v " + program + " >/dev/null"}).exitStatus == 0;
}

namespace {

// What the test started itself; any other child of its is a process that a program it started
// left behind, taken in when that program ended (the test is their subreaper).
std::set<pid_t> started;

// The static initialiser makes the call once per test process, however many programs are spawned.
// From then on an orphaned descendant becomes a child of the test instead of init, which is what
// lets waitpid reap it.
void AdoptWhatProgramsLeave() {
  static const bool adopting = ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
  (void)adopting;
}

std::set<pid_t> AdoptedChildren() {
  std::set<pid_t> children;
  std::error_code error;
  // Linux lists children under the thread that owns them, so the lists of all the test's threads
  // are read. A list that cannot be opened adds nothing.
  for (const auto& task : fs::directory_iterator("/proc/self/task", error)) {
    std::ifstream list(task.path() / "children");
    for (pid_t pid; list >> pid;) {
      if (started.count(pid) == 0) children.insert(pid);
    }
  }
  return children;
}

// A program has ended once what it left behind has too: the leak checker of a sanitized build
// stops the program's threads from a process of its own that shares the program's open files
// (the game folder's lock among them), and it may outlive the program a moment.
void ReapWhatWasLeft(std::chrono::steady_clock::time_point until) {
  for (;;) {
    // An ended process stays in the list until it is waited for, so each round lists afresh and an
    // empty list means that all are gone. WNOHANG keeps one that still runs from blocking the
    // others. Nothing is killed here: at the deadline the wait is simply given up.
    const std::set<pid_t> left = AdoptedChildren();
    if (left.empty()) return;
    for (const pid_t pid : left) ::waitpid(pid, nullptr, WNOHANG);
    if (std::chrono::steady_clock::now() > until) return;
    std::this_thread::sleep_for(5ms);
  }
}

}  // namespace

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
            const std::string& errorFile) {
  AdoptWhatProgramsLeave();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // environ is read at each call, so the DISPLAY that StartDisplay sets reaches every program
  // spawned after it.
  std::vector<std::string> env(extraEnv);
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  // These pointers refer to the strings in argv and env, so both vectors must be complete before
  // the loops and stay unchanged until the spawn: a growing vector would move its strings.
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawnp returns its error and may leave pid undefined, so a failure is turned into -1 for
  // the caller.
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // Without this entry AdoptedChildren would take the running program for a leftover, and
  // ReapWhatWasLeft could collect the exit status that WaitForExit needs.
  if (pid > 0) started.insert(pid);
  return pid;
}

// Gives the exit status, or 128 plus the signal's number for a program that a signal ended
// (SIGSEGV, 11, gives 139). A program still running at the timeout is killed and gives -1.
int WaitForExit(pid_t pid, std::chrono::steady_clock::duration timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      started.erase(pid);
      return -1;
    }
    std::this_thread::sleep_for(20ms);
  }
  // Once reaped, the number may be given to another process, which must not pass for one the test
  // started.
  started.erase(pid);
  // The leftovers share the program's deadline, so they get just the time that it did not use.
  ReapWhatWasLeft(until);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::steady_clock::duration timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The condition is tried before the clock is looked at, so it runs at least once, and one that
    // came true during the last pause still counts.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(50ms);
  }
}

// Goes over every pixel of the window: inside the picture it must equal the screen's pixel, in the
// borders around it black. The ignored rectangle is in screen pixels, so the pointer units' x is
// halved first: unit 620 is column 310. A rectangle of no width ignores nothing.
Comparison CompareWithScreen(const Image& window, const Image& screen, PixelShape shape,
                             Rect ignored, Scaling scaling) {
  Comparison c;
  // An empty capture counts as one mismatch; with no pixels to compare it would otherwise pass as
  // equal.
  if (window.width == 0) return Comparison{1, "no capture of the window"};
  const Rect r = PictureRect(Size{window.width, window.height}, shape, scaling);
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      const bool inside = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
      const Point u = PointerUnitsAt(r, x, y);
      if (inside && u.x / 2 >= ignored.x && u.x / 2 < ignored.x + ignored.width &&
          u.y >= ignored.y && u.y < ignored.y + ignored.height) {
        continue;
      }
      const Image::Rgb expected = inside ? screen.At(u.x / 2, u.y) : Image::Rgb{0, 0, 0};
      const Image::Rgb seen = window.At(x, y);
      if (seen == expected) continue;
      // Only the first mismatch is described; the rest are counted.
      if (c.mismatches++ == 0) {
        std::ostringstream out;
        out << "window pixel (" << x << ", " << y << ") is " << int{seen.r} << "," << int{seen.g}
            << "," << int{seen.b} << ", screen pixel (" << u.x / 2 << ", " << u.y << ") is "
            << int{expected.r} << "," << int{expected.g} << "," << int{expected.b};
        c.first = out.str();
      }
    }
  }
  return c;
}

void DesktopWindow::SetUp() {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) {
    GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/install-deps installs them)";
  }
  // The display comes first: xdotool below finds the server through the DISPLAY that this sets.
  ASSERT_TRUE(StartDisplay());
  MakeGameFolder(game_.Path());
  // The pointer starts outside where the window will be, so that no arrow covers the picture.
  Xdotool({"mousemove", std::to_string(desktop_.width - 1), std::to_string(desktop_.height - 1)});
}

// GoogleTest runs this after a skipped or failed SetUp too, so each part is ended only if it was
// started.
void DesktopWindow::TearDown() {
  for (const pid_t pid : {gamePid_, managerPid_}) {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  // The connection is closed while the server still runs: Xlib ends the whole process when it
  // finds its connection broken.
  if (x_ != nullptr) XCloseDisplay(x_);
  if (serverPid_ > 0) {
    ::kill(serverPid_, SIGTERM);
    ::waitpid(serverPid_, nullptr, 0);
  }
}

// Xvfb picks a free display number itself and writes it to the pipe once it accepts connections,
// so test programs running side by side do not compete for a number and no separate wait for the
// server is needed.
bool DesktopWindow::StartDisplay() {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The child inherits the write end under the same descriptor number, so the number can be handed
  // over as text.
  const std::string fd = std::to_string(fds[1]);
  const std::string screen =
      std::to_string(desktop_.width) + "x" + std::to_string(desktop_.height) + "x24";
  // -noreset: the pointer stays where it was put when a client disconnects.
  const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                        screen.c_str(), "-nolisten",  "tcp",      "-noreset", nullptr};
  const int spawned =
      posix_spawnp(&serverPid_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned == 0) started.insert(serverPid_);
  ::close(fds[1]);
  if (spawned != 0) {
    serverPid_ = -1;
    ::close(fds[0]);
    return false;
  }
  // The test's copy of the write end is closed by now, so a server that dies early gives end of
  // file instead of a full wait. Each byte may take up to 20 seconds; "99" and a newline become
  // display ":99".
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  char c = 0;
  while (::poll(&p, 1, 20000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  // serverPid_ is kept here, so TearDown still ends a server that never reported its number.
  if (number.empty()) return false;
  display_ = ":" + number;
  ::setenv("DISPLAY", display_.c_str(), 1);
  x_ = XOpenDisplay(display_.c_str());
  // A request on a window that went away or changed is an empty capture, not the end of the
  // test program.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  return x_ != nullptr;
}

// Each argument goes in single quotes and so must not contain one. The 30-second limit bounds a
// --sync that never sees its change; a command that failed shows only in what the caller checks
// next.
std::string DesktopWindow::Xdotool(const std::vector<std::string>& args) {
  std::string command = "timeout 30 xdotool";
  for (const auto& a : args) command += " '" + a + "'";
  const std::string out = scratch_ / "xdotool.out";
  RunCommand({"/bin/sh", "-c", command + " >'" + out + "'"});
  return ReadFileText(out);
}

std::string DesktopWindow::WindowName(Window w) {
  const Atom utf8Name = XInternAtom(x_, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(x_, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string name;
  // The length is counted in 32-bit units, so up to 4096 bytes are read. A window without the
  // property also gives Success, with a count of 0, and the older WM_NAME is tried below.
  if (XGetWindowProperty(x_, w, utf8Name, 0, 1024, False, utf8, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr) {
    name.assign(reinterpret_cast<char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  if (name.empty()) {
    char* old = nullptr;
    if (XFetchName(x_, w, &old) != 0 && old != nullptr) name = old;
    if (old != nullptr) XFree(old);
  }
  return name;
}

// Searches depth first, with depth the number of levels still to go below w. From the root with 3
// it reaches great-grandchildren, which finds a window that a manager has put inside its frame. A
// window that is not viewable is passed over with all it contains; 0 means no match.
Window DesktopWindow::WindowTitled(Window w, const std::string& title, int depth) {
  XWindowAttributes a{};
  if (w != DefaultRootWindow(x_) &&
      (XGetWindowAttributes(x_, w, &a) == 0 || a.map_state != IsViewable)) {
    return 0;
  }
  if (w != DefaultRootWindow(x_) && WindowName(w) == title) return w;
  if (depth == 0) return 0;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(x_, w, &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    found = WindowTitled(children[i], title, depth - 1);
  }
  if (children != nullptr) XFree(children);
  return found;
}

Window DesktopWindow::FindWindow(const std::string& title) {
  Window found = 0;
  WaitUntil(
      [&] {
        found = WindowTitled(DefaultRootWindow(x_), title, 3);
        return found != 0;
      },
      30s);
  return found;
}

void DesktopWindow::StartGame(const std::vector<std::string>& options,
                              const std::vector<std::string>& env) {
  std::vector<std::string> args = {"--dir", game_.Path().string()};
  args.insert(args.end(), options.begin(), options.end());
  StartProgram(KORVELL_DESKTOP_PATH, args, env);
  // The id stays the same until the next StartGame, so a window that the program replaces would
  // have to be found anew.
  window_ = FindWindow(kTitle);
  ASSERT_NE(window_, 0u) << "no window titled \"" << kTitle << "\"\n"
                         << GameErrors() << WindowTree();
}

void DesktopWindow::StartProgram(const std::string& program, const std::vector<std::string>& args,
                                 const std::vector<std::string>& env) {
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  // The first of a name counts: the test's own before the defaults.
  std::vector<std::string> fullEnv(env);
  // SDL's dummy driver lets the game run on a machine without a sound device. The LSAN_OPTIONS
  // entry is one string joined from adjacent literals, so KORVELL_SOURCE_DIR must be a literal
  // too; it matters only in a build with the leak checker.
  fullEnv.insert(fullEnv.end(), {"SDL_AUDIODRIVER=dummy",
                                 "LSAN_OPTIONS=suppressions=" KORVELL_SOURCE_DIR
                                 "/tests/platform/desktop/desktop_lsan.supp:print_suppressions=0"});
  gamePid_ = Spawn(argv, fullEnv, errors_);
  ASSERT_GT(gamePid_, 0);
}

// A skip or failed assertion leaves only this function, not the test that called it.
void DesktopWindow::StartWindowManager(const std::string& configFile) {
  if (!OnPath("openbox")) GTEST_SKIP() << "openbox is needed (scripts/install-deps installs it)";
  // Openbox runs its --startup command once it manages the screen: before that, a window mapped
  // may be left unmapped and unmanaged.
  const std::string ready = scratch_ / "openbox.ready";
  std::vector<std::string> args = {"openbox", "--sm-disable", "--startup", "touch " + ready};
  if (!configFile.empty()) args.insert(args.end(), {"--config-file", configFile});
  managerPid_ = Spawn(args, {}, scratch_ / "openbox.err");
  ASSERT_GT(managerPid_, 0);
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(ready); }, 30s))
      << ReadFileText(scratch_ / "openbox.err");
}

std::string DesktopWindow::WindowTree() {
  const std::string out = scratch_ / "tree.out";
  // Errors go to the same file, so a failure message shows why the tree is missing if xwininfo
  // could not run.
  RunCommand(
      {"/bin/sh", "-c", "xwininfo -root -tree -display " + display_ + " >'" + out + "' 2>&1"});
  return ReadFileText(out);
}

Size DesktopWindow::WindowSize() {
  // Zeroed first, so a failed request reads as 0 by 0, a size no window has.
  XWindowAttributes a{};
  XGetWindowAttributes(x_, window_, &a);
  return Size{a.width, a.height};
}

bool DesktopWindow::WaitForWindowSize(Size size) {
  return WaitUntil([&] { return WindowSize() == size; }, 30s);
}

Point DesktopWindow::WindowOrigin() {
  int x = 0, y = 0;
  Window child = 0;
  // The window's own attributes give its place within its parent, which may be a manager's frame;
  // translating its corner gives the place on the desktop.
  XTranslateCoordinates(x_, window_, DefaultRootWindow(x_), 0, 0, &x, &y, &child);
  return Point{x, y};
}

bool DesktopWindow::WaitForFullScreen() {
  return WaitUntil(
      [&] {
        const Point origin = WindowOrigin();
        // The size alone would not do: a window as large as the desktop may still lie shifted.
        return WindowSize() == desktop_ && origin.x == 0 && origin.y == 0;
      },
      30s);
}

int DesktopWindow::WaitForGameToEnd() {
  const int status = WaitForExit(gamePid_, 60s);
  // The process is reaped, so TearDown must not signal a number that may belong to another process
  // by then.
  gamePid_ = -1;
  return status;
}

// Gives an empty image when the server refuses, as for a window that is gone or reaches beyond the
// screen. The error handler set in StartDisplay turns such a refusal into a null result.
Image DesktopWindow::Capture(Window w) {
  XWindowAttributes a{};
  XGetWindowAttributes(x_, w, &a);
  Image image;
  XSync(x_, False);
  XImage* x = XGetImage(x_, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (x == nullptr) return image;
  image.width = a.width;
  image.height = a.height;
  image.rgb.resize(static_cast<std::size_t>(a.width) * a.height * 3);
  // Shifts the mask down to bit 0 and the pixel with it: with mask 0x00ff00 the shift is 8, and
  // pixel 0x123456 gives 0x34. The level is not scaled, so this relies on channels of 8 bits, as
  // on the 24-bit screen that StartDisplay asks for.
  auto level = [](unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
      mask >>= 1;
      ++shift;
    }
    return static_cast<uint8_t>((pixel >> shift) & mask);
  };
  for (int y = 0; y < a.height; ++y) {
    for (int xx = 0; xx < a.width; ++xx) {
      const unsigned long pixel = XGetPixel(x, xx, y);
      uint8_t* out = &image.rgb[(static_cast<std::size_t>(y) * a.width + xx) * 3];
      out[0] = level(pixel, x->red_mask);
      out[1] = level(pixel, x->green_mask);
      out[2] = level(pixel, x->blue_mask);
    }
  }
  XDestroyImage(x);
  return image;
}

Comparison DesktopWindow::WaitForScreen(const Image& screen, PixelShape shape) {
  Comparison last;
  WaitUntil(
      [&] {
        // Kept outside the loop, so that after a timeout the caller can report how the last
        // capture differed.
        last = CompareWithScreen(Capture(window_), screen, shape, {}, scaling_);
        return last.mismatches == 0;
      },
      30s);
  return last;
}

bool DesktopWindow::WaitForTheDrawToShow(const Image& before) {
  // The arrow's place at pointer units (620, 8) is left out, so an arrow appearing or vanishing
  // there is not taken for the draw.
  const Rect arrow{620 / 2, 8, platform::desktop::kArrowWidth + 1,
                   platform::desktop::kArrowHeight + 1};
  return WaitUntil(
      [&] {
        const Image seen = Capture(window_);
        // An empty capture counts as a mismatch in CompareWithScreen and would pass for a change
        // without this check.
        return seen.width > 0 &&
               CompareWithScreen(seen, before, PixelShape::Tall, arrow, scaling_).mismatches > 0;
      },
      30s);
}

// Equal everywhere outside the arrow's box, yet different somewhere: the difference must then lie
// within the box. The second half rejects a window with no arrow at all, the first an empty
// capture or an arrow elsewhere.
bool DesktopWindow::ShowsArrowAt(const Image& seen, const Image& screen, Point units) const {
  const Rect arrow{units.x / 2, units.y, platform::desktop::kArrowWidth + 1,
                   platform::desktop::kArrowHeight + 1};
  return CompareWithScreen(seen, screen, PixelShape::Tall, arrow, scaling_).mismatches == 0 &&
         CompareWithScreen(seen, screen, PixelShape::Tall, {}, scaling_).mismatches > 0;
}

bool DesktopWindow::WaitForArrowAt(const Image& screen, Point units) {
  return WaitUntil([&] { return ShowsArrowAt(Capture(window_), screen, units); }, 30s);
}

bool DesktopWindow::WaitForArrowUnderTheMouse(const Image& screen) {
  return WaitUntil(
      [&] {
        ::Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int buttons = 0;
        // Asked anew in each round, and relative to the window, so a pointer or window that moves
        // meanwhile is followed.
        XQueryPointer(x_, window_, &root, &child, &rootX, &rootY, &x, &y, &buttons);
        const Image seen = Capture(window_);
        const Rect r = PictureRect(Size{seen.width, seen.height}, PixelShape::Tall, scaling_);
        // Over the black borders no arrow is expected, so there the plain screen must show.
        if (x < r.x || x >= r.x + r.width || y < r.y || y >= r.y + r.height) {
          return CompareWithScreen(seen, screen, PixelShape::Tall, {}, scaling_).mismatches == 0;
        }
        return ShowsArrowAt(seen, screen, PointerUnitsAt(r, x, y));
      },
      30s);
}

void DesktopWindow::MoveWindow(Point origin) {
  Xdotool({"windowmove", "--sync", std::to_string(window_), std::to_string(origin.x),
           std::to_string(origin.y)});
}

// Sends the message a window manager sends for its close button, so it works with no manager
// running. It only asks: the program decides how to end, and WaitForGameToEnd tells whether it
// did.
void DesktopWindow::CloseWindow(Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(x_, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(x_, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(x_, w, False, NoEventMask, &e);
  // XSendEvent only queues the event in Xlib's buffer; without the flush it could stay there while
  // the test waits.
  XFlush(x_);
}

// Takes pointer units, not pixels, and works out the pixel from the window's present size, so the
// same units reach the same spot after a resize.
void DesktopWindow::MoveTo(int ux, int uy, PixelShape shape) {
  XWindowAttributes a{};
  XGetWindowAttributes(x_, window_, &a);
  const Rect r = PictureRect(Size{a.width, a.height}, shape, scaling_);
  const Point p = platform::PixelOfPointerUnits(r, ux, uy);
  Xdotool({"mousemove", "--window", std::to_string(window_), "--sync", std::to_string(p.x),
           std::to_string(p.y)});
}

void DesktopWindow::ClickAt(int ux, int uy, int button) {
  MoveTo(ux, uy);
  Xdotool({"click", std::to_string(button)});
}

// The desktop's last pixel is outside only while the window does not cover that corner.
void DesktopWindow::MoveOutOfTheWindow() {
  Xdotool({"mousemove", "--sync", std::to_string(desktop_.width - 1),
           std::to_string(desktop_.height - 1)});
}

// The screenshot command is appended directly, so a script that is not empty must end with a
// newline.
Image DesktopWindow::HeadlessScreen(const std::string& script) {
  const auto r = RunGame(game_.Path(), script + "screenshot shot.png\n", scratch_.Path());
  EXPECT_EQ(r.exitStatus, 0) << r.standardError;
  return ReadPng(scratch_.Path() / "shot.png");
}

}  // namespace testing_support
