// Chapters 3 and 4 in a real headless Chromium on an upright phone, by touch alone: each opened
// from the chapter select, its card left by Continue, and its first level played to its end with
// taps and slides of the winches (the solver's shortest answers).
// Usage: node chapters_test.mjs SITE_DIR OUT_DIR   (prints "chapters: N passed, M failed")
import {
  bootToMenu, check, finish, launch, locate, nextFrames, openPage, pause, portrait, settings, settle,
  setup, shot, tap, waitFor, waitScene,
} from './harness.mjs';

await setup(import.meta.url);
const browser = await launch();

// From the menu to a chapter's first level: its button on the chapter select, then Continue on
// its card (which shows a moment into the card and does nothing before).
async function openChapter(page, n, card, level, save) {
  await tap(page, 'ChaptersButton');
  await nextFrames(page);
  await tap(page, `Ch${n}`);
  await waitScene(page, card, 10000);
  await waitFor(`Continue on the card to load ${level}`, async () => {
    if (page.qtLog.scenes.includes(level)) return true;
    await tap(page, 'ContinueButton');
    await pause(250);
    return page.qtLog.scenes.includes(level);
  }, 30000);
  await waitFor(`the save point where ${level} starts`, async () => (await settings(page)).Save === save, 5000);
  await pause(500);
}

// A winch slides on x with the finger's sideways movement: hold it and draw the finger the
// given way until the ferry it pulls comes to rest at its end.
async function slide(page, id, way, rides) {
  const p = await locate(page, id);
  await page.touchscreen.touchStart(p.x, p.y);
  await nextFrames(page);
  for (let i = 1; i <= 40; ++i) {
    await page.touchscreen.touchMove(p.x + way * 4 * i, p.y);
    await nextFrames(page);
  }
  await page.touchscreen.touchEnd();
  await settle(page, rides);
}

async function walkTo(page, id) {
  await tap(page, id);
  await settle(page, ['Player']);
}

await check('portrait: chapter 3 from the chapter select, its card, and level 7 by touch', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage(context, portrait);
  await bootToMenu(page);
  await openChapter(page, 3, 'chapter_3', 'level_7', 10);
  await shot(page, 'portrait-level_7');
  // The ferry is drawn over to her bank, she boards, it is drawn back, and she walks to the beacon.
  await slide(page, 'Winch', -1, ['Deck']);
  await walkTo(page, 'Deck');
  await slide(page, 'Winch', 1, ['Deck', 'Player']);
  await shot(page, 'portrait-level_7-across');
  await tap(page, 'E2');
  await waitScene(page, 'level_8', 30000);
  await context.close();
});

await check('portrait: chapter 4 from the chapter select, its card, and level 10 by touch', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage(context, portrait);
  await bootToMenu(page);
  await openChapter(page, 4, 'chapter_4', 'level_10', 14);
  await shot(page, 'portrait-level_10');
  // The first ferry over to the tower's foot, where the quake lays the tower across the gorge,
  // then the second ferry to the far side and the beacon.
  await slide(page, 'Winch1', -1, ['Deck1']);
  await walkTo(page, 'Deck1');
  await slide(page, 'Winch1', 1, ['Deck1', 'Player']);
  await walkTo(page, 'M1');
  await pause(4000);
  await shot(page, 'portrait-level_10-quake');
  await slide(page, 'Winch2', -1, ['Deck2']);
  await walkTo(page, 'Deck2');
  await slide(page, 'Winch2', 1, ['Deck2', 'Player']);
  await tap(page, 'G');
  await waitScene(page, 'level_11', 30000);
  await context.close();
});

await browser.close();
finish();
