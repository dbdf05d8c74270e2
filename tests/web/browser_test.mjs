// The web player in a real headless Chromium, emulating a phone with touch: boot, a tap to skip
// the logo, the menu, New game, level 1 played to its end with taps and drags (followed through
// the page's console lines), progress kept across a reload and a browser restart, both
// orientations, and the clear screens for missing WebGL2, missing content and missing storage.
// Usage: node browser_test.mjs SITE_DIR OUT_DIR   (prints "browser: N passed, M failed")
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { decodePng, showsContent } from './png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [siteArg, outArg] = process.argv.slice(2);
if (!siteArg || !outArg) {
  console.error('usage: node browser_test.mjs SITE_DIR OUT_DIR');
  process.exit(2);
}
const out = resolve(outArg);
mkdirSync(out, { recursive: true });
const browserPath = process.env.QT_CHROMIUM ||
  ['/usr/bin/chromium-headless-shell', '/usr/bin/chromium'].find((p) => existsSync(p));
if (!browserPath) {
  console.error('no Chromium found (apt-get install chromium-headless-shell)');
  process.exit(2);
}

// The site on a free port, through the same server scripts/web.sh uses.
const server = spawn(process.execPath, [join(here, '../../web/serve.mjs'), resolve(siteArg), '0'],
                     { stdio: ['ignore', 'pipe', 'inherit'] });
const base = await new Promise((res, rej) => {
  server.stdout.on('data', (d) => {
    const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(d));
    if (m) res(m[0]);
  });
  server.on('exit', (c) => rej(new Error(`server exited (${c})`)));
});

const profile = join(out, 'profile');
rmSync(profile, { recursive: true, force: true });
const launch = () => puppeteer.launch({
  executablePath: browserPath,
  headless: 'shell',
  userDataDir: profile,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
         '--autoplay-policy=user-gesture-required', '--disable-gpu-sandbox'],
});

const portrait = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const landscape = { ...portrait, width: 844, height: 390, isLandscape: true };
const phoneAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
  'Chrome/156.0.0.0 Mobile Safari/537.36';

// A page that records its console: every line, and the scene lines in order.
async function openPage(browser, viewport, { before } = {}) {
  const page = await browser.newPage();
  await page.setUserAgent(phoneAgent);
  await page.setViewport(viewport);
  const log = { lines: [], scenes: [], errors: [] };
  page.on('console', (m) => {
    const text = m.text();
    log.lines.push(text);
    if (m.type() === 'error') log.errors.push(text);
    try {
      const j = JSON.parse(text);
      if (j && typeof j.scene === 'string') log.scenes.push(j.scene);
    } catch { /* not a JSON line */ }
  });
  page.on('pageerror', (e) => log.errors.push(String(e)));
  if (before) await before(page);
  page.qtLog = log;
  return page;
}

async function waitFor(what, test, ms = 20000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await test()) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`timed out waiting for ${what}`);
}
const waitScene = (page, name, ms) => {
  const from = page.qtLog.scenes.length;
  return waitFor(`scene ${name} (scenes so far: ${page.qtLog.scenes.join(', ')})`,
                 () => page.qtLog.scenes.slice(from).includes(name) ||
                       page.qtLog.scenes[page.qtLog.scenes.length - 1] === name, ms);
};
// Two animation frames: the game has stepped at least once since.
const nextFrames = (page) => page.evaluate(() => new Promise((r) =>
  requestAnimationFrame(() => requestAnimationFrame(r))));
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

async function locate(page, id) {
  const p = JSON.parse(await page.evaluate((i) => Module.ccall('qt_web_locate', 'string', ['string'], [i]), id));
  if (!p) throw new Error(`@${id} is not on screen`);
  return { x: p[0], y: p[1] };
}
// The page's layout in CSS pixels: the window, the level's box, every touch target's box.
async function layoutOf(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall('qt_web_layout', 'string', [], [])));
}
// The level framed for the page's shape: upright, its box spans at least three quarters of the
// page's width, on its side three quarters of the height, and it lies inside the page.
async function checkFraming(page) {
  const { level } = await layoutOf(page);
  const { width, height } = page.viewport();
  if (!level) throw new Error('no level box');
  const [x, y, w, h] = level;
  const upright = height > width;
  const share = upright ? w / width : h / height;
  const box = level.map(Math.round).join(',');
  console.log(`  level box ${box} on ${width}x${height}: ${Math.round(share * 100)}% of the ${upright ? 'width' : 'height'}`);
  if (share < 0.75) throw new Error(`the level's box ${box} takes ${Math.round(share * 100)}% of the page's ${upright ? 'width' : 'height'}, under 75%`);
  if (x < -0.5 || y < -0.5 || x + w > width + 0.5 || y + h > height + 0.5)
    throw new Error(`the level's box ${box} is not inside the ${width}x${height} page`);
}
// Every touch target on the page is at least a fingertip (44 CSS pixels) each way.
async function checkTargets(page, what) {
  const { targets } = await layoutOf(page);
  if (!targets.length) throw new Error(`no touch targets on ${what}`);
  const small = targets.filter((t) => t.box[2] < 43.5 || t.box[3] < 43.5);
  const least = Math.min(...targets.map((t) => Math.min(t.box[2], t.box[3])));
  console.log(`  ${what}: ${targets.length} touch targets, the least ${least.toFixed(1)} CSS px`);
  if (small.length)
    throw new Error(`under 44 CSS px on ${what}: ${small.map((t) => `${t.id} ${t.box.map(Math.round)}`).join('; ')}`);
}
// The menu's screens as a player walks them: the main column, each panel it opens (left by its
// own Back or No), and a level's pause menu; with the ids each screen must offer a finger.
const mainColumn = ['NewButton', 'ContinueButton', 'ChaptersButton', 'SettingsButton',
  'AboutButton', 'ControlsButton', 'StudioButton', 'ExitButton'];
const menuPanels = [
  { open: 'ChaptersButton', back: 'ChapterBack', shows: ['Ch1', 'Ch2', 'Ch3'] },
  { open: 'SettingsButton', back: 'SettingsBack', shows: ['VolumeSlider', 'QualityDropdown'] },
  { open: 'AboutButton', back: 'AboutBack', shows: [] },
  { open: 'ControlsButton', back: 'ControlsBack', shows: ['TabTouch', 'TabKeys', 'TabParts'] },
  { open: 'StudioButton', back: 'StudioBack', shows: ['PhotoButton', 'SocialButton'] },
  { open: 'ExitButton', back: 'NoButton', shows: ['YesButton'] },
];
// One screen's targets: each offered, a fingertip (44 CSS px) each way, inside the safe area
// (insets: top, right, bottom, left), and none over another.
async function checkScreen(page, what, shows, [top, right, bottom, left]) {
  const { targets } = await layoutOf(page);
  const { width, height } = page.viewport();
  const faults = [];
  const ids = new Set(targets.map((t) => t.id));
  for (const id of shows) if (!ids.has(id)) faults.push(`${id} is not offered`);
  for (const { id, box: [x, y, w, h] } of targets) {
    if (w < 43.5 || h < 43.5) faults.push(`${id} is ${w.toFixed(1)}x${h.toFixed(1)}`);
    if (x < left - 0.5 || y < top - 0.5 || x + w > width - right + 0.5 || y + h > height - bottom + 0.5)
      faults.push(`${id} at ${[x, y, w, h].map(Math.round)} is outside the safe area`);
  }
  const across = (a, b, at, size) => Math.min(a[at] + a[size], b[at] + b[size]) - Math.max(a[at], b[at]);
  for (let i = 0; i < targets.length; ++i)
    for (let j = i + 1; j < targets.length; ++j) {
      const [a, b] = [targets[i].box, targets[j].box];
      if (across(a, b, 0, 2) > 0.5 && across(a, b, 1, 3) > 0.5) faults.push(`${targets[i].id} overlaps ${targets[j].id}`);
    }
  const least = Math.min(...targets.map((t) => Math.min(t.box[2], t.box[3])));
  console.log(`  ${what}: ${targets.length} targets, the least ${least.toFixed(1)} CSS px`);
  if (faults.length) throw new Error(`${what}: ${faults.join('; ')}`);
}
async function walkMenu(viewport, name, insets = [0, 0, 0, 0]) {
  const context = await browser.createBrowserContext();
  try {
    const page = await openPage(context, viewport);
    await bootToMenu(page, insets.some((v) => v) ? `?insets=${insets.join(',')}` : '');
    await checkScreen(page, `${name} menu`, mainColumn, insets);
    await shot(page, `${name}-menu`);
    for (const { open, back, shows } of menuPanels) {
      await tap(page, open);
      await nextFrames(page);
      await checkScreen(page, `${name} ${open}`, [...shows, back], insets);
      await shot(page, `${name}-${open}`);
      if (open === 'SettingsButton') {
        // The quality list, open: its rows are targets too, over what they cover.
        await tap(page, 'QualityDropdown');
        await checkScreen(page, `${name} the quality list`, [0, 1, 2].map((i) => `QualityDropdown#${i}`), insets);
        await shot(page, `${name}-quality-list`);
        const [x, y, w, h] = (await layoutOf(page)).targets.find((t) => t.id === 'QualityDropdown#2').box;
        await page.touchscreen.tap(x + w / 2, y + h / 2);
        await nextFrames(page);
      }
      await tap(page, back);
      await nextFrames(page);
      await checkScreen(page, `${name} menu after ${back}`, mainColumn, insets);
    }
    await tap(page, 'NewButton');
    await waitScene(page, 'level_1', 10000);
    await pause(300);
    await tap(page, 'PauseButton');
    await nextFrames(page);
    await checkScreen(page, `${name} pause menu`, ['ResumeButton', 'RestartButton', 'MenuButton'], insets);
    await shot(page, `${name}-pause`);
    await tap(page, 'ResumeButton');
    await nextFrames(page);
    await checkScreen(page, `${name} level 1 after Resume`, ['PauseButton'], insets);
  } finally {
    await context.close();
  }
}
async function tap(page, id) {
  const p = await locate(page, id);
  await page.touchscreen.tap(p.x, p.y);
  await nextFrames(page);
}
async function settings(page) {
  return page.evaluate(() => {
    try { return JSON.parse(FS.readFile('/data/settings.json', { encoding: 'utf8' })); } catch { return {}; }
  });
}

// A drag round the turntable with touch: the runner's level script's own points on the
// reference screen (empty screen round the turntable), put where the page's framing shows them.
const turnDrag = [[397, 527], [363, 482], [343, 430], [338, 375], [349, 320], [374, 271]];
async function screenPoint(page, x, y) {
  const p = JSON.parse(await page.evaluate((a, b) =>
    Module.ccall('qt_web_screen_point', 'string', ['number', 'number'], [a, b]), x, y));
  const { width, height } = page.viewport();
  if (!p || p[0] < 0 || p[1] < 0 || p[0] > width || p[1] > height)
    throw new Error(`the screen point ${x},${y} is off the page (${p})`);
  return { x: p[0], y: p[1] };
}
async function dragTurntable(page) {
  const pts = [];
  for (const [x, y] of turnDrag) pts.push(await screenPoint(page, x, y));
  await page.touchscreen.touchStart(pts[0].x, pts[0].y);
  await nextFrames(page);
  for (const p of pts.slice(1)) {
    await page.touchscreen.touchMove(p.x, p.y);
    await nextFrames(page);
  }
  await page.touchscreen.touchEnd();
}

async function bootToMenu(page, query = '') {
  await page.goto(base + query, { waitUntil: 'load' });
  await waitScene(page, 'boot');
  await pause(300);
  await page.touchscreen.tap(portraitCentre(page).x, portraitCentre(page).y);
  await waitScene(page, 'menu', 10000);
  await pause(300);
}
const portraitCentre = (page) => ({ x: page.viewport().width / 2, y: page.viewport().height / 2 });

async function shot(page, name) {
  const buf = await page.screenshot({ type: 'png' });
  writeFileSync(join(out, `${name}.png`), buf);
  const verdict = showsContent(decodePng(buf));
  if (!verdict.ok)
    throw new Error(`${name}.png looks empty (${verdict.colours} colours, largest ${Math.round(verdict.largestShare * 100)}%)`);
}

async function playLevel1(page, name) {
  await tap(page, 'NewButton');
  await waitScene(page, 'level_1', 10000);
  await pause(500);
  await shot(page, `${name}-level_1`);
  await checkFraming(page);
  await checkTargets(page, `level 1 (${name})`);
  const ms = await page.evaluate(() => Module.ccall('qt_web_frame_ms', 'number', [], []));
  const fps = await page.evaluate(() => new Promise((r) => {
    let n = 0;
    const t0 = performance.now();
    const step = () => (++n, performance.now() - t0 < 1000 ? requestAnimationFrame(step) : r(n));
    requestAnimationFrame(step);
  }));
  // The same line the desktop prints with `play --frame-times`, for setting the two side by side.
  const times = await page.evaluate(() => Module.ccall('qt_web_frame_times', 'string', [], []));
  console.log(`  ${name}: game-side ms per frame on level 1: ${ms.toFixed(2)}; ${fps} frames a second; ${times}`);
  await tap(page, 'U3');
  await waitFor('the walk to the terrace', async () => (await settings(page)).Save === 2, 8000);
  await pause(1500);
  await dragTurntable(page);
  await pause(1500);
  await tap(page, 'Arm');
  await pause(1200);
  await dragTurntable(page);
  await pause(1500);
  await tap(page, 'G');
  await waitScene(page, 'level_2', 15000);
  const s = await settings(page);
  if (s.levelReached !== 2) throw new Error(`levelReached is ${s.levelReached}, not 2`);
  await pause(500);
  await shot(page, `${name}-level_2`);
}

const results = [];
async function check(name, fn) {
  try {
    await fn();
    results.push([name, null]);
    console.log(`ok   ${name}`);
  } catch (e) {
    results.push([name, e]);
    console.log(`FAIL ${name}\n  ${e && e.stack ? e.stack.split('\n').slice(0, 3).join('\n  ') : e}`);
  }
}

let browser = await launch();
let kept = null; // the portrait page whose progress the later checks read back

await check('portrait: boot, tap to skip, menu, New game, level 1 played by touch to its end', async () => {
  const page = await openPage(browser, portrait);
  await bootToMenu(page);
  const first = await page.evaluate(() => Module.qtFirstFrameMs);
  console.log(`  first frame after navigation: ${Math.round(first)} ms`);
  await shot(page, 'portrait-menu');
  await checkTargets(page, 'the portrait menu');
  await playLevel1(page, 'portrait');
  if (page.qtLog.errors.length) throw new Error(`console errors: ${page.qtLog.errors.join(' | ')}`);
  kept = page;
});

await check('progress kept across a reload: Continue goes to the saved level', async () => {
  if (!kept) throw new Error('no played page');
  kept.qtLog.scenes.length = 0;
  await kept.reload({ waitUntil: 'load' });
  await waitScene(kept, 'boot');
  await pause(300);
  await kept.touchscreen.tap(portraitCentre(kept).x, portraitCentre(kept).y);
  await waitScene(kept, 'menu', 10000);
  const s = await settings(kept);
  if (s.levelReached !== 2 || s.Save !== 2) throw new Error(`settings after the reload: ${JSON.stringify(s)}`);
  await pause(300);
  // The save point reached was level 1's terrace (scene 2): Continue goes there, not New game's
  // start of the menu flow.
  await tap(kept, 'ContinueButton');
  await waitScene(kept, 'level_1', 10000);
});

await check('progress kept across a browser restart', async () => {
  await browser.close();
  browser = await launch();
  const page = await openPage(browser, portrait);
  await page.goto(base, { waitUntil: 'load' });
  await waitScene(page, 'boot');
  await waitFor('the stored settings', async () => (await settings(page)).levelReached === 2, 5000);
  await page.close();
});

await check('landscape: the same play from a fresh profile', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage(context, landscape);
  await bootToMenu(page);
  await shot(page, 'landscape-menu');
  await playLevel1(page, 'landscape');
  await context.close();
});

await check('turning the phone: portrait to landscape and back keeps the game drawn', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage(context, portrait);
  await bootToMenu(page);
  await page.setViewport(landscape);
  await pause(500);
  await shot(page, 'turned-landscape');
  await page.setViewport(portrait);
  await pause(500);
  await shot(page, 'turned-portrait');
  const p = await locate(page, 'NewButton');
  if (p.x < 0 || p.y < 0 || p.x > portrait.width || p.y > portrait.height)
    throw new Error(`New game at ${p.x},${p.y} is off the portrait screen`);
  await context.close();
});

await check('safe area: with insets set, the UI keeps inside them', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage(context, portrait);
  const [top, right, bottom, left] = [47, 12, 34, 20];
  await bootToMenu(page, `?insets=${top},${right},${bottom},${left}`);
  const check = async (what) => {
    const { targets } = await layoutOf(page);
    const out = targets.filter(({ box: [x, y, w, h] }) => x < left - 0.5 || y < top - 0.5 ||
      x + w > portrait.width - right + 0.5 || y + h > portrait.height - bottom + 0.5);
    if (out.length) throw new Error(`outside the safe area on ${what}: ${out.map((t) => `${t.id} ${t.box.map(Math.round)}`).join('; ')}`);
  };
  await check('the menu');
  await shot(page, 'insets-menu');
  await tap(page, 'NewButton');
  await waitScene(page, 'level_1', 10000);
  await pause(300);
  await check('level 1');
  await shot(page, 'insets-level_1');
  await context.close();
});

for (const [viewport, name, insets] of [
  [portrait, 'walk-portrait'], [landscape, 'walk-landscape'],
  [portrait, 'walk-portrait-insets', [47, 12, 34, 20]], [landscape, 'walk-landscape-insets', [0, 47, 21, 47]],
]) {
  await check(`${name}: every screen of the menu and the pause menu, targets a fingertip, inside the safe area, apart`,
              () => walkMenu(viewport, name, insets));
}

await check('no storage: the game plays and says once that progress is not kept', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage(context, portrait, {
    before: (p) => p.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { get() { return undefined; } });
    }),
  });
  await bootToMenu(page);
  const notes = page.qtLog.lines.filter((l) => l.includes('progress will not be kept'));
  if (notes.length !== 1) throw new Error(`${notes.length} notes about storage, not 1`);
  const shown = await page.$eval('#note', (n) => n.textContent);
  if (!/not be kept/.test(shown)) throw new Error(`the page's note says "${shown}"`);
  await context.close();
});

// What an old or locked-down browser lacks, taken away before the page runs: each gets its own
// screen and console line instead of a blank canvas.
const missing = [
  {
    what: 'WebGL2', said: /WebGL2/,
    remove: () => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
      };
    },
  },
  {
    what: 'WebAssembly exceptions', said: /exceptions/,
    remove: () => {
      const real = WebAssembly.validate;
      // Only the page's probe is a module this small.
      WebAssembly.validate = (bytes) => (bytes.byteLength < 64 ? false : real(bytes));
    },
  },
];
for (const { what, said, remove } of missing) {
  await check(`no ${what}: a clear screen instead of a blank canvas`, async () => {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, portrait, { before: (p) => p.evaluateOnNewDocument(remove) });
    await page.goto(base, { waitUntil: 'load' });
    await waitFor(`the ${what} message`, () => page.$eval('#screen', (s, re) => new RegExp(re).test(s.textContent), said.source), 5000);
    if (!page.qtLog.errors.some((l) => said.test(l))) throw new Error('the console does not say it');
    await context.close();
  });
}

await check('content that fails to load: an error screen, and the console has it', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage(context, portrait, {
    before: async (p) => {
      await p.setRequestInterception(true);
      p.on('request', (r) => (r.url().endsWith('.data') ? r.respond({ status: 404, body: 'gone' }) : r.continue()));
    },
  });
  await page.goto(base, { waitUntil: 'load' });
  await waitFor('the error screen', () => page.$eval('#screen', (s) =>
    !s.classList.contains('hidden') && /stopped/.test(s.textContent)), 10000);
  if (page.qtLog.errors.length === 0) throw new Error('nothing in the console');
  await context.close();
});

await browser.close();
server.kill();
const failed = results.filter(([, e]) => e).length;
console.log(`browser: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
