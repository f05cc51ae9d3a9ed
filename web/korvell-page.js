// The page around the game: it makes the game folder from the site's files and the player's
// saves in IndexedDB, then starts korvell.wasm, and gives the web backend
// (platform/web/web_library.js) the canvas, the tones, the saves and the way the page is left.
// Its service worker (korvell-worker.js) keeps the site for the next starts.
//
// Address parameters: ?clock=SECONDS starts the game's clock at that time of day and moves it
// only by the notes played, as korvell-headless --clock does, so a play draws the same digits;
// ?square-pixels shows square pixels instead of the 4:3 picture.
'use strict';

(function () {
  const kFolder = '/game';
  const kDatabase = 'korvell';
  const kStore = 'files';
  const params = new URLSearchParams(window.location.search);
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');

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
    db: null,
    leaving: false,
    resumeWait: null,
    resumeOnNews: false,
    // Whether the game waits on a still screen, the input events given to it, and how many it had
    // as that wait began (they tell a test when the game has done all that its input asked).
    waitingStill: false,
    inputs: 0,
    stillInputs: 0,
    firstFrameMs: null,  // page time of the first frame shown
    touch: null,  // the last touch on the canvas: its start, how long it was held, which button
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

  function showNotice(title, text) {
    stage.hidden = true;
    document.getElementById('notice-title').textContent = title;
    document.getElementById('notice-text').textContent = text;
    document.getElementById('notice').hidden = false;
    document.getElementById('start-again').focus();
  }

  page.showFailure = function (message) {
    page.ended = true;
    console.error(message);
    showNotice('The Korvell Lottery - error', message);
  };

  page.showEnded = function () {
    page.ended = true;
    showNotice('The Korvell Lottery', 'The game has ended. Your money stays in this browser.');
  };

  document.getElementById('start-again').addEventListener('click', function () {
    window.location.reload();
  });

  page.toggleFullScreen = function () {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(function () {});
    }
  };
  document.getElementById('full-screen').addEventListener('click', function (e) {
    page.toggleFullScreen();
    e.currentTarget.blur();
  });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // A touch screen gets the control bar: the game's keys as buttons. The class is set before the
  // game places its canvas; a touch on a screen that did not say it has one sets it then, and
  // the resize has the game place the canvas in the room left.
  const root = document.documentElement;
  function showKeys() {
    if (root.classList.contains('touch')) return;
    root.classList.add('touch');
    window.dispatchEvent(new Event('resize'));
  }
  if (window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0) {
    root.classList.add('touch');
  }
  window.addEventListener('touchstart', showKeys, { capture: true, passive: true });
  // A button of the bar presses its key as the keyboard does: the same event reaches the game.
  for (const button of document.querySelectorAll('#keys button')) {
    button.addEventListener('click', function (e) {
      e.currentTarget.blur();
      const key = e.currentTarget.dataset.key;
      window.dispatchEvent(new KeyboardEvent('keydown', { key: key, bubbles: true }));
      window.dispatchEvent(new KeyboardEvent('keyup', { key: key, bubbles: true }));
    });
  }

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
  // game's pace is its own clock's; only the sound starts as late as the resume takes.
  const kAudioLinger = 1000;  // milliseconds of silence before the context is suspended
  let audioHasRun = false;
  let audioBusy = false;  // a resume or suspend is under way
  let audioIdle = null;   // the timer that suspends it
  const audioWaiting = [];  // notes for when the context runs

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
      audio.resume().then(function () {
        if (audio.state !== 'running') audioWaiting.length = 0;  // the browser keeps it silent
        audioSettled();
      }, function () {
        audioWaiting.length = 0;
        audioSettled();
      });
      return;
    }
    for (const note of audioWaiting.splice(0)) sound(...note);
    suspendLater();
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
    audio.suspend().then(audioSettled, audioSettled);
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
    if (page.audio === null) return;
    audioWaiting.push([frequency, seconds, level]);
    runAudio();
  };

  // The game folder in IndexedDB: one record a file, keyed by its name.
  function openDatabase() {
    return new Promise(function (resolve, reject) {
      const request = indexedDB.open(kDatabase, 1);
      request.onupgradeneeded = function () { request.result.createObjectStore(kStore); };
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
                                   function (r) { return r.arrayBuffer(); });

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
  // for as long as it is open; another asks for it and gives up after a while.
  const kLockWait = 3000;
  function holdFolderLock() {
    if (!navigator.locks) return Promise.resolve();
    return new Promise(function (resolve, reject) {
      const giveUp = new AbortController();
      const timer = setTimeout(function () {
        giveUp.abort();
        reject(new Error('Permission denied: the game is open in another tab or window of ' +
                         'this browser'));
      }, kLockWait);
      navigator.locks.request('korvell game folder', { signal: giveUp.signal }, function () {
        clearTimeout(timer);
        resolve();
        return new Promise(function () {});  // held until the page goes
      }).catch(function () {});
    });
  }

  // The files of the game folder that the player makes: the game's saves. The browser's game
  // folder keeps these and nothing else; a player cannot put files of their own there, so any
  // other file it holds is a copy of the site's that an earlier version of the page stored.
  const kPlayersFiles = ['jackpot.odf'];

  // The game folder: this version's shipped files with the player's over them. A player's file
  // that IndexedDB does not hold yet (on the first visit, the first-install jackpot.odf) is
  // stored from the site's, and the site's old copies are removed, in one transaction.
  async function loadGameFolder() {
    await holdFolderLock();
    page.db = await openDatabase();
    const stored = await storedFiles(page.db);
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
  // main screen that is Esc's save, whose transaction starts before the page goes.
  window.addEventListener('pagehide', function () {
    if (page.ended) return;
    page.leaving = true;
    if (page.resumeWait !== null) page.resumeWait();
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
  const gameFolder = loadGameFolder();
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
        page.showFailure('cannot start the game: ' + (e && e.message ? e.message : String(e)));
      });
      return {};
    },
    preRun: [function () {
      Module.addRunDependency('game folder');
      gameFolder.then(function (files) {
        Module.FS.mkdir(kFolder);
        for (const [n, bytes] of files) Module.FS.writeFile(kFolder + '/' + n, bytes);
        Module.removeRunDependency('game folder');
      }).catch(function (e) {
        page.showFailure(e && e.message ? e.message : String(e));
      });
    }],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    onAbort: function (what) { page.showFailure('The game stopped: ' + what); },
    korvellPage: page,
  };
})();
