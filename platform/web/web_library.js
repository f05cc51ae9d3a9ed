// The web backend's side in the page: waiting on events, the canvas, Web Audio and the game
// folder kept in IndexedDB. The C++ side (web_backend.cpp) calls these; the page's script
// (web/korvell-page.js) prepares Module.korvellPage before the program starts.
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
    var page = Module.korvellPage;
    // Every call goes through handleSleep, which also completes the call's rewinding when the
    // program resumes; one that need not wait wakes at once.
    return Asyncify.handleSleep(function (wakeUp) {
      if (page.saveDue()) return wakeUp(0);
      if (ms < 0) page.stillInputs = page.inputs;
      var done = false;
      var timer = null;
      function resume() {
        if (done) return;
        if (page.hiddenAndSaved()) {
          page.heldWait = resume;
          return;
        }
        done = true;
        if (timer !== null) clearTimeout(timer);
        page.resumeWait = null;
        page.heldWait = null;
        page.waitingStill = false;
        wakeUp(0);
      }
      page.resumeWait = resume;
      page.waitingStill = ms < 0;
      page.resumeOnNews = ms < 0 || wakeOnInput !== 0;
      if (ms >= 0) timer = setTimeout(resume, ms);
    });
  },

  // Input has arrived (called from an event callback, inside compiled code): a wait that listens
  // for it ends once the callback has returned.
  web_input_arrived: function () {
    var page = Module.korvellPage;
    page.inputs++;
    if (page.resumeWait !== null && page.resumeOnNews) {
      var resume = page.resumeWait;
      queueMicrotask(resume);
    }
  },

  // The screen: 320 × 200 RGBA pixels at the address, shown at once.
  web_show_screen: function (rgba) {
    var page = Module.korvellPage;
    page.image.data.set(HEAPU8.subarray(rgba, rgba + page.image.data.length));
    page.context.putImageData(page.image, 0, 0);
    if (page.firstFrameMs === null) page.firstFrameMs = performance.now();
  },

  // The canvas's size on the page in CSS pixels, and the arrow over it on or off.
  web_place_canvas: function (width, height) {
    var canvas = Module.korvellPage.canvas;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
  },
  // A finger came down on the canvas, and lifted after the milliseconds (by the events' own
  // times) as a tap, a long press (right set) or the end of a drag (dragged set): kept for the
  // page's tests to read.
  web_touch_began: function (startMs) {
    Module.korvellPage.touch = { startMs: startMs, heldMs: null, right: null, dragged: null };
  },
  web_touch_lifted: function (heldMs, right, dragged) {
    var touch = Module.korvellPage.touch;
    touch.heldMs = heldMs;
    touch.right = right !== 0;
    touch.dragged = dragged !== 0;
    Module.korvellPage.touches++;
  },
  // A poll has taken the input that had come, but for the waiting events a drag holds for the
  // next poll: a test knows from it that the game has read where the pointer is.
  web_polled: function (waiting) {
    var page = Module.korvellPage;
    page.polledInputs = page.inputs - waiting;
    page.polls++;
  },
  // The game's pointer shown or hidden: the browser's cursor over the canvas, and the arrow the
  // page draws under a finger.
  web_show_cursor: function (shown) {
    var page = Module.korvellPage;
    page.canvas.style.cursor = shown ? 'default' : 'none';
    page.pointerShown = shown !== 0;
    page.showArrow();
  },
  // A finger is down at the point of the canvas (CSS pixels from its corner), or lifted.
  web_finger_at: function (down, canvasX, canvasY) {
    var page = Module.korvellPage;
    page.fingerAt = down !== 0 ? [canvasX, canvasY] : null;
    page.showArrow();
  },
  web_toggle_full_screen: function () {
    Module.korvellPage.toggleFullScreen();
  },

  // A square-wave tone from the time the previous one ends (frequency 0 is a rest). Silent until
  // the player's first click or key lets the page make sound.
  web_play_tone: function (frequency, seconds, level) {
    Module.korvellPage.tone(frequency, seconds, level);
  },

  // Writes the named files of the game folder into IndexedDB in one transaction and returns
  // when it has completed: 0, or 1 when the browser refused it for want of room, 2 otherwise.
  // While the page is being left the transaction is only started.
  web_store_files: function (namesText) {
    var page = Module.korvellPage;
    var names = UTF8ToString(namesText).split('\n').filter(function (n) { return n !== ''; });
    return Asyncify.handleSleep(function (wakeUp) {
      if (!page.leaving) return page.persist(names, wakeUp);
      page.persist(names, function () {});
      wakeUp(0);
    });
  },

  // The clock's start from the page's address (?clock=SECONDS), or -1 for the real time of day.
  web_clock_start: function () {
    return Module.korvellPage.clockStart;
  },
  web_square_pixels: function () {
    return Module.korvellPage.squarePixels ? 1 : 0;
  },

  web_page_leaving: function () {
    return Module.korvellPage.leaving ? 1 : 0;
  },
  web_save_due: function () {
    return Module.korvellPage.saveDue() ? 1 : 0;
  },
  // The page was hidden since the last call: 1 once, for the poll that saves for it.
  web_page_newly_hidden: function () {
    var page = Module.korvellPage;
    if (!page.hideDue) return 0;
    page.hideDue = false;
    page.hidesTaken++;
    return 1;
  },
  // Where the focus is as a key comes (page_keys.h, KeyFocus): 0 the game, 1 a control of the
  // page, 2 the notice of a game that has ended.
  web_key_focus: function () {
    var page = Module.korvellPage;
    if (page.ended) return 2;
    var focused = document.activeElement;
    return focused && focused !== document.body && focused !== document.documentElement &&
        focused !== page.canvas ? 1 : 0;
  },

  // The program has ended: 0 by its own way out (the page offers to start again), 1 after a
  // failure, whose message is on the page already.
  web_program_ended: function (status) {
    Module.korvellPage.programEnded(status);
  },

  web_show_failure: function (message) {
    Module.korvellPage.showFailure(UTF8ToString(message));
  },
});
