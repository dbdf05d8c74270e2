// What a finger gets back in the world, on a phone upright: a tap on a block no way reaches shows
// the marker in its "no" form, a tap on one she can walk to shows it plain, and while a finger is
// held on the level the turntable shows its ring, gone once the finger lifts.
// Usage: node touch_test.mjs SITE_DIR OUT_DIR   (prints "touch: N passed, M failed")
import {
  bootToMenu, check, finish, firstStart, launch, layoutOf, nextFrames, openPage, portrait, screenPoint,
  setup, shot, tap, turnDrag, waitFor, waitScene,
} from './harness.mjs';

await setup(import.meta.url);

// The first tap marker shown from now on, shot as it shows.
async function markerAfter(page, id, name) {
  await tap(page, id);
  let seen = null;
  await waitFor(`a tap marker on @${id}`, async () => {
    const { marks } = await layoutOf(page);
    seen = marks.taps[0] || null;
    return seen && seen.glow > 0.3;
  }, 10000);
  await shot(page, name);
  return seen;
}

const browser = await launch();

await check('a tap where no way leads shows the "no" marker, one she can walk to the plain one', async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await openPage(context, portrait);
    await firstStart(page); // level 1, straight from the logo
    // The beacon stands beyond the sunken bridge: no way yet.
    const far = await markerAfter(page, 'G', 'touch-no-way');
    if (!far.no) throw new Error('the marker on the unreachable beacon is not in its "no" form');
    await waitFor('the marker to fade', async () => !(await layoutOf(page)).marks.taps.length, 10000);
    const near = await markerAfter(page, 'P', 'touch-walk');
    if (near.no) throw new Error('the marker on the copper plate she can walk to is in its "no" form');
  } finally {
    await context.close();
  }
});

await check('a finger held on the level rings the turntable until it lifts', async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await openPage(context, portrait);
    await bootToMenu(page);
    // Level 2 (build index 3) saved: Continue leads to it.
    await page.evaluate(() => new Promise((res) => {
      FS.writeFile('/data/settings.json', JSON.stringify({ levelReached: 1, Save: 3 }));
      FS.syncfs(false, () => res());
    }));
    await bootToMenu(page);
    await tap(page, 'ContinueButton');
    await waitScene(page, 'level_2', 10000);
    await waitFor('the fade into the level to end', async () => !(await layoutOf(page)).covered, 10000);
    if ((await layoutOf(page)).marks.rings) throw new Error('rings show before any touch');
    const p = await screenPoint(page, ...turnDrag[0]);
    await page.touchscreen.touchStart(p.x, p.y);
    await waitFor('the ring', async () => (await layoutOf(page)).marks.rings > 0, 5000);
    for (let i = 0; i < 10; ++i) await nextFrames(page);
    await shot(page, 'touch-rings');
    await page.touchscreen.touchEnd();
    await waitFor('the ring to go', async () => (await layoutOf(page)).marks.rings === 0, 5000);
  } finally {
    await context.close();
  }
});

await browser.close();
finish();
