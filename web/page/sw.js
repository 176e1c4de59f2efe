// Keeps every file of this build for offline play; a new build (another version) replaces
// the cache of the one before.
const VERSION = "@VERSION@";
const CACHE = "cellwright-" + VERSION;
const FILES = [@FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((k) => k.startsWith("cellwright-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin) {
    return;
  }
  // The page itself whatever its query (?script=...), every other file by its path.
  const key = url.pathname.endsWith("/") || url.pathname.endsWith("/index.html")
    ? new URL("index.html", self.registration.scope).href : url.origin + url.pathname;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(key).then((hit) =>
    hit || fetch(event.request))));
});
