// Keeps the game working without a network after the first visit: the page and its few files
// are kept at install and always answered from the cache first. The build names the cache after
// the page, so a new page comes with a new worker.
const cacheName = "sujikko-1";
const files = ["./", "index.html", "manifest.webmanifest", "icon-128.png", "icon-256.png"];

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: "reload" })))).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(
        caches.keys()
            .then((names) => Promise.all(names.filter((n) => n !== cacheName).map((n) => caches.delete(n))))
            .then(() => self.clients.claim()),
    );
});

self.addEventListener("fetch", (event) => {
    if (event.request.method !== "GET") {
        return;
    }
    event.respondWith(
        caches.match(event.request, { ignoreSearch: true }).then((hit) => hit ?? fetch(event.request)),
    );
});
