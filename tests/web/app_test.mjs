// The web game as an installable app, in headless Chromium: the manifest the browser parses and
// the icons it names; the bytes and the time to the first frame on a slow link (CDP network
// throttling) and for the whole game; "Tap to start" before the first sound; a level opened
// before its content arrived (a first start's level 1) waits behind a progress bar; offline play after one visit (the
// network really cut: the test's proxy to the server stops answering); a rebuilt site taken from
// the second start after it, never half of one build and half of another, and a worker that
// finds the page of another build keeps nothing.
// Usage: node app_test.mjs SITE_DIR OUT_DIR   (prints "app: N passed, M failed")
import { spawn, spawnSync } from 'node:child_process';
import { cpSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer, request } from 'node:http';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  base, check, finish, launch, nextFrames, openPage, out, pause, playLevel1, portrait,
  portraitCentre, setup, shot, skipToMenu, startGame, waitFor, waitScene,
} from './harness.mjs';

await setup(import.meta.url);
const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const siteA = resolve(process.argv[2]);
const level1 = () => JSON.parse(readFileSync(join(root, 'content/scenes/level_1.scene.json'), 'utf8'));
const buildOf = (site) => JSON.parse(/const build = (\{.*?\});/.exec(readFileSync(join(site, 'index.html'), 'utf8'))[1]);

// The goals this test measures the page against (the bytes asserted, the times said).
const goals = { firstBytes: 900 * 1024, allBytes: 1.5 * 1024 * 1024, firstFrameMs: 5000, offlineMs: 1000 };
const slowLink = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };

// A proxy in front of the site's server: it counts the bytes it sends (the service worker's
// fetches too, which the page's own network log does not see), switches between two servers
// (the build and a rebuild), and can cut the network (every connection refused and dropped).
let upstream = base;
let restFrom = null; // when set, the server of every request but the page's (a site replaced meanwhile)
let online = true;
let sent = 0;
const log = new Map(); // bytes sent by address, since the count was last reset
const sockets = new Set();
const proxy = createServer((req, res) => {
  if (!online) { req.socket.destroy(); return; }
  const from = restFrom && !/^\/(index\.html)?(\?|$)/.test(req.url) ? restFrom : upstream;
  const up = request(new URL(req.url, from), { method: req.method, headers: req.headers }, (r) => {
    res.writeHead(r.statusCode, r.headers);
    r.on('data', (d) => { sent += d.length; log.set(req.url, (log.get(req.url) || 0) + d.length); });
    r.pipe(res);
  });
  up.on('error', () => res.destroy());
  req.pipe(up);
});
proxy.on('connection', (s) => {
  if (!online) { s.destroy(); return; }
  sockets.add(s);
  s.on('close', () => sockets.delete(s));
});
const front = await new Promise((r) => proxy.listen(0, '127.0.0.1', () => r(`http://127.0.0.1:${proxy.address().port}/`)));
const cutNetwork = () => { online = false; for (const s of sockets) s.destroy(); };

const bytes = (n) => `${Math.round(n / 1024)} KB`;
// Puppeteer's evaluate counts as a user's gesture, which a page waiting for its first touch must
// not get: the wait for "Tap to start" asks through CDP, with no gesture.
const quietly = async (page, expression) => {
  page.qtQuiet = page.qtQuiet || await page.createCDPSession();
  const r = await page.qtQuiet.send('Runtime.evaluate', { expression, returnByValue: true, userGesture: false });
  return r.result.value;
};
const gameReady = (page) => waitFor('"Tap to start"', () => quietly(page, '!!(window.qtPage && window.qtPage.waitingForTap)'), 60000)
  .catch(async (e) => {
    const screen = await page.$eval('#screen', (x) => x.textContent.replace(/\s+/g, ' ').trim()).catch(() => '?');
    throw new Error(`${e.message}; the screen says "${screen}"; console: ${page.qtLog.lines.slice(-8).join(' | ')}`);
  });
const firstFrame = (page) => waitFor('the first frame', () => page.evaluate(() => !!Module.qtFirstFrameMs), 20000)
  .then(() => page.evaluate(() => Module.qtFirstFrameMs));
const workerReady = (page) => waitFor('the service worker with every file kept', () => page.evaluate(async () => {
  const reg = await navigator.serviceWorker.getRegistration();
  if (!reg || !reg.active || reg.installing) return false;
  const sizes = await Promise.all((await caches.keys()).map(async (n) => (await (await caches.open(n)).keys()).length));
  return sizes.some((n) => n > 5) && !!navigator.serviceWorker.controller;
}), 30000);

await check('the manifest parses with no error, and the icons it names are served', async () => {
  const browser = await launch();
  try {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, portrait);
    await page.goto(front, { waitUntil: 'load' });
    const cdp = await page.createCDPSession();
    const m = await cdp.send('Page.getAppManifest');
    if (!/manifest\.webmanifest$/.test(m.url)) throw new Error(`manifest url ${m.url}`);
    if (m.errors.length) throw new Error(`manifest errors: ${JSON.stringify(m.errors)}`);
    const data = JSON.parse(m.data);
    for (const k of ['name', 'short_name', 'start_url', 'theme_color', 'background_color'])
      if (!data[k]) throw new Error(`the manifest has no ${k}`);
    if (data.display !== 'standalone' || data.orientation !== 'any') throw new Error(`display ${data.display}, orientation ${data.orientation}`);
    const purposes = data.icons.map((i) => `${i.sizes} ${i.purpose}`);
    for (const want of ['192x192 any', '512x512 any', '512x512 maskable'])
      if (!purposes.includes(want)) throw new Error(`no ${want} icon: ${purposes.join(', ')}`);
    const links = await page.$$eval('link[rel~="icon"], link[rel="apple-touch-icon"]', (l) => l.map((e) => e.href));
    for (const url of [...data.icons.map((i) => new URL(i.src, m.url).href), ...links, front + 'favicon.ico']) {
      const r = await page.evaluate(async (u) => {
        const x = await fetch(u);
        return [x.status, x.headers.get('content-type'), (await x.arrayBuffer()).byteLength];
      }, url);
      if (r[0] !== 200 || !/^image\//.test(r[1]) || r[2] < 100) throw new Error(`${url}: ${r.join(' ')}`);
    }
    console.log(`  manifest ${m.url}: ${data.icons.length} icons, ${links.length} icon links, all served`);
    await context.close();
  } finally {
    await browser.close();
  }
});

await check('first visit on a slow link: bytes and time to the first frame, bytes of the whole game', async () => {
  const browser = await launch();
  try {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, portrait);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', slowLink);
    sent = 0;
    log.clear();
    await page.goto(front, { waitUntil: 'domcontentloaded' });
    await gameReady(page);
    // The levels' package starts as the first screen is ready, and the proxy's side of the
    // throttled link runs ahead of the browser's: it is not counted for the first screen.
    const readyBytes = [...log].filter(([u]) => !u.startsWith('/levels.')).reduce((n, [, b]) => n + b, 0);
    const readyFiles = [...log].map(([u, n]) => `${u.slice(1) || '/'} ${bytes(n)}`).join(', ');
    const readyMs = await page.evaluate(() => window.qtPage.readyMs);
    await page.touchscreen.tap(portraitCentre(page).x, portraitCentre(page).y);
    const frameMs = await firstFrame(page);
    await waitScene(page, 'boot');
    // The levels arrive behind the first screen; then the worker keeps the whole game.
    await waitFor('the levels', () => page.evaluate(() => window.qtPage.levelProgress().done), 60000);
    await workerReady(page);
    await pause(500);
    console.log(`  at 1.6 Mbit/s, 150 ms: "Tap to start" at ${Math.round(readyMs)} ms after ${bytes(readyBytes)}; ` +
                `the first frame at ${Math.round(frameMs)} ms; the whole game ${bytes(sent)}\n  before "Tap to start": ${readyFiles}`);
    if (readyBytes > goals.firstBytes) throw new Error(`${bytes(readyBytes)} before the first frame, over ${bytes(goals.firstBytes)}`);
    if (sent > goals.allBytes) throw new Error(`${bytes(sent)} for the whole game, over ${bytes(goals.allBytes)}`);
    // Times are measured and said against their goals, not asserted (a loaded machine's
    // swiftshader is no phone); the bytes are exact, and asserted.
    console.log(`  goal: ${Math.round(readyMs)} ms to a game ready to draw behind "Tap to start" (the tap is the player's), against ${goals.firstFrameMs} ms`);
    await context.close();
  } finally {
    await browser.close();
  }
});

await check('"Tap to start" holds the game, so the logo\'s sound plays to a running audio output', async () => {
  const browser = await launch();
  try {
    const page = await openPage(browser, portrait);
    await page.goto(front, { waitUntil: 'load' });
    await gameReady(page);
    await pause(1500);
    if (page.qtLog.scenes.length) throw new Error(`scenes before the tap: ${page.qtLog.scenes}`);
    const shown = await page.$eval('#screen', (s) => s.textContent.replace(/\s+/g, ' ').trim());
    if (!/quarterturn/.test(shown) || !/Tap to start/.test(shown)) throw new Error(`the screen says "${shown}"`);
    // The loading screen is mostly background: saved to be looked at, not judged by its colours.
    writeFileSync(join(out, 'app-tap-to-start.png'), await page.screenshot({ type: 'png' }));
    await startGame(page);
    await pause(1600); // past the logo's sound at 1.3 s
    const state = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    if (state !== 'running') throw new Error(`the audio output is ${state} when the logo sounds`);
  } finally {
    await browser.close();
  }
});

await check('a level opened before its content arrived waits behind a progress bar', async () => {
  const browser = await launch();
  try {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, portrait, {
      before: async (p) => {
        // The levels' package held back until the test lets it go.
        await p.setRequestInterception(true);
        p.on('request', (r) => {
          if (/levels\.[0-9a-f]+\.data$/.test(r.url())) p.qtHeld = r;
          else r.continue();
        });
      },
    });
    // A first start: the tap on the logo leads straight into level 1, which is on its way.
    await page.goto(front, { waitUntil: 'load' });
    await startGame(page);
    await pause(300);
    await page.touchscreen.tap(portraitCentre(page).x, portraitCentre(page).y);
    await waitFor('the progress shown while the level is on its way', () =>
      page.$eval('#levelwait', (e) => !e.classList.contains('hidden') && !!e.textContent.trim()), 10000);
    if (page.qtLog.scenes.includes('level_1')) throw new Error('level 1 opened without its content');
    await shot(page, 'app-level-wait');
    await waitFor('the held request', () => !!page.qtHeld, 5000);
    page.qtHeld.continue();
    await waitScene(page, 'level_1', 20000);
    if (!(await page.$eval('#levelwait', (e) => e.classList.contains('hidden')))) throw new Error('the progress bar stays');
    if (page.qtLog.errors.length) throw new Error(`console errors: ${page.qtLog.errors.join(' | ')}`);
    await context.close();
  } finally {
    await browser.close();
  }
});

await check('offline: one visit, the network cut, a reload, and level 1 finished by touch', async () => {
  const browser = await launch();
  try {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, portrait);
    online = true;
    await page.goto(front, { waitUntil: 'load' });
    await startGame(page);
    await waitFor('the levels', () => page.evaluate(() => window.qtPage.levelProgress().done), 30000);
    await workerReady(page);
    cutNetwork();
    page.qtLog.scenes.length = 0;
    await page.reload({ waitUntil: 'load' });
    await gameReady(page);
    const readyMs = await page.evaluate(() => window.qtPage.readyMs);
    await page.touchscreen.tap(portraitCentre(page).x, portraitCentre(page).y);
    const frameMs = await firstFrame(page);
    console.log(`  offline repeat visit: "Tap to start" at ${Math.round(readyMs)} ms, the first frame at ${Math.round(frameMs)} ms`);
    await waitScene(page, 'boot');
    // The first visit may have run its logo to the end into level 1 (and saved there) or not.
    await skipToMenu(page);
    await playLevel1(page, 'offline');
    console.log(`  goal: offline, ${Math.round(readyMs)} ms to a game ready behind "Tap to start", against ${goals.offlineMs} ms`);
    await context.close();
  } finally {
    online = true;
    await browser.close();
  }
});

// The rebuild: the same page with level 1 changed (the levels' package packed again from the
// same files, one scene edited), made into a site as scripts/web.sh does.
function rebuild(dir) {
  const web = dirname(siteA);
  const page = join(dir, 'page');
  rmSync(dir, { recursive: true, force: true });
  cpSync(join(web, 'wasm', 'page'), page, { recursive: true });
  const loader = readFileSync(join(page, 'levels.js'), 'utf8');
  const names = [...loader.matchAll(/"filename":\s*"(\/content\/[^"]+)"/g)].map((m) => m[1]);
  if (!names.includes('/content/scenes/level_1.scene.json')) throw new Error(`levels.js lists ${names}`);
  const changed = join(dir, 'level_1.scene.json');
  const scene = level1();
  scene.materials.Stone.color = [0.5, 0.9, 0.5, 1];
  writeFileSync(changed, JSON.stringify(scene));
  const args = [join(page, 'levels.data'), '--preload',
    ...names.map((n) => `${n === '/content/scenes/level_1.scene.json' ? changed : join(root, n.slice(1))}@${n}`),
    `--js-output=${join(page, 'levels.js')}`];
  const packed = spawnSync('/usr/share/emscripten/tools/file_packager', args, { encoding: 'utf8' });
  if (packed.status !== 0) throw new Error(`file_packager: ${packed.stderr}`);
  const made = spawnSync(process.execPath, [join(root, 'web/site.mjs'), page, join(web, 'icons'), join(dir, 'site')], { encoding: 'utf8' });
  if (made.status !== 0) throw new Error(`site.mjs: ${made.stderr}`);
  return join(dir, 'site');
}

// The page's server on another site, and its address.
async function serveSite(site) {
  const server = spawn(process.execPath, [join(root, 'web/serve.mjs'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const at = await new Promise((res) => server.stdout.on('data', (d) => {
    const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(d));
    if (m) res(m[0]);
  }));
  return [server, at];
}

let rebuilt = null;
await check('update: a rebuilt site is taken from the second start after it, never half', async () => {
  const siteB = rebuilt = rebuild(join(out, 'rebuild'));
  const a = buildOf(siteA), b = buildOf(siteB);
  if (a.build === b.build) throw new Error('the rebuild has the same build hash');
  const changed = Object.keys(a.files).filter((k) => a.files[k] !== b.files[k]);
  console.log(`  rebuild ${b.build}: changed ${changed.join(', ')}`);
  const [serverB, baseB] = await serveSite(siteB);
  // One start: which build the page is, which files it loaded, and what level 1 holds.
  const start = async (name) => {
    const browser = await launch();
    try {
      const page = await openPage(browser, portrait);
      await page.goto(front, { waitUntil: 'load' });
      await startGame(page);
      await waitFor('the levels', () => page.evaluate(() => window.qtPage.levelProgress().done), 30000);
      await workerReady(page);
      // A new sw.js is looked for on each start: give it the time to install and wait.
      if (name.startsWith('first start'))
        await waitFor('the new build waiting', () => page.evaluate(async () =>
          !!(await navigator.serviceWorker.getRegistration()).waiting), 20000).catch(() => {});
      const seen = await page.evaluate(async () => {
        const reg = await navigator.serviceWorker.getRegistration();
        const scene = JSON.parse(FS.readFile('/content/scenes/level_1.scene.json', { encoding: 'utf8' }));
        return {
          build: (/const build = (\{.*?\});/.exec(document.documentElement.innerHTML) || [])[1],
          files: performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname.slice(1)),
          stone: scene.materials.Stone.color.join(','),
          waiting: !!(reg && reg.waiting),
          caches: await caches.keys(),
        };
      });
      seen.build = JSON.parse(seen.build).build;
      console.log(`  ${name}: build ${seen.build}, level 1's stone ${seen.stone}, a new worker waiting: ${seen.waiting}, caches ${seen.caches.join(' ')}`);
      return seen;
    } finally {
      await browser.close();
    }
  };
  // Whole: every hashed file the page loaded is one of its own build's.
  const whole = (seen, own, other) => {
    const mine = new Set(Object.values(own.files));
    const theirs = new Set(Object.values(other.files).filter((f) => !mine.has(f)));
    const foreign = seen.files.filter((f) => theirs.has(f));
    if (foreign.length) throw new Error(`build ${own.build} loaded files of the other build: ${foreign.join(', ')}`);
  };
  try {
    upstream = base;
    const first = await start('on the old site');
    if (first.build !== a.build) throw new Error(`started build ${first.build}, not ${a.build}`);
    upstream = baseB;
    const second = await start('first start after the rebuild');
    if (second.build !== a.build) throw new Error(`the first start after the rebuild ran build ${second.build}, not the old ${a.build}`);
    whole(second, a, b);
    if (second.stone !== level1().materials.Stone.color.join(',')) throw new Error(`level 1 is the new one (${second.stone}) under the old page`);
    if (!second.waiting) throw new Error('the new build did not install in the background');
    const third = await start('second start after the rebuild');
    if (third.build !== b.build) throw new Error(`the second start ran build ${third.build}, not the new ${b.build}`);
    whole(third, b, a);
    if (third.stone !== '0.5,0.9,0.5,1') throw new Error(`level 1 is the old one (${third.stone}) under the new page`);
    if (third.caches.length !== 1) throw new Error(`caches left: ${third.caches.join(' ')}`);
  } finally {
    upstream = base;
    serverB.kill();
  }
});

await check('a worker whose page is of another build (the site replaced meanwhile) keeps nothing', async () => {
  const [serverB, baseB] = await serveSite(rebuilt || rebuild(join(out, 'rebuild')));
  const browser = await launch();
  try {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, portrait);
    // The old build's page; its worker, and every other file, from the rebuild.
    restFrom = baseB;
    await page.goto(front, { waitUntil: 'load' });
    await startGame(page);
    const outcome = () => page.evaluate(async () => {
      const reg = await navigator.serviceWorker.register('sw.js');
      const w = reg.installing || reg.waiting || reg.active;
      const settled = () => ['activated', 'redundant'].includes(w.state);
      if (!settled()) await new Promise((r) => w.addEventListener('statechange', () => settled() && r()));
      return w.state;
    });
    const mixed = await outcome();
    if (mixed !== 'redundant') throw new Error(`the rebuild's worker over the old page is ${mixed}`);
    restFrom = null;
    const own = await outcome();
    if (own !== 'activated') throw new Error(`the page's own worker is ${own}`);
    await workerReady(page);
    await context.close();
  } finally {
    restFrom = null;
    await browser.close();
    serverB.kill();
  }
});

proxy.close();
finish();
