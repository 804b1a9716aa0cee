"use strict";
// The page's service worker: it keeps one build whole, so that the page plays with the network
// gone. A page asks for its files with its build's version (?v=), and gets them from that
// build's copy, so a page never mixes files of two builds; the page itself and build.js come
// from the network when it answers in time, so a new build is taken at the next load, and
// its copy is made as this worker's successor installs.
const build = /*BUILD*/null;
const prefix = "zorubaton-";
const mine = prefix + build.version;
// Past this, a page whose network stalls comes from the copy.
const networkMs = 4000;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const copy = await caches.open(mine);
    // build.js is stamped after the sizes are taken, so it is not among them.
    const names = [...Object.keys(build.sizes), "build.js"];
    await copy.addAll(names.map((name) => new Request(name, { cache: "reload" })));
    await self.skipWaiting();
  })());
});

// The copy before this one stays for a page of that build still running; older ones go.
self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    const others = (await caches.keys()).filter((name) => name.startsWith(prefix) && name !== mine);
    for (const name of others.slice(0, -1)) await caches.delete(name);
    await self.clients.claim();
  })());
});

async function fromNetworkOrCopy(request) {
  const url = new URL(request.url);
  const name = url.pathname.endsWith("/") ? "index.html" : url.pathname.slice(1);
  let timer;
  const late = new Promise((_, fail) => { timer = setTimeout(() => fail(new Error("late")), networkMs); });
  try {
    // Asked of the server each time, as a heuristic freshness would hide a new build.
    const answer = await Promise.race([fetch(request, { cache: "no-cache" }), late]);
    if (answer.ok) return answer;
    throw new Error(`HTTP ${answer.status}`);
  } catch (error) {
    const kept = await caches.match(name, { cacheName: mine, ignoreSearch: true });
    if (kept) return kept;
    throw error;
  } finally {
    clearTimeout(timer);
  }
}

async function fromVersion(request, version) {
  const name = prefix + version;
  if (await caches.has(name)) {
    const kept = await caches.match(request, { cacheName: name, ignoreSearch: true });
    if (kept) return kept;
  }
  return fetch(request);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  const version = url.searchParams.get("v");
  event.respondWith(version ? fromVersion(request, version) : fromNetworkOrCopy(request));
});
