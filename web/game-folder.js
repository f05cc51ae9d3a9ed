// The game folder in IndexedDB: one record a file, keyed by its name, with the site's shipped
// files over which the player's are laid at each start, its lock (one page at a time plays it),
// and the takeover of the folder that earlier versions shared between every path of a host.

export const kFolder = '/game';  // where the program finds it
const kStore = 'files';
const kStateFile = 'jackpot.odf';
// The files of the game folder that the player makes: the game's saves. The browser's game
// folder keeps these and nothing else; a player cannot put files of their own there, so any
// other file it holds is a copy of the site's that an earlier version of the page stored.
const kPlayersFiles = [kStateFile];

// The database and the lock are named for the page's path, so that copies of the game under two
// paths of one host keep a folder each.
function folderOf(path) {
  const place = path.slice(0, path.lastIndexOf('/') + 1) || '/';
  return { database: `korvell ${place}`, lock: `korvell game folder ${place}` };
}
const folder = folderOf(window.location.pathname);
// The one folder of every copy on the host, before the folders were named for their paths.
const kSharedFolder = { database: 'korvell', lock: 'korvell game folder' };

let db = null;
let releaseFolder = null;  // lets the lock on the game's folder go

// A failure whose way on lies outside the game: the browser refuses the page its site data
// ('refused'), or another page has the game's folder ('held').
function pageFailure(kind, message) {
  const e = new Error(message);
  e.kind = kind;
  return e;
}

function refused(cause) {
  const said = cause && cause.name ? `${cause.name}: ${cause.message}` : String(cause);
  return pageFailure('refused', `The browser refuses this page its site data (${said}): this ` +
                                'page needs site data to keep your money.');
}

// An IndexedDB request as a promise, its failure given to failed.
function requested(request, failed = (error) => error) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(failed(request.error));
  });
}

function openDatabase(name) {
  let request;
  try {
    request = indexedDB.open(name, 1);
  } catch (e) {
    return Promise.reject(refused(e));  // no IndexedDB here, or a SecurityError
  }
  request.onupgradeneeded = () => request.result.createObjectStore(kStore);
  return requested(request, refused);
}

// The database when it is there, or null, without making one.
async function openIfThere(name) {
  const request = indexedDB.open(name);
  let made = false;
  request.onupgradeneeded = () => {
    made = true;
    request.transaction.abort();
  };
  try {
    return await requested(request);
  } catch (e) {
    if (made) return null;
    throw refused(e);
  }
}

function deleteDatabase(name) {
  return requested(indexedDB.deleteDatabase(name), refused);
}

// A file of the folder, or undefined.
async function storedFile(database, name) {
  if (!database.objectStoreNames.contains(kStore)) return undefined;
  return requested(database.transaction(kStore, 'readonly').objectStore(kStore).get(name));
}

function storedFiles(database) {
  return new Promise((resolve, reject) => {
    const files = new Map();
    const request = database.transaction(kStore, 'readonly').objectStore(kStore).openCursor();
    request.onsuccess = () => {
      const cursor = request.result;
      if (cursor === null) {
        resolve(files);
        return;
      }
      files.set(cursor.key, cursor.value);
      cursor.continue();
    };
    request.onerror = () => reject(request.error);
  });
}

// Writes the files (name → bytes) and removes the named ones (removed) in one transaction.
// Resolves with 0 once it is on the disk, 1 when the browser has no room for it, 2 for any other
// failure.
function store(files, removed = []) {
  return new Promise((resolve) => {
    try {
      const transaction = db.transaction(kStore, 'readwrite', { durability: 'strict' });
      const objects = transaction.objectStore(kStore);
      for (const [name, bytes] of files) objects.put(bytes, name);
      for (const name of removed) objects.delete(name);
      transaction.oncomplete = () => resolve(0);
      transaction.onabort = transaction.onerror = () => {
        const error = transaction.error;
        resolve(error && error.name === 'QuotaExceededError' ? 1 : 2);
      };
      if (transaction.commit) transaction.commit();
    } catch (e) {
      console.error(e);
      resolve(2);
    }
  });
}

// The named files of the program's folder (fs: its file system) written into IndexedDB in one
// transaction: its result as store's.
export async function storeFrom(fs, names) {
  const files = new Map();
  try {
    for (const name of names) files.set(name, fs.readFile(`${kFolder}/${name}`));
  } catch (e) {
    console.error(e);
    return 2;
  }
  return store(files);
}

// The files the site ships for the game folder, in the page itself (scripts/web-site writes
// them in): its list gives each one's size and name, its pack holds them one after another,
// gzipped, in base64.
function shippedText(id) {
  const block = document.getElementById(id);
  if (block === null || block.textContent === '') throw new Error(`the page has lost the game's files (${id})`);
  return block.textContent;
}

// The pack is gzipped when the site is built, so that it is small whatever the host
// compresses.
function unpacked(bytes) {
  if (typeof DecompressionStream === 'undefined') {
    throw new Error('this browser cannot unpack the game\'s files (it has no DecompressionStream)');
  }
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
  return new Response(stream).arrayBuffer();
}

// A replay's folder is these alone: the player's is not opened.
export async function shippedFiles() {
  const packed = atob(shippedText('folder-pack'));
  const zipped = new Uint8Array(packed.length);
  for (let i = 0; i < packed.length; i++) zipped[i] = packed.charCodeAt(i);
  const bytes = new Uint8Array(await unpacked(zipped));
  const files = new Map();
  let offset = 0;
  for (const line of shippedText('folder-list').split('\n')) {
    const space = line.indexOf(' ');
    if (space < 0) continue;
    const size = Number(line.slice(0, space));
    files.set(line.slice(space + 1), bytes.subarray(offset, offset + size));
    offset += size;
  }
  if (bytes.length !== offset) throw new Error('the game\'s folder pack is not whole');
  return files;
}

// One page at a time plays from the browser's game folder, as one game at a time holds the
// desktop's state file: two would each save over the other's money. The page holds the lock
// for as long as it is open; another asks for it and gives up after a while (a page being
// reloaded lets it go a moment after the new one asks). Resolves with the lock's release.
const kLockWait = 3000;
function holdLock(name) {
  if (!navigator.locks) return Promise.resolve(() => {});
  return new Promise((resolve, reject) => {
    const giveUp = new AbortController();
    const timer = setTimeout(() => {
      giveUp.abort();
      reject(pageFailure('held', 'Permission denied: the game is open in another tab or ' +
                                 'window of this browser'));
    }, kLockWait);
    function refusedNow(e) {
      clearTimeout(timer);
      if (!giveUp.signal.aborted) reject(refused(e));
    }
    try {
      navigator.locks.request(name, { signal: giveUp.signal }, () => {
        clearTimeout(timer);
        return new Promise((release) => resolve(release));  // held until released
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
  releaseFolder = await holdLock(folder.lock);
  db = await openDatabase(folder.database);
  if ((await storedFile(db, kStateFile)) !== undefined) return db;
  let shared = await openIfThere(kSharedFolder.database);
  if (shared === null) return db;
  shared.close();
  const release = await holdLock(kSharedFolder.lock);
  try {
    shared = await openIfThere(kSharedFolder.database);  // gone, when another took it first
    if (shared === null) return db;
    let state;
    try {
      state = await storedFile(shared, kStateFile);
    } finally {
      shared.close();
    }
    if (state !== undefined && (await store(new Map([[kStateFile, state]]))) !== 0) {
      throw new Error('the browser cannot store the game\'s files');
    }
    await deleteDatabase(kSharedFolder.database);
  } finally {
    release();
  }
  return db;
}

// The game folder: this version's shipped files with the player's over them. A player's file
// that IndexedDB does not hold yet (on the first visit, the first-install jackpot.odf) is
// stored from the site's, and the site's old copies are removed, in one transaction.
export async function loadGameFolder() {
  const shipped = shippedFiles();
  shipped.catch(() => {});  // a failure is reported once the folder is open
  const stored = await storedFiles(await openGameFolder());
  const files = await shipped;
  const first = new Map();
  for (const name of kPlayersFiles) {
    if (stored.has(name)) files.set(name, stored.get(name));
    else if (files.has(name)) first.set(name, files.get(name).slice());
  }
  const old = [...stored.keys()].filter((name) => !kPlayersFiles.includes(name));
  if (first.size > 0 || old.length > 0) {
    const result = await store(first, old);
    if (result !== 0) {
      throw new Error(result === 1 ? 'Disk full: the browser has no room for the game'
                                   : 'the browser cannot store the game\'s files');
    }
  }
  return files;
}

// Closes the folder's database (its last transactions go on to their end), and lets its lock go
// too unless keepLock.
export function letFolderGo(keepLock) {
  if (db !== null) db.close();
  db = null;
  if (keepLock || releaseFolder === null) return;
  releaseFolder();
  releaseFolder = null;
}

// The folder goes from the browser, under its lock: "Start afresh".
export async function deleteGameFolder() {
  letFolderGo(true);
  if (releaseFolder === null) releaseFolder = await holdLock(folder.lock);
  await deleteDatabase(folder.database);
}
