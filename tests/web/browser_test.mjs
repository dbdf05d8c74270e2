// The web player in a real headless Chromium, emulating a phone with touch: a first start, which
// goes from the logo straight into level 1, and the next start, which goes to the menu; boot, a
// tap to skip the logo, the menu, New game, levels 1 and 2 played to their end with taps and drags
// (followed through the page's console lines), chapter 2's card and first level by touch,
// progress kept across a reload and a browser restart, both orientations, and the clear screens
// for missing WebGL2, missing content and missing storage.
// Usage: node browser_test.mjs SITE_DIR OUT_DIR   (prints "browser: N passed, M failed")
import {
  base, bootToMenu, check, checkFraming, checkScreen, checkTargets, finish, firstStart, landscape, launch,
  layoutOf, locate, nextFrames, openPage, pause, playLevel1, playLevel4, portrait, settings, setup, shot,
  skipLogo, startGame, tap, waitFor, waitScene, waitUncovered,
} from './harness.mjs';

await setup(import.meta.url);
// The menu's screens as a player walks them: the main column, each panel it opens (left by its
// own Back; Exit on the web asks nothing, see layout_test.mjs), and a level's pause menu; with
// the ids each screen must offer a finger.
const mainColumn = ['NewButton', 'ContinueButton', 'ChaptersButton', 'SettingsButton',
  'AboutButton', 'ControlsButton', 'StudioButton', 'ExitButton'];
const menuPanels = [
  { open: 'ChaptersButton', back: 'ChapterBack', shows: ['Ch1', 'Ch2', 'Ch3', 'Ch4'] },
  { open: 'SettingsButton', back: 'SettingsBack', shows: ['VolumeSlider', 'QualityDropdown'] },
  { open: 'AboutButton', back: 'AboutBack', shows: [] },
  { open: 'ControlsButton', back: 'ControlsBack', shows: ['TabTouch', 'TabParts'] },
  { open: 'StudioButton', back: 'StudioBack', shows: ['PhotoButton', 'SocialButton'] },
];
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
let browser = await launch();
let kept = null; // the portrait page whose progress the later checks read back

for (const [viewport, name] of [[portrait, 'portrait'], [landscape, 'landscape']]) {
  await check(`${name}: a first start goes from the logo into level 1, the next start (its save kept) to the menu`, async () => {
    const context = await browser.createBrowserContext();
    try {
      const page = await openPage(context, viewport);
      await firstStart(page);
      await shot(page, `${name}-first-start`);
      await checkFraming(page);
      await checkTargets(page, `level 1 on a first start (${name})`);
      page.qtLog.scenes.length = 0;
      await page.reload({ waitUntil: 'load' });
      await startGame(page);
      const next = await skipLogo(page);
      if (next !== 'menu') throw new Error(`the next start led to ${next}, not the menu`);
      await waitUncovered(page);
      await shot(page, `${name}-next-start`);
      if (page.qtLog.errors.length) throw new Error(`console errors: ${page.qtLog.errors.join(' | ')}`);
    } finally {
      await context.close();
    }
  });
}

await check('portrait: boot, tap to skip, level 1 to the menu, New game, levels 1 and 2 played by touch to their end', async () => {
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
  await startGame(kept);
  const next = await skipLogo(kept);
  if (next !== 'menu') throw new Error(`a start with a save kept led to ${next}, not the menu`);
  const s = await settings(kept);
  if (s.Save !== 4) throw new Error(`settings after the reload: ${JSON.stringify(s)}`);
  await pause(300);
  // The save point reached last was where level 3 starts (scene 4): Continue goes there.
  await tap(kept, 'ContinueButton');
  await waitScene(kept, 'level_3', 10000);
});

await check('progress kept across a browser restart', async () => {
  await browser.close();
  browser = await launch();
  const page = await openPage(browser, portrait);
  await page.goto(base, { waitUntil: 'load' });
  await startGame(page);
  await waitFor('the stored settings', async () => (await settings(page)).Save === 4, 5000);
  await page.close();
});

// After the kept page has gone: two games drawing at once share one software renderer.
await check('portrait: chapter 2 from the chapter select, its card, and its first level by touch', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage(context, portrait);
  await bootToMenu(page);
  await tap(page, 'ChaptersButton');
  await nextFrames(page);
  await tap(page, 'Ch2');
  await waitScene(page, 'chapter_2', 10000);
  await nextFrames(page);
  await shot(page, 'portrait-chapter_2');
  // Continue shows a moment into the card (it does nothing before): tap it until it takes.
  await waitFor('Continue on the card to load level 4', async () => {
    if (page.qtLog.scenes.includes('level_4')) return true;
    await tap(page, 'ContinueButton');
    await pause(250);
    return page.qtLog.scenes.includes('level_4');
  }, 30000);
  await waitFor('the save point where level 4 starts', async () => (await settings(page)).Save === 6, 5000);
  await pause(500);
  await shot(page, 'portrait-level_4');
  await playLevel4(page);
  // Level 5 fades in from the level-complete card; a picture taken through the fade is washed out.
  await waitUncovered(page);
  await shot(page, 'portrait-level_5');
  await context.close();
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
finish();
