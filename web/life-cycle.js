// The game's waits as the page's life cycle ends or holds them: leaving the page, hiding it and
// showing it again, and the input that ends a wait.
//
// Leaving the page (closing the tab, going elsewhere, reloading) acts as closing the window:
// the game goes on at once to its next poll and does what closing does on its screen; on the
// main screen that is Esc's save, whose transaction starts before the page goes. The folder is
// then let go, for a page that the back-forward cache keeps. A hidden page may be dropped
// without a pagehide, as mobile browsers do: the game saves what leaving saves at its next poll,
// going on to it without pace (a play ends at once, whole, and is saved), then stands still
// until the page is shown again.
import { letFolderGo } from './game-folder.js';
import { hasEnded } from './notices.js';
import { tell } from './probe.js';

let leaving = false;
let hideDue = false;  // hidden since the game last saved for it
let resumeWait = null;  // ends the game's wait
let resumeOnInput = false;  // input ends it too
let heldWait = null;  // the wait of a hidden page's game, ended when the page is shown

export function isLeaving() {
  return leaving;
}

// The game owes a save before the page may go: it is being left, or hidden since it last saved
// for a hide.
export function saveDue() {
  return leaving || (hideDue && document.hidden);
}

// Hidden with that save made: the game stands still.
function hiddenAndSaved() {
  return document.hidden && !saveDue();
}

// The page was hidden since the last call: true once, for the poll that saves for it.
export function takeHide() {
  if (!hideDue) return false;
  hideDue = false;
  tell('hideTaken');
  return true;
}

// The game waits for the milliseconds, or until input comes when ms < 0 (or sooner, when input
// comes first and wakeOnInput is set); wake is called as it ends. It ends at once while a save is
// due, and a hidden page whose save is made holds it until the page is shown again.
export function wait(ms, wakeOnInput, wake) {
  if (saveDue()) {
    wake();
    return;
  }
  tell('waitBegan', ms < 0);
  let done = false;
  let timer = null;
  function resume() {
    if (done) return;
    if (hiddenAndSaved()) {
      heldWait = resume;
      return;
    }
    done = true;
    if (timer !== null) clearTimeout(timer);
    resumeWait = null;
    heldWait = null;
    tell('waitEnded');
    wake();
  }
  resumeWait = resume;
  resumeOnInput = ms < 0 || wakeOnInput;
  if (ms >= 0) timer = setTimeout(resume, ms);
}

// Input has arrived (from an event callback, inside the program's code): a wait that listens for
// it ends once the callback has returned.
export function inputArrived() {
  tell('inputArrived');
  if (resumeWait !== null && resumeOnInput) queueMicrotask(resumeWait);
}

window.addEventListener('pagehide', () => {
  if (!hasEnded()) {
    leaving = true;
    if (resumeWait !== null) resumeWait();
  }
  if (hasEnded()) letFolderGo(false);
});

// That page, when it comes back, starts again as a new visit does.
window.addEventListener('pageshow', (e) => {
  if (e.persisted) window.location.reload();
});

document.addEventListener('visibilitychange', () => {
  if (hasEnded() || leaving) return;
  if (document.hidden) {
    hideDue = true;
    if (resumeWait !== null) resumeWait();
  } else if (heldWait !== null) {
    heldWait();
  }
});
