// Keeps the page's own files, so that it loads again with no server: each request goes
// to the server first and falls back on the copy kept when the server cannot be reached.
'use strict';
const cacheName = 'fistlab-page';
const files = ['./', 'index.html', 'page.css', 'page.js', 'fistlab.js', 'fistlab.wasm', 'fistlab.data'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET' || new URL(event.request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(event.request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(cacheName).then((cache) => cache.put(event.request, copy));
        }
        return response;
      })
      .catch(() => caches.match(event.request, { ignoreSearch: true })),
  );
});
