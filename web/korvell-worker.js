// The page's service worker: it keeps this version of the site in the browser and serves it from
// there, so that a return visit asks the network for nothing and starts without one. The
// browser fetches this script again at each visit; a new version of the site is a new script
// (the list below changes), which keeps the new site in the background and serves it from the
// next start on. The names of the site's files but index.html and this script hold a hash of
// their bytes, so a file kept under its name is never out of date.
'use strict';

// The site's files by their path below this script's folder, with their SHA-256, and the
// version they make (scripts/web-site writes it in).
const kSite = /* the site: written by scripts/web-site */ null;

const kScope = self.registration.scope;
const kPage = new URL('index.html', kScope).href;
// Cache Storage belongs to the origin: the caches of another copy of the game on the same host
// (another path) have another prefix and are left alone.
const kPrefix = 'korvell ' + kScope + ' ';
const kKept = kPrefix + kSite.version;
// When a version began to be kept, in its cache under a name the site never serves: a start
// of a version drops the versions begun before it, never one being kept after it.
const kBegun = new URL('.korvell-kept-since', kScope).href;

async function sha256(buffer) {
  const digest = await crypto.subtle.digest('SHA-256', buffer);
  return 'sha256-' + btoa(String.fromCharCode.apply(null, new Uint8Array(digest)));
}

// The caches of this copy's other versions: [name, cache].
async function otherVersions() {
  const others = [];
  for (const name of await caches.keys()) {
    if (name.startsWith(kPrefix) && name !== kKept) others.push([name, await caches.open(name)]);
  }
  return others;
}

async function begunAt(cache) {
  const marker = await cache.match(kBegun);
  return marker ? Number(await marker.text()) : null;
}

// An earlier version's copy of the file when its bytes are the ones this version ships.
async function keptCopy(url, integrity) {
  for (const [, cache] of await otherVersions()) {
    const response = await cache.match(url);
    if (response && (await sha256(await response.clone().arrayBuffer())) === integrity) {
      return response;
    }
  }
  return null;
}

// The page's own address is revalidated: it is the one name that stays. It is asked for at the
// address a tab has it open at, then at the folder's address, so that the copy the browser has
// just loaded is confirmed rather than sent again (the page's script and style are in it); at
// its own name when none answers with it as it is.
function isPage(url) {
  return url.origin + url.pathname === kScope || url.origin + url.pathname === kPage;
}

async function fetchPage(integrity) {
  const open = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  const addresses = open.map((client) => new URL(client.url)).filter(isPage).map((url) => {
    url.hash = '';
    return url.href;
  });
  for (const address of new Set([...addresses, kScope])) {
    try {
      const response = await fetch(address, { cache: 'no-cache', integrity: integrity });
      if (response.ok && !response.redirected) return response;
    } catch (e) {
      // another page there, or none: the next address
    }
  }
  return fetch(kPage, { cache: 'no-cache', integrity: integrity });
}

// Every file of this version, from an earlier version's copy where the bytes are the same and
// from the server otherwise, checked against its hash: a stale copy on the way (a proxy, a CDN)
// fails the install, and the version before goes on serving. Only a whole site is kept.
async function keepSite() {
  const cache = await caches.open(kKept);
  await cache.put(kBegun, new Response(String(Date.now())));
  await Promise.all(Object.entries(kSite.files).map(async function ([name, integrity]) {
    const url = new URL(name, kScope).href;
    if (await cache.match(url)) return;  // kept by an attempt that failed on another file
    let response = await keptCopy(url, integrity);
    if (response === null) {
      response = url === kPage ? await fetchPage(integrity) : await fetch(url, { integrity: integrity });
      if (!response.ok) throw new Error(name + ': ' + response.status);
    }
    await cache.put(url, response);
  }));
}

// A new version is used from the next start on, however the page is opened again: a reload
// keeps the old page until the new one is served, so waiting for the old version's tabs to
// close would keep it for good in a tab that is only ever reloaded.
self.addEventListener('install', function (event) {
  self.skipWaiting();
  event.waitUntil(keepSite());
});

// A page of the old version may still be loading when this one takes over: its files stay kept
// until this version serves a start.
async function dropEarlierVersions() {
  if (!(await caches.has(kKept))) return;
  const begun = await begunAt(await caches.open(kKept));
  if (begun === null) return;
  for (const [name, cache] of await otherVersions()) {
    const other = await begunAt(cache);
    if (other !== null && other < begun) await caches.delete(name);
  }
}

async function serve(request, key) {
  const kept = await caches.match(key, { cacheName: kKept });
  if (kept) return kept;
  for (const [, cache] of await otherVersions()) {
    const earlier = await cache.match(key);
    if (earlier) return earlier;
  }
  return fetch(request);
}

// The page, once the versions begun before this one have gone (or are left for a later start,
// when that fails).
async function servePage(request) {
  try {
    await dropEarlierVersions();
  } catch (e) {
    console.warn(e);
  }
  return serve(request, kPage);
}

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(kScope)) return;
  const url = new URL(request.url);
  // The page is the folder's address or its index.html, whatever its parameters (?clock=...).
  if (request.mode === 'navigate' && isPage(url)) {
    event.respondWith(servePage(request));
  } else {
    event.respondWith(serve(request, url.origin + url.pathname));
  }
});
