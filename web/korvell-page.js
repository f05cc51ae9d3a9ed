// The page around the game, its start: it makes the game folder from the site's files and the
// player's saves in IndexedDB, then starts korvell.wasm, and hands the program the page's host,
// the services its web backend (platform/web/web_library.js) calls: the canvas, the tones, the
// saves and the ways the page is left or hidden. Its service worker (korvell-worker.js) keeps the
// site for the next starts. scripts/web bundles this module, those it imports and the program's
// own korvell.js into one script. A replay's page (?replay) makes the game folder from the site's
// files alone, and gives the program the recording chosen to replay in /replay.
import * as address from './address.js';
import { keyFocus, toggleFullScreen } from './controls.js';
import { tone } from './audio.js';
import { kFolder, loadGameFolder, shippedFiles, storeFrom } from './game-folder.js';
import { inputArrived, isLeaving, saveDue, takeHide, wait } from './life-cycle.js';
import { failureOf, showEnded, showFailure } from './notices.js';
import { tell } from './probe.js';
import { compileProgram, fetchRest, programImports, programInstantiated } from './program-code.js';
import * as recordings from './recordings.js';
import { say } from './said.js';
import { fingerDown, keysOn, placeCanvas, showPointer, showScreen } from './screen.js';
import createKorvell from './korvell.js';

// Once the game has what it starts with, the service worker keeps this version of the site
// for the next starts, which then need no network; a newer version on the server is kept in
// the background and used from the start after. Its downloads wait so as not to slow this
// start's.
async function keepSiteForNextStarts(started) {
  if (!('serviceWorker' in navigator)) return;
  try {
    await started;
  } catch (e) {
    return;  // the failure is on the page
  }
  try {
    await navigator.serviceWorker.register('korvell-worker.js');
  } catch (e) {
    console.warn(`the site is not kept for offline starts: ${failureOf(e)}`);
  }
}

// A replay's folder: the site's files, the recording beside them. Without a recording (the
// replay's page loaded again) the page goes back to the player's game.
async function replayFolder() {
  const [files, chosen] = await Promise.all([shippedFiles(), recordings.chosenReplay()]);
  if (chosen === null) {
    recordings.backToTheGame();
    return new Promise(() => {});
  }
  return { files, chosen };
}

// The files of the game folder, and the recording to replay or null.
async function gameFiles() {
  if (recordings.replaying) return replayFolder();
  return { files: await loadGameFolder(), chosen: null };
}

function start() {
  let clockStart;
  try {
    clockStart = address.clockStart();
  } catch (e) {
    showFailure(e.message);
    return;
  }
  const gameFolder = gameFiles();
  const compiled = compileProgram();
  gameFolder.catch(() => {});  // each failure is shown where the program takes it
  compiled.catch(() => {});
  // The rest of the program comes once the first frame is shown, and the site is kept after it,
  // so that neither takes the frame's bytes and the rest has the network to itself.
  let frameShown;
  const firstFrame = new Promise((resolve) => { frameShown = resolve; });
  const restIn = firstFrame.then(fetchRest).catch(() => {});
  keepSiteForNextStarts(Promise.all([gameFolder, compiled, restIn]));

  let program = null;  // the program's module, once it runs
  const host = {
    clockStart,
    squarePixels: address.squarePixels,
    tell,
    wait,
    inputArrived,
    isLeaving,
    saveDue,
    takeHide,
    keyFocus,
    showScreen(rgba) {
      showScreen(rgba);
      frameShown();
    },
    placeCanvas,
    showPointer,
    fingerDown,
    keysOn,
    say,
    toggleFullScreen,
    tone,
    storeFiles: (names) => storeFrom(program.FS, names),
    programEnded(status) {
      recordings.ended();
      if (status === 0) showEnded();
    },
    showFailure,
  };

  // The game folder is put in place before the program's main runs.
  async function putGameFolder(module) {
    program = module;
    module.addRunDependency('game folder');
    try {
      const { files, chosen } = await gameFolder;
      module.FS.mkdir(kFolder);
      for (const [name, bytes] of files) module.FS.writeFile(`${kFolder}/${name}`, bytes);
      if (chosen !== null) {
        module.FS.mkdir('/replay');
        module.FS.writeFile(`/replay/${chosen.name}`, chosen.bytes);
      }
      recordings.running(module);
      module.removeRunDependency('game folder');
    } catch (e) {
      showFailure(failureOf(e), e && e.kind);
    }
  }

  async function instantiate(imports, receive) {
    try {
      const module = await compiled;
      const instance = await WebAssembly.instantiate(module, programImports(module, imports));
      programInstantiated(instance);
      // A replay reads its recording first, with code of the rest.
      if (recordings.replaying) await fetchRest();
      receive(instance, module);
    } catch (e) {
      showFailure(`cannot start the game: ${failureOf(e)}`);
    }
  }

  createKorvell({
    pageHost: host,
    instantiateWasm(imports, receive) {
      instantiate(imports, receive);
      return {};
    },
    preRun: [putGameFolder],
    print: (text) => console.log(text),
    printErr: (text) => {
      console.error(text);
      recordings.said(text);
    },
    onAbort: (what) => showFailure(`The game stopped: ${what}`),
  }).catch(() => {});  // shown by onAbort or where the start failed
}

start();
