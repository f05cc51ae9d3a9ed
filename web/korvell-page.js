// The page around the game: it makes the game folder from the site's files and the player's
// saves in IndexedDB, then starts korvell.wasm, and gives the web backend
// (platform/web/web_library.js) the canvas, the tones, the saves and the ways the page is left or
// hidden. Its service worker (korvell-worker.js) keeps the site for the next starts.
//
// Address parameters: ?clock=SECONDS starts the game's clock at that time of day and moves it
// only by the notes played, as korvell-headless --clock does, so a play draws the same digits;
// ?square-pixels shows square pixels instead of the 4:3 picture; ?replay replays the recording
// chosen on the page before (korvell-recordings.js).
'use strict';

(function () {
  const kFolder = '/game';
  const kStore = 'files';
  const kStateFile = 'jackpot.odf';
  const params = new URLSearchParams(window.location.search);
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const recordings = window.korvellRecordings;

  // Seconds since midnight as korvell-headless reads --clock: digits, at most two decimals.
  function clockStart(text) {
    if (text === null) return -1;
    if (!/^(\d+\.?\d{0,2}|\.\d{1,2})$/.test(text)) {
      throw new Error('clock= takes seconds since midnight, such as 43200.5');
    }
    const [whole, fraction = ''] = text.split('.');
    const centiseconds = Number(whole || '0') * 100 + Number((fraction + '00').slice(0, 2));
    return (centiseconds % 8640000) / 100;
  }

  const page = {
    canvas: canvas,
    context: canvas.getContext('2d', { alpha: false }),
    image: null,
    leaving: false,
    resumeWait: null,
    resumeOnNews: false,
    // Whether the game waits on a still screen, the input events given to it, and how many it had
    // as that wait began (they tell a test when the game has done all that its input asked).
    waitingStill: false,
    inputs: 0,
    stillInputs: 0,
    polledInputs: 0,  // the input events that the game's last poll has taken
    polls: 0,
    firstFrameMs: null,  // page time of the first frame shown
    hideDue: false,  // hidden since the game last saved for it
    hidesTaken: 0,   // the saves for a hide that the game has begun
    heldWait: null,  // the wait of a hidden page's game, ended when the page is shown
    pointerShown: true,  // the game shows its pointer
    fingerAt: null,  // [x, y] of the finger on the canvas in CSS pixels, while one is down
    db: null,
    releaseFolder: null,  // lets the lock on the game's folder go
    touch: null,  // the last touch on the canvas: its start, how long it was held, what it was
    touches: 0,  // the touches that have lifted
    ended: false,
    clockStart: -1,
    squarePixels: params.has('square-pixels'),
    audio: null,
    audioGain: null,
    audioEnd: 0,
  };
  page.image = page.context.createImageData(320, 200);
  window.korvellPage = page;

  // The notice in the picture's place: what happened, what the player can do, and the buttons for
  // it. "Start afresh" is offered where the game's folder itself may be what fails.
  function showNotice(title, text, help, afresh) {
    stage.hidden = true;
    page.fingerAt = null;
    page.showArrow();
    document.getElementById('notice-title').textContent = title;
    document.getElementById('notice-text').textContent = text;
    document.getElementById('notice-help').textContent = help;
    document.getElementById('start-afresh').hidden = !afresh;
    document.getElementById('start-again').textContent =
        recordings.replaying ? 'Back to your game' : 'Start again';
    document.getElementById('save-recording').hidden = true;
    document.getElementById('notice').hidden = false;
    document.getElementById('start-again').focus();
  }

  const kHelp = {
    refused: 'Allow site data for this site in the browser\'s settings (a private window may ' +
             'refuse it), then start again.',
    held: 'Close the other one, or play there; then start again here.',
    game: 'Start again tries once more. Start afresh deletes the game\'s folder kept in this ' +
          'browser, with your money, your cards and your colours, and the game begins as on a ' +
          'first visit.',
    replay: 'This recording cannot be replayed. Your game is as you left it.',
  };

  // kind: 'refused' (the browser refuses the page its site data), 'held' (another page has the
  // game's folder), or none for every other failure, the game's own among them.
  page.showFailure = function (message, kind) {
    page.ended = true;
    console.error(message);
    const help = kHelp[recordings.replaying ? 'replay' : kind] || kHelp.game;
    showNotice('The Korvell Lottery - error', message, help, help === kHelp.game);
    recordings.offerOnFailure();
  };

  page.showEnded = function () {
    page.ended = true;
    if (recordings.replaying) {
      showNotice('The Korvell Lottery', 'The replay has ended.', '', false);
      return;
    }
    showNotice('The Korvell Lottery', 'The game has ended. Your money stays in this browser.', '',
               false);
  };

  // The program has ended with the status (after its failure's message, or its way out).
  page.programEnded = function (status) {
    recordings.ended();
    if (status === 0) page.showEnded();
  };

  function failureOf(e) {
    return e && e.message ? e.message : String(e);
  }

  document.getElementById('start-again').addEventListener('click', function () {
    if (recordings.replaying) recordings.backToTheGame();
    else window.location.reload();
  });

  const kAfreshQuestion =
      'Start afresh? This deletes the game\'s folder kept in this browser: your money, your ' +
      'cards and the colours you saved are lost for good. The game then begins as on a first ' +
      'visit, with 500.00 to play with and the first colours.';
  document.getElementById('start-afresh').addEventListener('click', function () {
    if (!window.confirm(kAfreshQuestion)) return;
    deleteGameFolder().then(function () {
      window.location.reload();
    }, function (e) {
      page.showFailure('cannot delete the game\'s folder: ' + failureOf(e), e && e.kind);
    });
  });

  // Full screen by F11, Alt+Enter or a button of the page's own: on a touch screen it is in the
  // control bar, in either orientation and in full screen too, where it leads back out (the bar's
  // Esc is the game's key, never the way out of full screen).
  function fullScreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  }
  page.toggleFullScreen = function () {
    const quietly = function (p) { if (p && p.catch) p.catch(function () {}); };
    if (fullScreenElement()) {
      quietly((document.exitFullscreen || document.webkitExitFullscreen).call(document));
    } else if (stage.requestFullscreen || stage.webkitRequestFullscreen) {
      quietly((stage.requestFullscreen || stage.webkitRequestFullscreen).call(stage));
    }
  };
  if (!(document.fullscreenEnabled || document.webkitFullscreenEnabled)) {
    document.documentElement.classList.add('no-full-screen');
  }
  const fullScreenButtons = document.querySelectorAll('.full-screen');
  function nameFullScreenButtons() {
    for (const button of fullScreenButtons) {
      button.textContent = fullScreenElement() ? 'Leave full screen' : 'Full screen';
    }
  }
  document.addEventListener('fullscreenchange', nameFullScreenButtons);
  document.addEventListener('webkitfullscreenchange', nameFullScreenButtons);
  for (const button of fullScreenButtons) {
    button.addEventListener('click', function (e) {
      page.toggleFullScreen();
      e.currentTarget.blur();
    });
  }
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // A touch screen gets the control bar: the game's keys as buttons. The class is set before the
  // game places its canvas. A screen that did not say it has touch learns it from a touch, and
  // shows the bar once every finger has lifted, after the touch's own handlers: a touch never
  // moves the picture under the finger. The resize has the game place the canvas in the room left.
  const root = document.documentElement;
  function showKeys() {
    if (root.classList.contains('touch')) return;
    root.classList.add('touch');
    window.dispatchEvent(new Event('resize'));
  }
  if (window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0) {
    root.classList.add('touch');
  }
  function touchOver(e) {
    if (e.touches.length === 0 && !root.classList.contains('touch')) setTimeout(showKeys, 0);
  }
  window.addEventListener('touchend', touchOver, { capture: true, passive: true });
  window.addEventListener('touchcancel', touchOver, { capture: true, passive: true });
  // A button of the bar presses its key as the keyboard does: the same event reaches the game.
  for (const button of document.querySelectorAll('#keys button[data-key]')) {
    button.addEventListener('click', function (e) {
      e.currentTarget.blur();
      const key = e.currentTarget.dataset.key;
      window.dispatchEvent(new KeyboardEvent('keydown', { key: key, bubbles: true }));
      window.dispatchEvent(new KeyboardEvent('keyup', { key: key, bubbles: true }));
    });
  }

  // A touch screen shows no cursor: while a finger is down, the page draws the game's arrow where
  // it is (its tip at the finger, kept on the picture), as long as the game shows its pointer.
  const arrow = document.getElementById('arrow');
  page.showArrow = function () {
    const at = page.fingerAt;
    arrow.hidden = at === null || !page.pointerShown;
    if (arrow.hidden) return;
    const box = canvas.getBoundingClientRect();
    arrow.style.left = box.left + Math.min(Math.max(at[0], 0), box.width - 1) + 'px';
    arrow.style.top = box.top + Math.min(Math.max(at[1], 0), box.height - 1) + 'px';
  };

  // Browsers let a page make sound only after the player's first click or key.
  function startAudio() {
    if (page.audio === null) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      page.audio = new Context();
      page.audioGain = page.audio.createGain();
      page.audioGain.connect(page.audio.destination);
      audioSettled();
    }
    if (!audioHasRun) runAudio();
  }
  window.addEventListener('pointerdown', startAudio, true);
  window.addEventListener('keydown', startAudio, true);

  // The context runs only while notes sound: a running one keeps the browser's audio thread and
  // service busy on a still page. It is suspended a while after the last note has ended (so a
  // tune does not stop between its notes), and a note that finds it suspended waits, with those
  // after it, until it runs again: each then sounds whole, one after another as before. The
  // game's pace is its own clock's; only the sound starts as late as the resume takes. A note
  // that has waited longer than kAudioStale is dropped: a resume that slow (or one that never
  // ends, as on a machine without sound output) could only sound it out of its time.
  const kAudioLinger = 1000;  // milliseconds of silence before the context is suspended
  const kAudioStale = 1000;   // milliseconds a note may wait for the context
  let audioHasRun = false;
  let audioBusy = false;  // a resume or suspend is under way
  let audioIdle = null;   // the timer that suspends it
  const audioWaiting = [];  // notes for when the context runs: [frequency, seconds, level, since]
  page.audioWaiting = audioWaiting;

  function dropStaleNotes() {
    const now = performance.now();
    while (audioWaiting.length > 0 && now - audioWaiting[0][3] > kAudioStale) audioWaiting.shift();
  }

  function audioSettled() {
    audioBusy = false;
    if (page.audio.state === 'running') audioHasRun = true;
    if (audioWaiting.length > 0) runAudio();
    else if (page.audio.state === 'running') suspendLater();
  }

  function runAudio() {
    const audio = page.audio;
    if (audioBusy) return;  // audioSettled goes on
    if (audio.state !== 'running') {
      audioBusy = true;
      const giveUp = setTimeout(giveUpAudio, kAudioStale, audio);
      audio.resume().then(function () {
        clearTimeout(giveUp);
        if (page.audio !== audio) return;
        if (audio.state !== 'running') audioWaiting.length = 0;  // the browser keeps it silent
        audioSettled();
      }, function () {
        clearTimeout(giveUp);
        if (page.audio !== audio) return;
        audioWaiting.length = 0;
        audioSettled();
      });
      return;
    }
    dropStaleNotes();
    for (const [frequency, seconds, level] of audioWaiting.splice(0)) sound(frequency, seconds, level);
    suspendLater();
  }

  // A resume that has not ended within kAudioStale is given up: on a machine without sound
  // output a browser's may never end, its sound threads running all the while. The context is
  // closed with its notes, and the next click or key makes a new one.
  function giveUpAudio(audio) {
    if (page.audio !== audio) return;
    page.audio = null;
    page.audioGain = null;
    page.audioEnd = 0;
    audioBusy = false;
    audioHasRun = false;
    audioWaiting.length = 0;
    clearTimeout(audioIdle);
    audioIdle = null;
    audio.close().catch(function () {});
  }

  function suspendLater() {
    clearTimeout(audioIdle);
    const left = Math.max(0, page.audioEnd - page.audio.currentTime);
    audioIdle = setTimeout(suspendIfSilent, left * 1000 + kAudioLinger);
  }

  function suspendIfSilent() {
    const audio = page.audio;
    audioIdle = null;
    if (audioBusy || audioWaiting.length > 0 || audio.state !== 'running') return;
    if (audio.currentTime < page.audioEnd) {
      suspendLater();
      return;
    }
    audioBusy = true;
    const settled = function () { if (page.audio === audio) audioSettled(); };
    audio.suspend().then(settled, settled);
  }

  // A note from the time the one before ends, or from a moment ahead of now: the context's time
  // moves on while the page schedules (by several render quanta just after a resume), and a
  // start already past would cut the note.
  const kAudioLead = 0.05;  // seconds
  function sound(frequency, seconds, level) {
    const audio = page.audio;
    const start = Math.max(audio.currentTime + kAudioLead, page.audioEnd);
    page.audioEnd = start + seconds;
    if (frequency <= 0) return;
    const oscillator = audio.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = frequency;
    page.audioGain.gain.value = level;
    oscillator.connect(page.audioGain);
    oscillator.start(start);
    oscillator.stop(start + seconds);
  }

  page.tone = function (frequency, seconds, level) {
    if (page.audio === null || document.hidden) return;
    dropStaleNotes();
    audioWaiting.push([frequency, seconds, level, performance.now()]);
    runAudio();
  };

  // The game folder in IndexedDB: one record a file, keyed by its name. Its database and its lock
  // are named for the page's path, so that copies of the game under two paths of one host keep
  // a folder each.
  function folderOf(path) {
    const place = path.slice(0, path.lastIndexOf('/') + 1) || '/';
    return { database: 'korvell ' + place, lock: 'korvell game folder ' + place };
  }
  const folder = folderOf(window.location.pathname);
  // The one folder of every copy on the host, before the folders were named for their paths.
  const kSharedFolder = { database: 'korvell', lock: 'korvell game folder' };

  // A failure whose way on lies outside the game: the browser refuses the page its site data
  // ('refused'), or another page has the game's folder ('held').
  function pageFailure(kind, message) {
    const e = new Error(message);
    e.kind = kind;
    return e;
  }
  function refused(cause) {
    const said = cause && cause.name ? cause.name + ': ' + cause.message : String(cause);
    return pageFailure('refused', 'The browser refuses this page its site data (' + said +
                                  '): this page needs site data to keep your money.');
  }

  function openDatabase(name) {
    return new Promise(function (resolve, reject) {
      let request;
      try {
        request = indexedDB.open(name, 1);
      } catch (e) {
        reject(refused(e));  // no IndexedDB here, or a SecurityError
        return;
      }
      request.onupgradeneeded = function () { request.result.createObjectStore(kStore); };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(refused(request.error)); };
    });
  }

  // The database when it is there, or null, without making one.
  function openIfThere(name) {
    return new Promise(function (resolve, reject) {
      const request = indexedDB.open(name);
      let made = false;
      request.onupgradeneeded = function () {
        made = true;
        request.transaction.abort();
      };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () {
        if (made) resolve(null);
        else reject(refused(request.error));
      };
    });
  }

  function deleteDatabase(name) {
    return new Promise(function (resolve, reject) {
      const request = indexedDB.deleteDatabase(name);
      request.onsuccess = function () { resolve(); };
      request.onerror = function () { reject(refused(request.error)); };
    });
  }

  // A file of the folder, or undefined.
  function storedFile(db, name) {
    return new Promise(function (resolve, reject) {
      if (!db.objectStoreNames.contains(kStore)) return resolve(undefined);
      const request = db.transaction(kStore, 'readonly').objectStore(kStore).get(name);
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(request.error); };
    });
  }

  function storedFiles(db) {
    return new Promise(function (resolve, reject) {
      const files = new Map();
      const request = db.transaction(kStore, 'readonly').objectStore(kStore).openCursor();
      request.onsuccess = function () {
        const cursor = request.result;
        if (cursor === null) return resolve(files);
        files.set(cursor.key, cursor.value);
        cursor.continue();
      };
      request.onerror = function () { reject(request.error); };
    });
  }

  // Writes the files (name → bytes) and removes the named ones (removed) in one transaction;
  // done(0) once it is on the disk, done(1) when the browser has no room for it, done(2) for any
  // other failure.
  function store(files, done, removed = []) {
    let called = false;
    function finish(result) {
      if (!called) {
        called = true;
        done(result);
      }
    }
    try {
      const transaction = page.db.transaction(kStore, 'readwrite', { durability: 'strict' });
      const objects = transaction.objectStore(kStore);
      for (const [name, bytes] of files) objects.put(bytes, name);
      for (const name of removed) objects.delete(name);
      transaction.oncomplete = function () { finish(0); };
      transaction.onabort = transaction.onerror = function () {
        const error = transaction.error;
        finish(error && error.name === 'QuotaExceededError' ? 1 : 2);
      };
      if (transaction.commit) transaction.commit();
    } catch (e) {
      console.error(e);
      finish(2);
    }
  }

  page.persist = function (names, done) {
    const files = new Map();
    try {
      for (const name of names) files.set(name, Module.FS.readFile(kFolder + '/' + name));
    } catch (e) {
      console.error(e);
      done(2);
      return;
    }
    store(files, done);
  };

  // What the page fetches, by the names the site gives them (they hold a hash of the bytes).
  function siteName(what, plain) {
    const named = document.querySelector('meta[name="korvell-' + what + '"]');
    return named ? named.content : plain;
  }

  // The files the site ships for the game folder: its list gives each one's size and name, its
  // pack holds them one after another. Both are asked for at once, at every start: once the
  // site is kept (korvell-worker.js), from the browser.
  function fetchShipped(path, read) {
    const fetched = fetch(path).then(function (response) {
      if (!response.ok) throw new Error('cannot load the game\'s ' + path);
      return read(response);
    });
    fetched.catch(function () {});  // a failure is reported where the folder is loaded
    return fetched;
  }
  const shippedList = fetchShipped(siteName('folder-list', 'game/files.txt'),
                                   function (r) { return r.text(); });
  const shippedPack = fetchShipped(siteName('folder-pack', 'game/folder.pack'),
                                   function (r) { return r.arrayBuffer().then(unpacked); });

  // The pack is gzipped when the site is built, so that it is small whatever the host
  // compresses; the bytes come as they are from a host that has unzipped them on the way.
  function unpacked(bytes) {
    const head = new Uint8Array(bytes, 0, Math.min(2, bytes.byteLength));
    if (head[0] !== 0x1f || head[1] !== 0x8b) return bytes;
    if (typeof DecompressionStream === 'undefined') {
      throw new Error('this browser cannot unpack the game\'s files (it has no DecompressionStream)');
    }
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(stream).arrayBuffer();
  }

  async function shippedFiles() {
    const pack = new Uint8Array(await shippedPack);
    const files = new Map();
    let offset = 0;
    for (const line of (await shippedList).split('\n')) {
      const space = line.indexOf(' ');
      if (space < 0) continue;
      const size = Number(line.slice(0, space));
      files.set(line.slice(space + 1), pack.subarray(offset, offset + size));
      offset += size;
    }
    if (pack.length !== offset) throw new Error('the game\'s folder pack is not whole');
    return files;
  }

  // One page at a time plays from the browser's game folder, as one game at a time holds the
  // desktop's state file: two would each save over the other's money. The page holds the lock
  // for as long as it is open; another asks for it and gives up after a while (a page being
  // reloaded lets it go a moment after the new one asks). Resolves with the lock's release.
  const kLockWait = 3000;
  function holdLock(name) {
    if (!navigator.locks) return Promise.resolve(function () {});
    return new Promise(function (resolve, reject) {
      const giveUp = new AbortController();
      const timer = setTimeout(function () {
        giveUp.abort();
        reject(pageFailure('held', 'Permission denied: the game is open in another tab or ' +
                                   'window of this browser'));
      }, kLockWait);
      function refusedNow(e) {
        clearTimeout(timer);
        if (!giveUp.signal.aborted) reject(refused(e));
      }
      try {
        navigator.locks.request(name, { signal: giveUp.signal }, function () {
          clearTimeout(timer);
          return new Promise(function (release) { resolve(release); });  // held until released
        }).catch(refusedNow);
      } catch (e) {
        refusedNow(e);
      }
    });
  }

  // This page's folder, held, with the shared folder of earlier versions taken over when this
  // one has no state file yet: the first page to start under its own folder gets the money kept
  // there, and the shared folder goes. Its lock keeps a page of an earlier version from saving
  // meanwhile and a second path from taking it too.
  async function openGameFolder() {
    page.releaseFolder = await holdLock(folder.lock);
    page.db = await openDatabase(folder.database);
    if ((await storedFile(page.db, kStateFile)) !== undefined) return page.db;
    let shared = await openIfThere(kSharedFolder.database);
    if (shared === null) return page.db;
    shared.close();
    const release = await holdLock(kSharedFolder.lock);
    try {
      shared = await openIfThere(kSharedFolder.database);  // gone, when another took it first
      if (shared === null) return page.db;
      let state;
      try {
        state = await storedFile(shared, kStateFile);
      } finally {
        shared.close();
      }
      if (state !== undefined) {
        const result = await new Promise(function (resolve) {
          store(new Map([[kStateFile, state]]), resolve);
        });
        if (result !== 0) throw new Error('the browser cannot store the game\'s files');
      }
      await deleteDatabase(kSharedFolder.database);
    } finally {
      release();
    }
    return page.db;
  }

  // The folder goes from the browser, under its lock: "Start afresh".
  async function deleteGameFolder() {
    letFolderGo(true);
    if (page.releaseFolder === null) page.releaseFolder = await holdLock(folder.lock);
    await deleteDatabase(folder.database);
  }

  // Closes the folder's database (its last transactions go on to their end), and lets its lock go
  // too unless keepLock.
  function letFolderGo(keepLock) {
    if (page.db !== null) page.db.close();
    page.db = null;
    if (keepLock || page.releaseFolder === null) return;
    page.releaseFolder();
    page.releaseFolder = null;
  }

  // The files of the game folder that the player makes: the game's saves. The browser's game
  // folder keeps these and nothing else; a player cannot put files of their own there, so any
  // other file it holds is a copy of the site's that an earlier version of the page stored.
  const kPlayersFiles = [kStateFile];

  // The game folder: this version's shipped files with the player's over them. A player's file
  // that IndexedDB does not hold yet (on the first visit, the first-install jackpot.odf) is
  // stored from the site's, and the site's old copies are removed, in one transaction.
  async function loadGameFolder() {
    const stored = await storedFiles(await openGameFolder());
    const files = await shippedFiles();
    const first = new Map();
    for (const name of kPlayersFiles) {
      if (stored.has(name)) files.set(name, stored.get(name));
      else if (files.has(name)) first.set(name, files.get(name).slice());
    }
    const old = [...stored.keys()].filter(function (n) { return !kPlayersFiles.includes(n); });
    if (first.size > 0 || old.length > 0) {
      const result = await new Promise(function (resolve) { store(first, resolve, old); });
      if (result !== 0) {
        throw new Error(result === 1 ? 'Disk full: the browser has no room for the game'
                                     : 'the browser cannot store the game\'s files');
      }
    }
    return files;
  }

  // A replay's folder: the site's files, and in /replay the recording, whose start the program lays
  // out over them. The player's folder is not opened. Without a recording (the replay's page
  // loaded again) the page goes back to the player's game.
  let replayed = null;
  async function replayFolder() {
    const [files, chosen] = await Promise.all([shippedFiles(), recordings.chosenReplay()]);
    if (chosen === null) {
      recordings.backToTheGame();
      return new Promise(function () {});
    }
    replayed = chosen;
    return files;
  }

  // Once the game has what it starts with, the service worker keeps this version of the site
  // for the next starts, which then need no network; a newer version on the server is kept in
  // the background and used from the start after. Its downloads wait so as not to slow this
  // start's.
  function keepSiteForNextStarts() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('korvell-worker.js').catch(function (e) {
      console.warn('the site is not kept for offline starts: ' + (e && e.message ? e.message : e));
    });
  }

  // Leaving the page (closing the tab, going elsewhere, reloading) acts as closing the window:
  // the game goes on at once to its next poll and does what closing does on its screen; on the
  // main screen that is Esc's save, whose transaction starts before the page goes. The folder is
  // then let go, for a page that the back-forward cache keeps.
  window.addEventListener('pagehide', function () {
    if (!page.ended) {
      page.leaving = true;
      if (page.resumeWait !== null) page.resumeWait();
    }
    if (page.ended) letFolderGo(false);
  });

  // That page, when it comes back, starts again as a new visit does.
  window.addEventListener('pageshow', function (e) {
    if (e.persisted) window.location.reload();
  });

  // A hidden page may be dropped without a pagehide, as mobile browsers do: the game saves what
  // leaving saves at its next poll, going on to it without pace (a play ends at once, whole, and
  // is saved), then stands still until the page is shown again.
  // The game owes a save before the page may go: it is being left, or hidden since it last saved
  // for a hide.
  page.saveDue = function () {
    return page.leaving || (page.hideDue && document.hidden);
  };
  // Hidden with that save made: the game stands still.
  page.hiddenAndSaved = function () {
    return document.hidden && !page.saveDue();
  };
  document.addEventListener('visibilitychange', function () {
    if (page.ended || page.leaving) return;
    if (document.hidden) {
      page.hideDue = true;
      if (page.resumeWait !== null) page.resumeWait();
    } else if (page.heldWait !== null) {
      page.heldWait();
    }
  });

  try {
    page.clockStart = clockStart(params.get('clock'));
  } catch (e) {
    page.showFailure(e.message);
    window.Module = { noInitialRun: true };
    return;
  }

  // The folder loads while the browser compiles the game, which it starts to fetch at once rather
  // than once korvell.js has loaded; the game starts when both are done.
  const gameFolder = recordings.replaying ? replayFolder() : loadGameFolder();
  gameFolder.catch(function () {});
  // A server that does not call korvell.wasm application/wasm gets it compiled from its bytes.
  const wasm = siteName('wasm', 'korvell.wasm');
  const compiled = WebAssembly.compileStreaming(fetch(wasm)).catch(function () {
    return fetch(wasm).then(function (response) {
      if (!response.ok) throw new Error('cannot load korvell.wasm');
      return response.arrayBuffer();
    }).then(function (bytes) { return WebAssembly.compile(bytes); });
  });
  compiled.catch(function () {});
  Promise.all([gameFolder, compiled]).then(keepSiteForNextStarts, function () {});
  window.Module = {
    instantiateWasm: function (imports, receive) {
      compiled.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) {
          receive(instance, module);
        });
      }).catch(function (e) {
        page.showFailure('cannot start the game: ' + failureOf(e));
      });
      return {};
    },
    preRun: [function () {
      Module.addRunDependency('game folder');
      gameFolder.then(function (files) {
        Module.FS.mkdir(kFolder);
        for (const [n, bytes] of files) Module.FS.writeFile(kFolder + '/' + n, bytes);
        if (replayed !== null) {
          Module.FS.mkdir('/replay');
          Module.FS.writeFile('/replay/' + replayed.name, replayed.bytes);
        }
        recordings.running(Module);
        Module.removeRunDependency('game folder');
      }).catch(function (e) {
        page.showFailure(failureOf(e), e && e.kind);
      });
    }],
    print: function (text) { console.log(text); },
    printErr: function (text) {
      console.error(text);
      recordings.said(text);
    },
    onAbort: function (what) { page.showFailure('The game stopped: ' + what); },
    korvellPage: page,
  };
})();
