// The offline copy of the game: the page, its program and its data, kept after the first visit.
// The build writes its own version into the cache's name (the files' hash), so a new build's
// worker fills a new cache and drops the old one.
"use strict";
var CACHE = "vesper-@VESPER_WEB_VERSION@";
var FILES = ["./", "index.html", "page.js", "vesper.js", "vesper.wasm", "vesper.data",
             "vesper.webmanifest", "icon-192.png", "icon-512.png"];

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: "reload" }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) {
      return n.indexOf("vesper-") === 0 && n !== CACHE;
    }).map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

// The game's own files come from the cache (the page with any query: ?scene=...); anything else
// (an input script beside the page) from the network, or from the cache when the network is gone.
var OWN = FILES.map(function (f) { return new URL(f, self.location).href; });
self.addEventListener("fetch", function (event) {
  var request = event.request;
  var url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  var page = request.mode === "navigate";
  var own = page || OWN.indexOf(url.origin + url.pathname) >= 0;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    if (own) {
      return cache.match(page ? "index.html" : request, { ignoreSearch: true }).then(function (hit) {
        return hit || fetch(request);
      });
    }
    return fetch(request).then(function (response) {
      if (response.ok) cache.put(request, response.clone());
      return response;
    }, function (gone) {
      return cache.match(request).then(function (hit) { if (hit) return hit; throw gone; });
    });
  }));
});
