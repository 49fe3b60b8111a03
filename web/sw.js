// Keeps the game playable offline once loaded: the four files of a build come from this cache
// first. scripts/web writes the build's own name in place of BUILD, so a new build replaces
// the old files instead of mixing with them.
const CACHE = 'lawnguard-BUILD';
const FILES = ['./', 'index.html', 'index.js', 'index.wasm', 'index.data'];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  e.respondWith(caches.open(CACHE).then((c) => c.match(e.request, { ignoreSearch: true })
    .then((hit) => hit || fetch(e.request))));
});
