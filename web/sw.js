// Keeps the page's own files so that it starts without a network once it has been loaded:
// the network first (a new build is taken at once), the kept copy when there is none. It
// reaches nothing but the page's own folder.
'use strict';

const CACHE = 'ovvek-page';
const FILES = ['./', 'index.html', 'ovvek-page.js', 'ovvek.css', 'ovvek.js', 'ovvek.wasm', 'ovvek.data',
               'vekto.js', 'vekto.wasm', 'vekto.data'];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (e) => e.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (e) => {
  const request = e.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  e.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(CACHE).then((c) => c.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error())));
});
