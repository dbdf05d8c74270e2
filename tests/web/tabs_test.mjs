// Two tabs of one browser on one game: their progress merges as two processes on one data folder
// merge. Tab B is opened first; tab A plays level 1 to its end (stored: Save and levelReached);
// then B reaches level 1's save point and writes. The stored settings keep A's levelReached (B's
// whole file used to replace A's), and B itself takes it in.
// Usage: node tabs_test.mjs SITE_DIR OUT_DIR   (prints "tabs: N passed, M failed")
import {
  base, bootToMenu, check, finish, launch, openPage, pause, playLevel1, portrait, settings, setup,
  tap, waitFor, waitScene,
} from './harness.mjs';

await setup(import.meta.url);
const browser = await launch();

await check('two tabs: the later save keeps what the other tab stored', async () => {
  const context = await browser.createBrowserContext();
  const b = await openPage(context, portrait);
  await bootToMenu(b);
  const a = await openPage(context, portrait);
  await bootToMenu(a);
  await playLevel1(a, 'tabs-a');
  await waitFor('tab A stored its progress', async () => {
    const c = await openPage(context, portrait);
    await c.goto(base, { waitUntil: 'load' });
    await waitScene(c, 'boot');
    const s = await settings(c);
    await c.close();
    return s.levelReached === 2;
  }, 15000);

  await b.bringToFront();
  await tap(b, 'NewButton');
  await waitScene(b, 'level_1', 10000);
  await pause(500);
  await tap(b, 'U3');
  await waitFor('tab B at the save point', async () => (await settings(b)).Save === 2, 8000);
  await pause(1500); // its write reaches the storage

  const c = await openPage(context, portrait);
  await c.goto(base, { waitUntil: 'load' });
  await waitScene(c, 'boot');
  const stored = await settings(c);
  if (stored.levelReached !== 2 || stored.Save !== 2)
    throw new Error(`stored after both tabs wrote: ${JSON.stringify(stored)}`);
  const inB = await settings(b);
  if (inB.levelReached !== 2) throw new Error(`tab B's folder after its write: ${JSON.stringify(inB)}`);
  for (const p of [a, b, c])
    if (p.qtLog.errors.length) throw new Error(`console errors: ${p.qtLog.errors.join(' | ')}`);
  await context.close();
});

await browser.close();
finish();
