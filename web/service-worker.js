// The page's service worker: keeps one version of the game's files, so that every start after the
// first plays with the network off. The build puts VERSION and FILES (each file beside the page with
// the SHA-256 of its bytes, and whether it is needed before Play) below the strict-mode line.
//
// A first visit fetches nothing of its own before Play, so the page has the network to itself; once
// Play can be pressed (the page says "warm") it keeps every file, one at a time: those the page has
// fetched already come from the browser's HTTP cache after a small revalidation, the rest from the
// server. An update fetches every file of its version before it takes over, and a file whose bytes
// are not this version's (a newer build already on the server) is never kept, so a cache is always
// one version whole. The save lives elsewhere (the page's database) and no version touches it.
'use strict';

const PREFIX = 'quorvane-';
const CACHE = PREFIX + VERSION;
const SCOPE = new URL(self.registration.scope);
// The page itself is asked for by its folder's address too.
const PAGE = 'index.html';

function address(file) {
  return new URL(file, SCOPE).href;
}

// The file of the game an address names, or null for anything else (left to the network).
function fileOf(url) {
  const u = new URL(url);
  if (u.origin !== SCOPE.origin || !u.pathname.startsWith(SCOPE.pathname)) return null;
  const file = decodeURIComponent(u.pathname.slice(SCOPE.pathname.length)) || PAGE;
  return Object.prototype.hasOwnProperty.call(FILES, file) ? file : null;
}

async function digest(response) {
  const bytes = await response.clone().arrayBuffer();
  const hash = await crypto.subtle.digest('SHA-256', bytes);
  return Array.from(new Uint8Array(hash), (b) => b.toString(16).padStart(2, '0')).join('');
}

// Fetches a file from the server and keeps it when it is this version's; the response either way.
async function fetchAndKeep(cache, file) {
  const response = await fetch(new Request(address(file), {cache: 'no-cache'}));
  if (response.ok && (await digest(response)) === FILES[file].sha256) await cache.put(address(file), response.clone());
  return response;
}

self.addEventListener('install', (event) => {
  const wanted = self.registration.active ? Object.keys(FILES) : [];
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const file of wanted) {
      if (await cache.match(address(file))) continue;
      const response = await fetchAndKeep(cache, file);
      // Not this version's: the install fails and the browser tries again at a later visit.
      if (!(await cache.match(address(file)))) throw new Error(file + ': ' + response.status + ', not of version ' + VERSION);
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// One file at a time, so the background never competes with the game for the network; offline, the
// rest waits for a later visit.
async function warm() {
  const cache = await caches.open(CACHE);
  const files = Object.keys(FILES);
  for (const file of files.filter((f) => FILES[f].early).concat(files.filter((f) => !FILES[f].early))) {
    if (await cache.match(address(file))) continue;
    try {
      await fetchAndKeep(cache, file);
    } catch (e) {
      return;
    }
  }
}

self.addEventListener('message', (event) => {
  if (event.data === 'activate') self.skipWaiting();
  else if (event.data === 'warm') event.waitUntil(warm());
});

// A bonus reminder tapped: back to the game's page, or a new one.
self.addEventListener('notificationclick', (event) => {
  event.notification.close();
  event.waitUntil((async () => {
    const pages = await self.clients.matchAll({type: 'window', includeUncontrolled: true});
    if (pages.length) return pages[0].focus();
    return self.clients.openWindow(SCOPE.href);
  })());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const file = fileOf(event.request.url);
  if (!file) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(address(file));
    if (kept) return kept;
    return fetchAndKeep(cache, file);
  })());
});
