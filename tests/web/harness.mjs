// What every browser test of the web player shares: the site served by web/serve.mjs on a free
// port, a headless Chromium emulating a phone with touch, pages that record their console, waits
// on the game's scene lines, the page's layout export, taps on objects by id, screenshots that must
// show something, a first start and the way from it to the menu, and levels 1 and 2 played by
// touch. A test file calls `setup` first, then `check` per case, then `finish`.
// Usage of a test file: node NAME_test.mjs SITE_DIR OUT_DIR   (prints "NAME: N passed, M failed")
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { decodePng, showsContent } from './png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export let base = '';   // the site's address, "http://127.0.0.1:PORT/"
export let out = '';    // where screenshots go
export let browserPath = '';
let server = null;
let profile = '';
let suite = '';

/// Parse SITE_DIR OUT_DIR, start the server and wait for its address. `file` is the test's
/// import.meta.url: its name tells the summary line and the browser profile's folder.
export async function setup(file) {
  suite = basename(fileURLToPath(file), '.mjs').replace(/_test$/, '');
  const [siteArg, outArg] = process.argv.slice(2);
  if (!siteArg || !outArg) {
    console.error(`usage: node ${basename(fileURLToPath(file))} SITE_DIR OUT_DIR`);
    process.exit(2);
  }
  out = resolve(outArg);
  mkdirSync(out, { recursive: true });
  browserPath = process.env.QT_CHROMIUM ||
    ['/usr/bin/chromium-headless-shell', '/usr/bin/chromium'].find((p) => existsSync(p));
  if (!browserPath) {
    console.error('no Chromium found (apt-get install chromium-headless-shell)');
    process.exit(2);
  }
  server = spawn(process.execPath, [join(here, '../../web/serve.mjs'), resolve(siteArg), '0'],
                 { stdio: ['ignore', 'pipe', 'inherit'] });
  base = await new Promise((res, rej) => {
    server.stdout.on('data', (d) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(d));
      if (m) res(m[0]);
    });
    server.on('exit', (c) => rej(new Error(`server exited (${c})`)));
  });
  profile = join(out, `profile-${suite}`);
  rmSync(profile, { recursive: true, force: true });
}

export const launch = () => puppeteer.launch({
  executablePath: browserPath,
  headless: 'shell',
  userDataDir: profile,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
         '--autoplay-policy=user-gesture-required', '--disable-gpu-sandbox'],
});

export const portrait = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const landscape = { ...portrait, width: 844, height: 390, isLandscape: true };
export const phoneAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
  'Chrome/156.0.0.0 Mobile Safari/537.36';

// A page that records its console: every line, and the scene lines in order.
export async function openPage(browser, viewport, { before } = {}) {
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

export async function waitFor(what, test, ms = 20000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await test()) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`timed out waiting for ${what}`);
}
export const waitScene = (page, name, ms) => {
  const from = page.qtLog.scenes.length;
  return waitFor(`scene ${name} (scenes so far: ${page.qtLog.scenes.join(', ')})`,
                 () => page.qtLog.scenes.slice(from).includes(name) ||
                       page.qtLog.scenes[page.qtLog.scenes.length - 1] === name, ms);
};
// Two animation frames: the game has stepped at least once since.
export const nextFrames = (page) => page.evaluate(() => new Promise((r) =>
  requestAnimationFrame(() => requestAnimationFrame(r))));
export const pause = (ms) => new Promise((r) => setTimeout(r, ms));
// Until the objects stay where they are on the screen for several game steps in a row: a walk, a
// turn or a slide has ended, however slowly the page runs.
export async function settle(page, ids, ms = 30000) {
  const where = async () => JSON.stringify(await Promise.all(ids.map((id) => locate(page, id).catch(() => null))));
  let last = await where();
  let still = 0;
  const end = Date.now() + ms;
  while (still < 8) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${ids.join(', ')} to come to rest`);
    await nextFrames(page);
    const now = await where();
    still = now === last ? still + 1 : 0;
    last = now;
  }
}

export async function locate(page, id) {
  const p = JSON.parse(await page.evaluate((i) => Module.ccall('qt_web_locate', 'string', ['string'], [i]), id));
  if (!p) throw new Error(`@${id} is not on screen`);
  return { x: p[0], y: p[1] };
}
// The page's layout in CSS pixels: the window, the level's box, every touch target's box.
export async function layoutOf(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall('qt_web_layout', 'string', [], [])));
}
// The level framed for the page's shape: upright, its box spans at least three quarters of the
// page's width, on its side three quarters of the height, and it lies inside the page.
export async function checkFraming(page) {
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
export async function checkTargets(page, what) {
  const { targets } = await layoutOf(page);
  if (!targets.length) throw new Error(`no touch targets on ${what}`);
  const small = targets.filter((t) => t.box[2] < 43.5 || t.box[3] < 43.5);
  const least = Math.min(...targets.map((t) => Math.min(t.box[2], t.box[3])));
  console.log(`  ${what}: ${targets.length} touch targets, the least ${least.toFixed(1)} CSS px`);
  if (small.length)
    throw new Error(`under 44 CSS px on ${what}: ${small.map((t) => `${t.id} ${t.box.map(Math.round)}`).join('; ')}`);
}
// One screen's targets: each offered, a fingertip (44 CSS px) each way, inside the safe area
// (insets: top, right, bottom, left), and none over another.
export async function checkScreen(page, what, shows, [top, right, bottom, left]) {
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

export async function tap(page, id) {
  const p = await locate(page, id);
  await page.touchscreen.tap(p.x, p.y);
  await nextFrames(page);
}
export async function settings(page) {
  return page.evaluate(() => {
    try { return JSON.parse(FS.readFile('/data/settings.json', { encoding: 'utf8' })); } catch { return {}; }
  });
}

// A drag round the turntable with touch: the runner's level script's own points on the
// reference screen (empty screen round the turntable), put where the page's framing shows them.
export const turnDrag = [[397, 527], [363, 482], [343, 430], [338, 375], [349, 320], [374, 271]];
export async function screenPoint(page, x, y) {
  const p = JSON.parse(await page.evaluate((a, b) =>
    Module.ccall('qt_web_screen_point', 'string', ['number', 'number'], [a, b]), x, y));
  const { width, height } = page.viewport();
  if (!p || p[0] < 0 || p[1] < 0 || p[0] > width || p[1] > height)
    throw new Error(`the screen point ${x},${y} is off the page (${p})`);
  return { x: p[0], y: p[1] };
}
export async function dragTurntable(page) {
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

// The page holds the game behind "Tap to start" until it is touched (so that its first sound is
// heard): tap it there, and wait for the boot scene.
export async function startGame(page) {
  const from = page.qtLog.scenes.length;
  const booted = () => page.qtLog.scenes.slice(from).includes('boot') || page.qtLog.scenes.at(-1) === 'boot';
  await waitFor('the game or its "Tap to start"', async () => booted() ||
    await page.evaluate(() => !!(window.qtPage && window.qtPage.waitingForTap)), 30000).catch(async (e) => {
    const screen = await page.$eval('#screen', (x) => x.textContent.replace(/\s+/g, ' ').trim()).catch(() => '?');
    throw new Error(`${e.message}; the screen says "${screen}"; console: ${page.qtLog.lines.slice(-8).join(' | ')}`);
  });
  if (!booted()) await page.touchscreen.tap(portraitCentre(page).x, portraitCentre(page).y);
  await waitScene(page, 'boot');
}

// The boot scene's logo cut short by a tap; it leads where a player's start leads: into level 1
// on a first start (nothing saved), to the menu once a save is kept. Resolves to that scene's name.
export async function skipLogo(page, ms = 20000) {
  await pause(300);
  await page.touchscreen.tap(portraitCentre(page).x, portraitCentre(page).y);
  const after = () => page.qtLog.scenes.slice(page.qtLog.scenes.lastIndexOf('boot') + 1)[0];
  await waitFor(`the scene after the logo (scenes so far: ${page.qtLog.scenes.join(', ')})`, () => !!after(), ms);
  return after();
}
/// From a level to the main menu as a player goes there: the pause button, then "Main menu".
export async function levelToMenu(page) {
  await waitUncovered(page);
  await tap(page, 'PauseButton');
  await tap(page, 'MenuButton');
  await waitScene(page, 'menu', 10000);
}
/// Past the logo to the menu, by way of level 1's pause menu on a first start.
export async function skipToMenu(page) {
  if ((await skipLogo(page)) !== 'menu') await levelToMenu(page);
  await pause(300);
}
export async function bootToMenu(page, query = '') {
  await page.goto(base + query, { waitUntil: 'load' });
  await startGame(page);
  await skipToMenu(page);
}
/// A first start (a fresh profile): past the logo straight into level 1, its save point stored
/// and its fade over.
export async function firstStart(page, query = '') {
  await page.goto(base + query, { waitUntil: 'load' });
  await startGame(page);
  const scene = await skipLogo(page);
  if (scene !== 'level_1') throw new Error(`a first start led to ${scene}, not level 1`);
  await waitFor('the save point where level 1 starts', async () => (await settings(page)).Save === 2, 5000);
  await waitUncovered(page);
}
/// Until no card or fade covers the scene (a fade runs on the game's clock, which a slow
/// renderer's frames stretch past any fixed wait).
export async function waitUncovered(page, ms = 30000) {
  await waitFor('the scene uncovered', async () => !(await layoutOf(page)).covered, ms);
}
export const portraitCentre = (page) => ({ x: page.viewport().width / 2, y: page.viewport().height / 2 });

export async function shot(page, name) {
  const buf = await page.screenshot({ type: 'png' });
  writeFileSync(join(out, `${name}.png`), buf);
  const verdict = showsContent(decodePng(buf));
  if (!verdict.ok)
    throw new Error(`${name}.png looks empty (${verdict.colours} colours, largest ${Math.round(verdict.largestShare * 100)}%)`);
}

/// New game, then levels 1 and 2 played by touch to the start of level 3.
export async function playLevel1(page, name) {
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
  // Level 1 by taps alone: the save point where she starts, the copper plate, the beacon.
  await waitFor('the save point where level 1 starts', async () => (await settings(page)).Save === 2, 5000);
  await tap(page, 'P');
  await settle(page, ['Player', 'B']);
  await tap(page, 'G');
  await waitScene(page, 'level_2', 30000);
  await waitFor('the save point where level 2 starts', async () => (await settings(page)).Save === 3, 5000);
  await waitUncovered(page);
  await shot(page, `${name}-level_2`);
  await playLevel2(page);
  await waitScene(page, 'level_3', 30000);
  await waitUncovered(page);
  await shot(page, `${name}-level_3`);
}

/// Level 2 by touch: up to the terrace, the turntable dragged round to meet it, her ride on its
/// arm to the far bank, the beacon.
export async function playLevel2(page) {
  await tap(page, 'U3');
  await settle(page, ['Player']);
  await dragTurntable(page);
  await settle(page, ['Arm']);
  await tap(page, 'Arm');
  await settle(page, ['Player']);
  await dragTurntable(page);
  await settle(page, ['Arm', 'Player']);
  await tap(page, 'G');
}

/// Level 4 by touch: the on-screen Up button raises the column, she boards the ferry, a drag of
/// the tiller slides it across, and the beacon. Ends when level 5 has loaded.
export async function playLevel4(page) {
  await tap(page, 'GrowButton');
  await nextFrames(page);
  await tap(page, 'Deck');
  await settle(page, ['Player']);
  const p = await locate(page, 'Tiller');
  await page.touchscreen.touchStart(p.x, p.y);
  await nextFrames(page);
  for (let i = 1; i <= 30; ++i) {
    await page.touchscreen.touchMove(p.x + 4 * i, p.y);
    await nextFrames(page);
  }
  await page.touchscreen.touchEnd();
  await settle(page, ['Deck', 'Player']);
  await tap(page, 'G');
  await waitScene(page, 'level_5', 30000);
}

export const results = [];
export async function check(name, fn) {
  try {
    await fn();
    results.push([name, null]);
    console.log(`ok   ${name}`);
  } catch (e) {
    results.push([name, e]);
    console.log(`FAIL ${name}\n  ${e && e.stack ? e.stack.split('\n').slice(0, 3).join('\n  ') : e}`);
  }
}

/// Close the server and print the summary line; exits with 1 when any check failed.
export function finish() {
  server.kill();
  const failed = results.filter(([, e]) => e).length;
  console.log(`${suite}: ${results.length - failed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}
