// Every screen of the game laid out on four shapes of touch screen (a phone upright and on its
// side, a small phone, a tablet, both ways where they apply), checked from the page's layout export
// as a player would meet it: nothing outside the window or its safe area, no text or target over
// another (a button's label sits inside its button), body text at least 14 CSS px and titles
// larger, no word cut because its panel is too narrow, every target a fingertip. Also: a tapped
// button does not stay highlighted, Exit on the web asks nothing and goes back to the menu, and a
// finished level shows its name with "complete" before the next one.
// Usage: node layout_test.mjs SITE_DIR OUT_DIR   (prints "layout: N passed, M failed")
import {
  bootToMenu, check, finish, launch, layoutOf, nextFrames, openPage, pause, playLevel1, setup, shot,
  tap, waitFor, waitScene,
} from './harness.mjs';

await setup(import.meta.url);

const touch = { isMobile: true, hasTouch: true };
const shapes = [
  { name: 'phone-upright', width: 390, height: 844, deviceScaleFactor: 3, ...touch },
  { name: 'phone-sideways', width: 844, height: 390, deviceScaleFactor: 3, isLandscape: true, ...touch },
  { name: 'small-phone-upright', width: 360, height: 640, deviceScaleFactor: 2, ...touch },
  { name: 'small-phone-sideways', width: 640, height: 360, deviceScaleFactor: 2, isLandscape: true, ...touch },
  { name: 'tablet-upright', width: 820, height: 1180, deviceScaleFactor: 2, ...touch },
  { name: 'tablet-sideways', width: 1180, height: 820, deviceScaleFactor: 2, isLandscape: true, ...touch },
];

// The least sizes a player reads comfortably, in CSS pixels.
const kBody = 14;
const kTitle = 18;
const kFinger = 44;

// The faults of one screen, from the layout export.
function faultsOf({ window: [W, H], safe: [sx, sy, sw, sh], targets, texts }) {
  const faults = [];
  const eps = 0.5;
  const inside = ([x, y, w, h], [ox, oy, ow, oh], by = eps) =>
    x >= ox - by && y >= oy - by && x + w <= ox + ow + by && y + h <= oy + oh + by;
  const meet = (a, b) => Math.min(a[0] + a[2], b[0] + b[2]) - Math.max(a[0], b[0]) > 1 &&
    Math.min(a[1] + a[3], b[1] + b[3]) - Math.max(a[1], b[1]) > 1;
  const name = (t) => (t.text !== undefined ? `"${t.text.slice(0, 24)}" (${t.id})` : t.id);
  const all = [...targets, ...texts];
  for (const t of all) {
    if (!inside(t.box, [0, 0, W, H])) faults.push(`${name(t)} at ${t.box.map(Math.round)} is outside the window`);
    else if (!inside(t.box, [sx, sy, sw, sh])) faults.push(`${name(t)} at ${t.box.map(Math.round)} is outside the safe area`);
  }
  for (const t of targets)
    if (t.box[2] < kFinger - 0.5 || t.box[3] < kFinger - 0.5)
      faults.push(`${t.id} is ${t.box[2].toFixed(1)}x${t.box[3].toFixed(1)}, under a fingertip`);
  for (let i = 0; i < targets.length; ++i)
    for (let j = i + 1; j < targets.length; ++j)
      if (meet(targets[i].box, targets[j].box)) faults.push(`${targets[i].id} overlaps ${targets[j].id}`);
  for (let i = 0; i < texts.length; ++i) {
    const t = texts[i];
    for (let j = i + 1; j < texts.length; ++j)
      if (meet(t.box, texts[j].box)) faults.push(`${name(t)} overlaps ${name(texts[j])}`);
    // A label inside its button is the button's; a text half over a target is in its way.
    for (const g of targets)
      if (meet(t.box, g.box) && !inside(t.box, g.box, 2)) faults.push(`${name(t)} overlaps ${g.id}`);
    const title = /Title$/.test(t.id);
    const least = title ? kTitle : kBody;
    if (t.size < least - 0.25) faults.push(`${name(t)} is ${t.size.toFixed(1)} CSS px, under ${least}`);
    if (t.cut) faults.push(`${name(t)} is cut: its panel is narrower than its words`);
  }
  return faults;
}

async function checkHere(page, shape, what, { picture = true } = {}) {
  await nextFrames(page);
  const layout = await layoutOf(page);
  const faults = faultsOf(layout);
  if (picture) await shot(page, `layout-${shape.name}-${what}`);
  const sizes = layout.texts.map((t) => t.size);
  console.log(`  ${shape.name} ${what}: ${layout.targets.length} targets, ${layout.texts.length} texts` +
    (sizes.length ? `, text ${Math.min(...sizes).toFixed(1)}-${Math.max(...sizes).toFixed(1)} CSS px` : ''));
  if (!layout.texts.length) faults.push('no text shown');
  return faults.map((f) => `${what}: ${f}`);
}

const panels = [
  ['ChaptersButton', 'ChapterBack'], ['SettingsButton', 'SettingsBack'], ['AboutButton', 'AboutBack'],
  ['ControlsButton', 'ControlsBack'], ['StudioButton', 'StudioBack'],
];
const tabs = ['TabKeys', 'TabParts', 'TabTouch'];

// Every chapter open, and level 3 saved (build index 4): Continue leads to it.
async function unlockAll(page) {
  await page.evaluate(() => new Promise((res) => {
    FS.writeFile('/data/settings.json', JSON.stringify({ levelReached: 4, Save: 4 }));
    FS.syncfs(false, () => res());
  }));
}

// A level as it first shows, then its pause menu; back to the main menu from there.
async function checkLevel(page, shape, scene) {
  await waitScene(page, scene, 10000);
  await waitFor('the fade into the level to end', async () => !(await layoutOf(page)).covered, 10000);
  await pause(300);
  const faults = await checkHere(page, shape, scene);
  await tap(page, 'PauseButton');
  faults.push(...await checkHere(page, shape, `${scene}-pause`));
  await tap(page, 'MenuButton');
  await waitScene(page, 'menu', 10000);
  await pause(300);
  return faults;
}

const browser = await launch();
for (const shape of shapes) {
  await check(`${shape.name}: every menu screen, panel, the pause menu and the levels keep the layout rules`, async () => {
    const context = await browser.createBrowserContext();
    const faults = [];
    try {
      const page = await openPage(context, shape);
      await bootToMenu(page);
      await unlockAll(page);
      await bootToMenu(page);
      faults.push(...await checkHere(page, shape, 'menu'));
      for (const [open, back] of panels) {
        await tap(page, open);
        faults.push(...await checkHere(page, shape, open));
        if (open === 'ControlsButton')
          for (const t of tabs) {
            await tap(page, t);
            faults.push(...await checkHere(page, shape, `${open}-${t}`));
          }
        if (open === 'SettingsButton') {
          await tap(page, 'QualityDropdown');
          faults.push(...await checkHere(page, shape, 'quality-list'));
          const row = (await layoutOf(page)).targets.find((t) => t.id === 'QualityDropdown#2');
          if (row) await page.touchscreen.tap(row.box[0] + row.box[2] / 2, row.box[1] + row.box[3] / 2);
          await nextFrames(page);
        }
        await tap(page, back);
      }
      // Level 3 (buttons beside its hint) by Continue, before level 1 saves its own start;
      // level 1 from its chapter; chapter 2's card, and from its Continue, level 4 (its Up and
      // Down buttons).
      await tap(page, 'ContinueButton');
      faults.push(...await checkLevel(page, shape, 'level_3'));
      await tap(page, 'ChaptersButton');
      await tap(page, 'Ch1');
      faults.push(...await checkLevel(page, shape, 'level_1'));
      await tap(page, 'ChaptersButton');
      await tap(page, 'Ch2');
      await waitScene(page, 'chapter_2', 10000);
      await waitFor('the card\'s title, the fade over', async () => {
        const { texts, covered } = await layoutOf(page);
        return !covered && texts.some((t) => t.id === 'ChapterTitle');
      }, 10000);
      faults.push(...await checkHere(page, shape, 'chapter_2'));
      // Once Continue shows, the shot is wide: the emblem small on the sky, no picture to judge.
      await waitFor('the card\'s Continue', async () =>
        (await layoutOf(page)).targets.some((t) => t.id === 'ContinueButton'), 30000);
      faults.push(...await checkHere(page, shape, 'chapter_2-continue', { picture: false }));
      await tap(page, 'ContinueButton');
      faults.push(...await checkLevel(page, shape, 'level_4'));
    } finally {
      for (const f of faults) console.log(`  fault: ${f}`);
      await context.close();
    }
    if (faults.length) throw new Error(`${faults.length} layout faults on ${shape.name} (listed above)`);
  });
}

await check('a tapped button loses its highlight once the finger is up', async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await openPage(context, shapes[0]);
    await bootToMenu(page);
    for (const t of ['ControlsButton', ...tabs, 'ControlsBack', 'ChaptersButton', 'ChapterBack']) {
      await tap(page, t);
      await pause(100);
      const { hover } = await layoutOf(page);
      if (hover) throw new Error(`after a tap on ${t}, ${hover} is still highlighted`);
    }
  } finally {
    await context.close();
  }
});

await check('Exit on the web asks nothing and goes back to the menu\'s first screen', async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await openPage(context, shapes[0]);
    await bootToMenu(page);
    await tap(page, 'AboutButton');
    await tap(page, 'AboutBack');
    const before = page.qtLog.scenes.length;
    await tap(page, 'ExitButton');
    await waitFor('the menu loaded again', async () => page.qtLog.scenes.length > before, 5000);
    await waitScene(page, 'menu', 5000);
    await pause(300);
    const { targets } = await layoutOf(page);
    const ids = new Set(targets.map((t) => t.id));
    if (ids.has('YesButton') || ids.has('NoButton')) throw new Error('the exit question is shown');
    if (!ids.has('NewButton')) throw new Error(`the menu's first screen is not shown: ${[...ids].join(', ')}`);
    await tap(page, 'NewButton');
    await waitScene(page, 'level_1', 10000);
  } finally {
    await context.close();
  }
});

await check('finishing a level shows its name and "complete" before the next level fades in', async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await openPage(context, shapes[0]);
    await bootToMenu(page);
    const cards = new Set();
    let watching = true;
    const watch = (async () => {
      while (watching) {
        const { card } = await layoutOf(page);
        if (card && !cards.size) await shot(page, 'layout-level-complete');
        if (card) cards.add(card);
        await pause(100);
      }
    })();
    await playLevel1(page, 'layout-card');
    watching = false;
    await watch;
    // The card names the level by its title ("1  First steps").
    if (![...cards].some((c) => /First steps/.test(c) && /complete$/.test(c)))
      throw new Error(`cards shown: ${[...cards].join(', ') || 'none'}`);
  } finally {
    await context.close();
  }
});

await browser.close();
finish();
