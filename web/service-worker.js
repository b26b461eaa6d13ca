// Keeps the game playable offline: the page, the game and its content are cached on install; requests
// are answered from the cache first. The cache name changes with every build (scripts/build-web).
'use strict';
const CACHE = 'harvelwind-@BUILD_VERSION@';
const FILES = ['./', './index.html', './harvelwind.js', './harvelwind.wasm', './harvelwind.data',
               './manifest.webmanifest', './icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('harvelwind-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.match(event.request, { ignoreSearch: true })
    .then((hit) => hit || fetch(event.request)));
});
