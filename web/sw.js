// The offline copy of the game: every file of this build is cached when the worker installs,
// and served from the cache first, so a second visit plays with no network. The version stamp
// is the build's content hash (written in by scripts/web): a new build installs a new cache
// and the old one is deleted once the new worker takes over.
'use strict';

const Version = '@VERSION@';
const CacheName = 'slidepaint-' + Version;
const Files = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CacheName).then((cache) => cache.addAll(Files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith('slidepaint-') && name !== CacheName).map((name) => caches.delete(name)),
  )).then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CacheName).then((cache) =>
    // The page's address may carry options (?scene=...): the page itself is the same file.
    cache.match(event.request, { ignoreSearch: event.request.mode === 'navigate' }).then((cached) =>
      cached || fetch(event.request))));
});
