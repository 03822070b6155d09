// The offline cache: every file the page fetched from its own folder is kept, and answered from the
// cache when the network does not answer, so the game starts without a network once it has loaded.
// With a network the files are fetched afresh, so a new build reaches players at their next visit.
const cacheName = "bombtag";
const startFiles = ["./", "index.html", "loader.js", "bombtag.js", "bombtag.wasm", "bombtag.data",
                    "manifest.webmanifest", "icon.svg", "icon-180.png", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(startFiles)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin)
    return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(cacheName).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, { ignoreSearch: true }).then((hit) => hit || Response.error())));
});
