// The web backend's side in the page: waiting on events, the canvas, Web Audio and the game
// folder kept in IndexedDB. The C++ side (web_backend.cpp) calls these; each hands its call to
// the page's host, the services of the page that the program runs in (Module.pageHost, passed
// in the module's arguments when the page creates the program).
//
// A wait unwinds the program (Asyncify) and resumes it from a timer or, for an input event, from
// a microtask: never while compiled code is on the stack.

mergeInto(LibraryManager.library, {
  // Waits for the milliseconds, or until the page has input for the program when ms < 0 (or
  // sooner, when input comes first and wakeOnInput is set). Returns at once while a save is due
  // (the page is being left, or hidden with its save to make): the program then runs on to its
  // next poll without pause. A hidden page whose save is made stands still: its wait does not end
  // before the page is shown again.
  web_wait: function (ms, wakeOnInput) {
    // Every call goes through handleSleep, which also completes the call's rewinding when the
    // program resumes; one that need not wait wakes at once.
    return Asyncify.handleSleep(function (wakeUp) {
      Module.pageHost.wait(ms, wakeOnInput !== 0, function () { wakeUp(0); });
    });
  },

  // Input has arrived (called from an event callback, inside compiled code): a wait that listens
  // for it ends once the callback has returned.
  web_input_arrived: function () {
    Module.pageHost.inputArrived();
  },

  // A line of the words the screen shows, for the page's live region.
  web_say: function (text, length) {
    Module.pageHost.say(UTF8ToString(text, length));
  },

  // The screen: 320 × 200 RGBA pixels at the address, shown at once.
  web_show_screen: function (rgba) {
    Module.pageHost.showScreen(HEAPU8.subarray(rgba, rgba + 320 * 200 * 4));
  },

  // The canvas's size on the page in CSS pixels.
  web_place_canvas: function (width, height) {
    Module.pageHost.placeCanvas(width, height);
  },
  // A finger came down on the canvas, and lifted after the milliseconds (by the events' own
  // times) as a tap, a long press (right set) or the end of a drag (dragged set): told to the
  // page's tests.
  web_touch_began: function (startMs) {
    Module.pageHost.tell('touchBegan', startMs);
  },
  web_touch_lifted: function (heldMs, right, dragged) {
    Module.pageHost.tell('touchLifted', heldMs, right !== 0, dragged !== 0);
  },
  // A poll has taken the input that had come, but for the waiting events a drag holds for the
  // next poll: a test knows from it that the game has read where the pointer is.
  web_polled: function (waiting) {
    Module.pageHost.tell('polled', waiting);
  },
  // The game's pointer shown or hidden: the browser's cursor over the canvas, and the arrow the
  // page draws under a finger.
  web_show_cursor: function (shown) {
    Module.pageHost.showPointer(shown !== 0);
  },
  // A finger is down at the point of the canvas (CSS pixels from its corner), or lifted.
  web_finger_at: function (down, canvasX, canvasY) {
    Module.pageHost.fingerDown(down !== 0 ? [canvasX, canvasY] : null);
  },
  // The keys put the pointer at (x, y) on a control, whose region is given (pointer units), or
  // on none (on 0): the page draws the arrow there and a mark around the control.
  web_keys_at: function (on, x, y, xmin, ymin, xmax, ymax) {
    Module.pageHost.keysOn(on !== 0 ? { x: x, y: y, region: [xmin, ymin, xmax, ymax] } : null);
  },
  web_toggle_full_screen: function () {
    Module.pageHost.toggleFullScreen();
  },

  // A square-wave tone from the time the previous one ends (frequency 0 is a rest). Silent until
  // the player's first click or key lets the page make sound.
  web_play_tone: function (frequency, seconds, level) {
    Module.pageHost.tone(frequency, seconds, level);
  },

  // Writes the named files of the game folder into IndexedDB in one transaction and returns
  // when it has completed: 0, or 1 when the browser refused it for want of room, 2 otherwise.
  // While the page is being left the transaction is only started.
  web_store_files: function (namesText) {
    var host = Module.pageHost;
    var names = UTF8ToString(namesText).split('\n').filter(function (n) { return n !== ''; });
    return Asyncify.handleSleep(function (wakeUp) {
      var stored = host.storeFiles(names);
      if (host.isLeaving()) wakeUp(0);
      else stored.then(wakeUp);
    });
  },

  // The clock's start from the page's address (?clock=SECONDS), or -1 for the real time of day.
  web_clock_start: function () {
    return Module.pageHost.clockStart;
  },
  web_square_pixels: function () {
    return Module.pageHost.squarePixels ? 1 : 0;
  },

  web_page_leaving: function () {
    return Module.pageHost.isLeaving() ? 1 : 0;
  },
  web_save_due: function () {
    return Module.pageHost.saveDue() ? 1 : 0;
  },
  // The page was hidden since the last call: 1 once, for the poll that saves for it.
  web_page_newly_hidden: function () {
    return Module.pageHost.takeHide() ? 1 : 0;
  },
  // Where the focus is as a key comes (page_keys.h, KeyFocus): 0 the game, 1 a control of the
  // page, 2 the notice of a game that has ended.
  web_key_focus: function () {
    return Module.pageHost.keyFocus();
  },

  // The program has ended, its recording whole: 0 by its own way out or at a replay's end (the
  // page offers to start again, or to go back to the game), another status after a failure,
  // whose message is on the page already.
  web_program_ended: function (status) {
    Module.pageHost.programEnded(status);
  },

  web_show_failure: function (message) {
    Module.pageHost.showFailure(UTF8ToString(message));
  },
});
