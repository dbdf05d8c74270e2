// The web player's drawing in a real headless Chromium: a page at rest draws nothing while its
// logic runs on; a WebGL context lost and restored mid-level comes back showing the level; and
// each quality level's frame cost on the three levels (printed, for docs/PERFORMANCE.md), with
// the lowest level's canvas capped at 1.5 device pixels a CSS pixel and the others at 2.
// Usage: node look_test.mjs SITE_DIR OUT_DIR   (prints "look: N passed, M failed")
import {
  bootToMenu, check, finish, firstStart, launch, openPage, pause, portrait, setup, shot, tap, waitFor,
  waitScene,
} from './harness.mjs';

await setup(import.meta.url);

const counts = (page) => page.evaluate(() =>
  JSON.parse(Module.ccall('qt_web_frame_counts', 'string', [], [])));
const frameTimes = (page) => page.evaluate(() =>
  JSON.parse(Module.ccall('qt_web_frame_times', 'string', [], [])).frameTimes);
const measure = (page, scene, quality, always) => page.evaluate(
  (s, q, a) => Module.ccall('qt_web_measure', 'number', ['string', 'number', 'number'], [s, q, a]),
  scene, quality, always ? 1 : 0);

// Waits until the logic has stepped several frames without one drawn (a scene settles: fades,
// the end of a walk; on a slow renderer one frame may outlast any fixed wait), then counts
// 2 seconds: no frame drawn, the logic's frames still counted.
async function checkAtRest(page, what) {
  let since = await counts(page);
  await waitFor(`${what} at rest`, async () => {
    await pause(200);
    const now = await counts(page);
    if (now.drawn !== since.drawn) since = now;
    return now.drawn === since.drawn && now.ticked - since.ticked >= 8;
  }, 30000);
  const start = await counts(page);
  await pause(2000);
  const end = await counts(page);
  if (end.drawn !== start.drawn)
    throw new Error(`${what}: ${end.drawn - start.drawn} frames drawn in 2 s at rest`);
  if (end.ticked - start.ticked < 10)
    throw new Error(`${what}: the logic stepped only ${end.ticked - start.ticked} frames in 2 s`);
}

const browser = await launch();
// Each case in a fresh context of its own, closed whatever happens.
async function withPage(fn) {
  const context = await browser.createBrowserContext();
  try {
    await fn(await openPage(context, portrait));
  } finally {
    await context.close();
  }
}

await check('a page at rest draws no frames while its logic runs on (level 1, its beacon stilled)', () => withPage(async (page) => {
  // Every bundled screen has an ornament that keeps turning (the menu's island, each level's
  // beacon, whose spin a pause does not stop): drawn every frame, as it should be. Without it, a
  // level waits for the player.
  await firstStart(page); // level 1, straight from the logo
  await pause(500);
  const spinning = await counts(page);
  await pause(1000);
  if ((await counts(page)).drawn === spinning.drawn) throw new Error('nothing drawn while the beacon turns');
  const hidden = await page.evaluate(() => Module.ccall('qt_web_set_active', 'number', ['string', 'number'], ['Beacon', 0]));
  if (!hidden) throw new Error('level 1 has no @Beacon');
  await checkAtRest(page, 'level 1');
  await shot(page, 'look-level_1-at-rest');
  // A tap on a block sets the heroine walking: frames are drawn again.
  const rest = await counts(page);
  await tap(page, 'P');
  await pause(1000);
  if ((await counts(page)).drawn === rest.drawn) throw new Error('nothing drawn while she walks');
}));

await check('a WebGL context lost and restored mid-level shows the level again', () => withPage(async (page) => {
  await firstStart(page); // level 1, straight from the logo
  await pause(500);
  await page.evaluate(() => {
    window.qtLoseContext = document.getElementById('canvas').getContext('webgl2')
      .getExtension('WEBGL_lose_context');
    window.qtLoseContext.loseContext();
  });
  await waitFor('the lost line', async () => page.qtLog.lines.some((l) => l.includes('context lost')), 5000);
  const lost = await counts(page);
  await pause(700);
  const during = await counts(page);
  if (during.ticked <= lost.ticked) throw new Error('the logic stopped while the context was lost');
  if (during.drawn !== lost.drawn) throw new Error('frames were drawn into a lost context');
  await page.evaluate(() => window.qtLoseContext.restoreContext());
  await waitFor('the restored line', async () => page.qtLog.lines.some((l) => l.includes('context restored')), 5000);
  await waitFor('a frame drawn after the restore', async () => (await counts(page)).drawn > during.drawn, 5000);
  await pause(300);
  await shot(page, 'look-context-restored');
  if (page.qtLog.errors.length) throw new Error(`page errors: ${page.qtLog.errors.join(' | ')}`);
}));

await check('each quality level\'s frame cost on the three levels; the canvas capped by the level', () => withPage(async (page) => {
  await bootToMenu(page);
  const rows = [];
  for (const [quality, name, cap] of [[0, 'Low', 1.5], [1, 'Medium', 2], [2, 'High', 2]]) {
    for (const scene of ['level_1', 'level_2', 'level_3']) {
      if (!await measure(page, scene, quality, true)) throw new Error(`no scene ${scene}`);
      await waitScene(page, scene, 10000);
      // Frames drawn over 3 s, after 2 s for the load and what the renderer still had queued
      // from the level before (the mean of the last 60 frames would reach back into those).
      await pause(2000);
      const before = await counts(page);
      const start = Date.now();
      await pause(3000);
      const drawn = (await counts(page)).drawn - before.drawn;
      const t = await frameTimes(page);
      const canvas = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        return c.width / c.clientWidth;
      });
      rows.push({ quality: name, scene, ...t, wallMs: (Date.now() - start) / Math.max(drawn, 1), pixelRatio: canvas });
      await shot(page, `look-${scene}-${name}`);
      if (Math.abs(canvas - cap) > 0.01) throw new Error(`${name} draws ${canvas} pixels a CSS pixel, not ${cap}`);
    }
  }
  await measure(page, 'level_1', 2, false);
  // A level whose shaders the browser refuses keeps the look before it, silently but for this.
  const refused = page.qtLog.lines.filter((l) => /^quality \d+:/.test(l));
  if (refused.length) throw new Error(`refused: ${refused.join(' | ')}`);
  for (const r of rows)
    console.log(`  ${r.quality.padEnd(6)} ${r.scene}: ${r.wallMs.toFixed(0)} ms a frame drawn; logic ${r.logicMs.toFixed(2)}, ` +
                `render ${r.renderMs.toFixed(2)}, canvas ${r.pixelRatio.toFixed(2)} px/CSS px`);
}));

await browser.close();
finish();
