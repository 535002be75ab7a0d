// The offline copy of the game: every file of this build is cached when the worker installs,
// and served from the cache first, so a second visit plays with no network. The version stamp
// and the SHA-256 of each file are written in by web/seal-build.js.
//
// An update must never keep the old game: a server may send no cache headers and old file
// dates, so the browser's HTTP cache can hold the old build's bytes under the new build's
// names, and a check by date can say "unchanged" for a file rebuilt in the same second. So
// every file stored is checked against this build's hash: the HTTP cache (which a first visit
// has just filled) is asked first, a file that does not match is fetched again past it, and a
// file that still does not match fails the install, so the old build plays on whole until the
// server serves this one. The new cache replaces the old one only once every file is in.
'use strict';

const Version = '@VERSION@';
const CacheName = 'slidepaint-' + Version;
const Files = @FILES@;

async function digest(bytes) {
  const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(hash, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// A stored copy of `bytes` with the type the server gave (the body is already decoded).
function stored(bytes, from) {
  const type = from.headers.get('Content-Type');
  return new Response(bytes, { status: 200, headers: type ? { 'Content-Type': type } : {} });
}

// The same file in an older build's cache, when its bytes are this build's: not fetched again.
async function keptBefore(name, hash) {
  for (const cacheName of await caches.keys()) {
    if (!cacheName.startsWith('slidepaint-') || cacheName === CacheName) continue;
    const response = await (await caches.open(cacheName)).match(name);
    if (!response) continue;
    const bytes = await response.arrayBuffer();
    if ((await digest(bytes)) === hash) return stored(bytes, response);
  }
  return null;
}

async function fetchChecked(name, hash) {
  let seen = 'no answer';
  for (const mode of ['force-cache', 'reload']) {
    const response = await fetch(name, { cache: mode });
    if (!response.ok) {
      seen = `status ${response.status}`;
      continue;
    }
    const bytes = await response.arrayBuffer();
    if ((await digest(bytes)) === hash) return stored(bytes, response);
    seen = 'bytes of another build';
  }
  throw new Error(`${name}: the server sent ${seen}; this update waits for the next visit`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CacheName);
    await Promise.all(Object.entries(Files).map(async ([name, hash]) => {
      const response = (await keptBefore(name, hash)) || (await fetchChecked(name, hash));
      await cache.put(name, response);
    })).catch(async (error) => {
      // Nothing half-made stays behind: the next visit starts this build's cache afresh.
      await caches.delete(CacheName);
      throw error;
    });
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith('slidepaint-') && name !== CacheName).map((name) => caches.delete(name)),
  )).then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  // The page's address may carry options (?scene=...) or name index.html: it is one file.
  const page = event.request.mode === 'navigate' && /\/(index\.html)?$/.test(new URL(event.request.url).pathname);
  event.respondWith(caches.open(CacheName).then((cache) =>
    (page ? cache.match('./') : cache.match(event.request)).then((cached) => cached || fetch(event.request))));
});
