// The game's service worker: keeps one whole build of the site in a cache named by the build's
// hash, and answers from it, so the game starts offline. A new build (a new sw.js from the
// server) is fetched whole in the background and waits; it takes over only once no page of the
// old one is open, that is from the next start. The page and its files always come from one
// build: the page names each file by its content's hash, and every name lives in its build's
// cache. web/site.mjs fills in the build and the list.
/* eslint-env serviceworker */
const BUILD = '__BUILD__';
const FILES = [/*__FILES__*/];
const CACHE = 'quarterturn-' + BUILD;

self.addEventListener('install', (event) => {
  // Fetched past the browser's HTTP cache for the page itself; a hashed name's bytes never
  // change, so the HTTP cache may serve those.
  // The page must be this build's: a site replaced again since this worker was fetched would
  // give a page naming files this cache lacks. Then the install fails, and the browser tries
  // the new worker at the next start.
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(FILES.map((f) =>
    fetch(new Request(f, { cache: f === './' ? 'no-cache' : 'default' })).then((r) => {
      if (!r.ok) throw new Error(`${f}: ${r.status}`);
      if (f !== './') return cache.put(f, r);
      return r.clone().text().then((page) => {
        if (!page.includes('"build":' + JSON.stringify(BUILD))) throw new Error('the page is of another build');
        return cache.put(f, r);
      });
    })))));
});

self.addEventListener('activate', (event) => {
  // Older builds' caches go once this one is in charge; so does a half-filled one.
  event.waitUntil(caches.keys().then((keys) => Promise.all(keys
    .filter((k) => k.startsWith('quarterturn-') && k !== CACHE)
    .map((k) => caches.delete(k)))).then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET') return;
  const url = new URL(req.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  let path = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (path === null) return;
  if (req.mode === 'navigate' || path === '' || path === 'index.html') path = './';
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(path, { ignoreSearch: true }))
    .then((hit) => hit || fetch(req)));
});
