// Two tabs of one browser on one game: their progress merges as two processes on one data folder
// merge. Tab B is opened first (a first start, by way of level 1 to the menu); tab A plays
// chapter 1 to its end (stored: Save and levelReached); then B starts a new game and plays on
// to level 2, whose save point writes Save. The stored settings keep A's levelReached (B's
// whole file used to replace A's), and B itself takes it in.
// Usage: node tabs_test.mjs SITE_DIR OUT_DIR   (prints "tabs: N passed, M failed")
import {
  base, bootToMenu, check, finish, launch, locate, nextFrames, openPage, pause, playLevel1, portrait,
  settings, settle, setup, startGame, tap, waitFor, waitScene,
} from './harness.mjs';

await setup(import.meta.url);
const browser = await launch();

// Level 3 by touch (the solver's answer): the button block lays the drawbridge, she boards the
// lift, its lever is slid up, and the terrace's far end is chapter 1's goal.
async function playLevel3(page) {
  await tap(page, 'Btn');
  await settle(page, ['Player']);
  await tap(page, 'Lift');
  await settle(page, ['Player']);
  const p = await locate(page, 'Lever');
  await page.touchscreen.touchStart(p.x, p.y);
  await nextFrames(page);
  for (let i = 1; i <= 40; ++i) {
    await page.touchscreen.touchMove(p.x, p.y - 4 * i);
    await nextFrames(page);
  }
  await page.touchscreen.touchEnd();
  await settle(page, ['Lift', 'Player']);
  await tap(page, 'T2');
  await waitScene(page, 'chapter_2', 30000);
}

await check('two tabs: the later save keeps what the other tab stored', async () => {
  const context = await browser.createBrowserContext();
  const b = await openPage(context, portrait);
  await bootToMenu(b);
  const a = await openPage(context, portrait);
  await bootToMenu(a);
  await playLevel1(a, 'tabs-a');
  await playLevel3(a);
  // A's card would lead on to level 4 and save again: the tab is closed on the card.
  await a.close();
  await waitFor('tab A stored its progress', async () => {
    const c = await openPage(context, portrait);
    await c.goto(base, { waitUntil: 'load' });
    await startGame(c);
    const s = await settings(c);
    await c.close();
    return s.levelReached === 2;
  }, 15000);

  // B's first start already stored level 1's save point (Save 2), so B plays level 1 on to
  // level 2, whose save point writes a value B has not stored before.
  await b.bringToFront();
  await tap(b, 'NewButton');
  await waitScene(b, 'level_1', 10000);
  await tap(b, 'P');
  await settle(b, ['Player', 'B']);
  await tap(b, 'G');
  await waitScene(b, 'level_2', 30000);
  await waitFor('tab B at the save point', async () => (await settings(b)).Save === 3, 8000);
  await pause(1500); // its write reaches the storage

  const c = await openPage(context, portrait);
  await c.goto(base, { waitUntil: 'load' });
  await startGame(c);
  const stored = await settings(c);
  if (stored.levelReached !== 2 || stored.Save !== 3)
    throw new Error(`stored after both tabs wrote: ${JSON.stringify(stored)}`);
  const inB = await settings(b);
  if (inB.levelReached !== 2) throw new Error(`tab B's folder after its write: ${JSON.stringify(inB)}`);
  for (const p of [a, b, c])
    if (p.qtLog.errors.length) throw new Error(`console errors: ${p.qtLog.errors.join(' | ')}`);
  await context.close();
});

await browser.close();
finish();
