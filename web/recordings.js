// The page's recordings: every game is recorded by the program (programs/korvell-web/main.cpp)
// into its memory; this keeps the recording of this game and of the last few in the browser
// (IndexedDB), saves one as a file to send with a report, and takes a recording the player
// chooses (a file picker, or a file dropped on the page) to replay. A replay is a page of its own
// (?replay in the address): the game folder is made from the site's files and the recording's
// start alone, nothing of it is stored, and "Back to your game" returns to the player's game.
import { tell } from './probe.js';

// The recordings kept: this game's and the four before it.
const kKept = 5;
// The longest file taken to replay: hours of play, more than the page itself records.
const kMostReplayBytes = 16 * 1024 * 1024;
const kRecording = '/recordings/session.txt';
const kKeepEvery = 2000;  // milliseconds between two looks at the recording while it grows
const kStore = 'recordings';  // the recordings, keyed by their game's start (ms since 1970)
const kChosen = 'chosen';  // the recording chosen to replay, as the replay's page starts

export const replaying = new URLSearchParams(window.location.search).has('replay');
const started = Date.now();
let program = null;  // the program's module, once it runs
let keptLength = -1;  // of this game's recording as last stored
let keeper = null;

function databaseName() {
  const path = window.location.pathname;
  return `korvell recordings ${path.slice(0, path.lastIndexOf('/') + 1) || '/'}`;
}

function requested(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

function completed(transaction) {
  return new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onabort = transaction.onerror = () => reject(transaction.error);
  });
}

let opened = null;
function database() {
  if (opened === null) {
    const open = indexedDB.open(databaseName(), 1);
    open.onupgradeneeded = () => {
      open.result.createObjectStore(kStore);
      open.result.createObjectStore(kChosen);
    };
    opened = requested(open);
    opened.catch(() => { opened = null; });
  }
  return opened;
}

// The recordings kept, newest first: [{started, bytes}].
async function keptRecordings() {
  const objects = (await database()).transaction(kStore, 'readonly').objectStore(kStore);
  const [keys, values] = await Promise.all([requested(objects.getAllKeys()),
                                            requested(objects.getAll())]);
  return keys.map((key, i) => ({ started: key, bytes: values[i] })).reverse();
}

// This game's recording as the program has written it so far, or null.
function currentBytes() {
  if (program === null) return null;
  try {
    return program.FS.readFile(kRecording);
  } catch (e) {
    return null;
  }
}

// Stores this game's recording when it has grown, and lets the oldest beyond kKept go.
async function keep() {
  const bytes = currentBytes();
  if (bytes === null || bytes.length === keptLength) return;
  keptLength = bytes.length;
  const transaction = (await database()).transaction(kStore, 'readwrite');
  const objects = transaction.objectStore(kStore);
  objects.put(bytes, started);
  const keys = await requested(objects.getAllKeys());
  for (const key of keys.slice(0, Math.max(0, keys.length - kKept))) objects.delete(key);
  await completed(transaction);
}

async function keepQuietly() {
  try {
    await keep();
  } catch (e) {
    console.warn(`the recording is not kept: ${e}`);
  }
}

function fileName(startedMs) {
  const d = new Date(startedMs);
  const two = (n) => String(n).padStart(2, '0');
  return `korvell-recording-${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}-` +
      `${two(d.getHours())}${two(d.getMinutes())}${two(d.getSeconds())}.txt`;
}

function saveFile(bytes, startedMs) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
  link.download = fileName(startedMs);
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// This game's recording as a file: as far as it has come, or as it was last kept.
async function saveThisGame() {
  let bytes = currentBytes();
  if (bytes === null) {
    const kept = (await keptRecordings()).find((r) => r.started === started);
    if (!kept) return;
    bytes = kept.bytes;
  }
  saveFile(bytes, started);
}

function sizeText(bytes) {
  return bytes < 1024 ? `${bytes} bytes` : `${Math.ceil(bytes / 1024)} KB`;
}

// The list of the recordings kept, each with its button to save it.
const dialog = document.getElementById('recordings');
const list = document.getElementById('recordings-list');
async function showRecordings() {
  let kept = [];
  try {
    await keep();
    kept = await keptRecordings();
  } catch (e) {
    console.warn(`the recordings kept cannot be read: ${e}`);
  }
  list.textContent = '';
  if (kept.length === 0) {
    const none = document.createElement('li');
    none.textContent = 'No game has been recorded in this browser yet.';
    list.appendChild(none);
  }
  for (const r of kept) {
    const item = document.createElement('li');
    const when = new Date(r.started).toLocaleString();
    const mine = r.started === started;
    item.textContent = `${mine ? 'This game, from' : 'The game of'} ${when} (${sizeText(r.bytes.length)}) `;
    const save = document.createElement('button');
    save.type = 'button';
    save.textContent = 'Save';
    save.addEventListener('click', () => saveFile(mine ? currentBytes() || r.bytes : r.bytes, r.started));
    item.appendChild(save);
    list.appendChild(item);
  }
  dialog.showModal();
}

// The address of the player's game, or of a replay, from this page's (its other parameters kept).
function address(replay) {
  const params = new URLSearchParams(window.location.search);
  params.delete('replay');
  if (replay) params.set('replay', '');
  const search = params.toString().replace(/=(&|$)/g, '$1');
  return window.location.pathname + (search ? `?${search}` : '');
}

export function backToTheGame() {
  window.location.replace(address(false));
}

// A recording the player chose: kept for the replay's page, which this page becomes. Leaving
// this page first saves the game as leaving it does.
async function replayFile(file) {
  if (file.size > kMostReplayBytes) {
    window.alert(`${file.name} is ${sizeText(file.size)}: a recording to replay is at most ` +
                 `${sizeText(kMostReplayBytes)}.`);
    return;
  }
  const bytes = new Uint8Array(await file.arrayBuffer());
  const transaction = (await database()).transaction(kChosen, 'readwrite');
  transaction.objectStore(kChosen).put({ name: file.name, bytes }, 'replay');
  await completed(transaction);
  window.location.assign(address(true));
}

async function replayQuietly(file) {
  try {
    await replayFile(file);
  } catch (e) {
    window.alert(`The recording cannot be replayed: ${e}`);
  }
}

// The recording chosen to replay, taken from the browser: {name, bytes}, or null.
async function takeChosen() {
  const transaction = (await database()).transaction(kChosen, 'readwrite');
  const objects = transaction.objectStore(kChosen);
  const chosen = await requested(objects.get('replay'));
  objects.delete('replay');
  await completed(transaction);
  return chosen || null;
}

// A name the replay's folder can hold, for the lines its refusals name.
function plainName(name) {
  // eslint-disable-next-line no-control-regex
  const plain = String(name).replace(/[/\\\u0000-\u001f]/g, '_');
  return plain === '' || plain === '.' || plain === '..' ? 'recording.txt' : plain;
}

const picker = document.getElementById('replay-file');
picker.addEventListener('change', () => {
  if (picker.files.length > 0) replayQuietly(picker.files[0]);
  picker.value = '';
});
document.getElementById('replay-choose').addEventListener('click', () => picker.click());
document.getElementById('recordings-close').addEventListener('click', () => dialog.close());
for (const button of document.querySelectorAll('.recordings-open')) {
  button.addEventListener('click', (e) => {
    e.currentTarget.blur();
    showRecordings();
  });
}
document.getElementById('save-recording').addEventListener('click', async () => {
  try {
    await saveThisGame();
  } catch (e) {
    console.warn(`the recording cannot be saved: ${e}`);
  }
});
document.getElementById('replay-stop').addEventListener('click', backToTheGame);
window.addEventListener('dragover', (e) => {
  if (e.dataTransfer && [...e.dataTransfer.types].includes('Files')) e.preventDefault();
});
window.addEventListener('drop', (e) => {
  const files = e.dataTransfer ? e.dataTransfer.files : [];
  if (files.length === 0) return;
  e.preventDefault();
  replayQuietly(files[0]);
});

if (replaying) {
  document.documentElement.classList.add('replaying');
  // Esc stops the replay, as in the window.
  window.addEventListener('keydown', (e) => {
    if (e.key === 'Escape' && !dialog.open) backToTheGame();
  });
}

// The replay's recording: {name, bytes}, its name one the folder can hold; null when there is
// none (the replay's page loaded again).
export async function chosenReplay() {
  const chosen = await takeChosen();
  if (chosen === null) return null;
  document.getElementById('replay-name').textContent = `Replaying ${chosen.name}`;
  return { name: plainName(chosen.name), bytes: chosen.bytes };
}

// The program runs: its recording is kept from now on, and as the page is hidden or left.
export function running(module) {
  program = module;
  tell('programRunning', module);
  if (replaying) return;
  keeper = setInterval(keepQuietly, kKeepEvery);
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) keepQuietly();
  });
  window.addEventListener('pagehide', keepQuietly);
}

// The program has ended: its recording is whole, and kept once more.
export function ended() {
  clearInterval(keeper);
  if (!replaying) keepQuietly();
}

// What the program says of a replay before it starts (another version of the game made the
// recording, say) is said in the replay's bar too.
export function said(text) {
  if (!replaying) return;
  const line = document.createElement('span');
  line.className = 'replay-said';
  line.textContent = line.title = text.replace(/^korvell: /, '');
  document.getElementById('replay-name').after(line);
}

// The notice after a failure offers this game's recording.
export function offerOnFailure() {
  document.getElementById('save-recording').hidden = replaying || currentBytes() === null;
}
