// The game's web page in a real browser: Debian's chromium, headless, driven by Playwright
// (tests/web/support.mjs serves the page and reads its screen).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { site, startSite, stopSite, openPage, foreign, screenOf, rowsOf, waitScreen, toTitle } from './support.mjs';

before(startSite);
after(stopSite);

const PLAYER = '\u263B';  // ☻ (the elder of the square shows the same face at column 29, row 12)
const playerAt = (x, y) => (dump) => rowsOf(dump)[y]?.[x] === PLAYER;

test('a game saved in the page is restored after a reload, the player where it was', async (t) => {
  const { context, page, requests, errors } = await openPage();
  try {
    await page.click('#worlds button[data-name="BELLMOOR"]');
    await toTitle(page);
    t.diagnostic(`first frame ${await page.evaluate(() => window.ovvTest.firstFrameMs())} ms after navigation began`);

    await page.keyboard.press('p');
    await waitScreen(page, 'Pausing', 'play');
    // The player starts at column 29, row 19; two steps left.
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    await waitScreen(page, playerAt(27, 19), 'the player at column 27');
    // Shift with an arrow shoots instead of moving; there is no ammunition yet.
    await page.keyboard.press('Shift+ArrowUp');
    await waitScreen(page, "You don't have any ammo", 'the shot refused');

    await page.keyboard.press('s');
    await waitScreen(page, 'Save game:', 'the save prompt');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.ovvTest.files().includes('SAVED.OVS'));
    await page.evaluate(() => window.ovvTest.storageIdle());
    await page.waitForSelector('#saves button[data-name="SAVED.OVS"]');

    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#saves button[data-name="SAVED.OVS"]')]);
    assert.equal(download.suggestedFilename(), 'SAVED.OVS');
    const saved = fs.readFileSync(await download.path());
    assert.equal(saved.length, await page.evaluate(() => window.ovvTest.size('SAVED.OVS')));

    // The page comes back with the world it was playing; the saved game is still there.
    await page.reload();
    await page.evaluate(() => window.ovvTest.ready);
    assert.ok((await page.evaluate(() => window.ovvTest.files())).includes('SAVED.OVS'), 'the save outlived the reload');
    await toTitle(page);
    await page.keyboard.press('r');
    await waitScreen(page, 'Saved Games', 'the list of saved games');
    await page.keyboard.press('Enter');
    await waitScreen(page, playerAt(27, 19), 'the restored player at column 27');
    assert.ok(!playerAt(29, 19)(await screenOf(page)), 'the player is not at the start');

    // Up to the boulder's row and push it: the push sounds through the page's audio.
    for (const key of [...Array(6).fill('ArrowUp'), ...Array(10).fill('ArrowLeft')]) await page.keyboard.press(key);
    await waitScreen(page, (d) => rowsOf(d)[13][19] !== '\u25A0', 'the boulder pushed');
    await page.waitForFunction(() => window.ovvTest.sound().sounding > 0, null, { timeout: 10000 });

    assert.deepEqual(errors, []);
    assert.deepEqual(foreign(requests), [], 'the page asked for nothing outside its own folder');
  } finally {
    await context.close();
  }
});

test('files of one\'s own: names kept inside the game\'s folder, a hostile world refused', async () => {
  const { context, page, requests } = await openPage();
  try {
    const before = await page.evaluate(() => window.ovvTest.files());
    // A world that claims 200 boards and is nothing but filler: the game must refuse it.
    const hostile = Buffer.concat([Buffer.from([0xff, 0xff, 200, 0]), Buffer.alloc(600, 0xff)]);
    const cases = [
      { name: '../../EVIL.ovv', stored: 'EVIL.OVV' },
      { name: 'my world!.ovb', stored: 'my_world_.OVB' },
      { name: 'notes.txt', stored: 'notes.TXT' },
      { name: 'notes.doc', stored: null },
      { name: '.ovs', stored: null },
      { name: '..\\x.exe', stored: null },
    ];
    for (const [i, c] of cases.entries()) {
      await page.setInputFiles('#file', { name: c.name, mimeType: 'application/octet-stream', buffer: hostile });
      await page.waitForFunction((n) => window.ovvTest.filesOpened() === n, i + 1);
      const refused = await page.evaluate(() => document.getElementById('status').classList.contains('error'));
      assert.equal(refused, !c.stored, `${c.name}: ${await page.textContent('#status')}`);
      if (c.stored) assert.ok((await page.evaluate(() => window.ovvTest.files())).includes(c.stored), c.name);
    }
    await page.evaluate(() => window.ovvTest.storageIdle());
    const files = await page.evaluate(() => window.ovvTest.files());
    assert.deepEqual(files.sort(), [...before, 'EVIL.OVV', 'my_world_.OVB', 'notes.TXT'].sort());

    await page.click('#worlds button[data-name="EVIL"]');
    await waitScreen(page, 'Video Mode', 'the configuration screen');
    await page.keyboard.press('c');
    await page.keyboard.press('Escape');
    const dump = await waitScreen(page, 'Error # 13', 'the refusal of the world');
    assert.match(dump, /corrupt/);
    await page.evaluate(() => window.ovvTest.storageIdle());
    assert.deepEqual((await page.evaluate(() => window.ovvTest.files())).sort(), files, 'the refused world wrote nothing');
    assert.deepEqual(foreign(requests), []);

    // An address naming a path instead of a world of the folder starts nothing.
    await page.goto(site.origin + '/#play=..%2Fbundle%2FBELLMOOR');
    await page.reload();  // the address differed only after '#': the page had stayed
    await page.evaluate(() => window.ovvTest.ready);
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => window.ovvTest.running()), false);
  } finally {
    await context.close();
  }
});

test('once loaded, the page starts without a network; Alt+Enter is full screen', async () => {
  const { context, page, errors } = await openPage();
  try {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await context.setOffline(true);
    await page.reload();
    await page.evaluate(() => window.ovvTest.ready);
    await page.click('#worlds button[data-name="BELLMOOR"]');
    await waitScreen(page, 'Video Mode', 'the configuration screen');
    // Alt+Enter is the page's: the screen full size and back.
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement?.id === 'frame');
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement === null);
    await toTitle(page);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// Where the screen stands in the page: the canvas's box, the frame's, and the scale.
const geometry = (page) => page.evaluate(() => {
  const c = document.getElementById('screen').getBoundingClientRect();
  const f = document.getElementById('frame').getBoundingClientRect();
  return { canvas: { x: c.x, y: c.y, w: c.width, h: c.height }, frame: { x: f.x, y: f.y, w: f.width, h: f.height },
           ratio: window.devicePixelRatio, view: { w: window.innerWidth, h: window.innerHeight } };
});
// The picture is whole inside its frame and the page, as large as fits (at least nine tenths of
// the largest scale), and a whole number of pixels to a pixel when it is drawn so.
function checkFit(g, what) {
  const { canvas: c, frame: f } = g;
  const eps = 0.5;
  assert.ok(c.x >= f.x - eps && c.y >= f.y - eps && c.x + c.w <= f.x + f.w + eps && c.y + c.h <= f.y + f.h + eps, `${what}: the picture is inside its frame`);
  assert.ok(c.x >= -eps && c.y >= -eps && c.x + c.w <= g.view.w + eps && c.y + c.h <= g.view.h + eps, `${what}: the picture is inside the page`);
  const largest = Math.min(f.w / 640, f.h / 350), scale = c.w / 640;
  assert.ok(scale >= 0.9 * largest - 0.01, `${what}: drawn at ${scale.toFixed(2)}, the frame allows ${largest.toFixed(2)}`);
  assert.ok(Math.abs(c.h / 350 - scale) < 0.01, `${what}: square pixels`);
  return scale;
}

test('the screen fills its space at every size, never cut off; the panel folds away; full screen is the whole screen', async () => {
  const shots = process.env.OVV_SHOT_DIR;
  if (shots) fs.mkdirSync(shots, { recursive: true });
  // Where the screen at its own size (640 pixels) does not fit beside the panel, the panel is
  // below it, so that no pixel of the font is dropped.
  const sizes = [
    { name: '800x600', viewport: { width: 800, height: 600 }, below: true },
    { name: '1280x900', viewport: { width: 1280, height: 900 } },
    { name: '1920x1080', viewport: { width: 1920, height: 1080 } },
    { name: 'phone', viewport: { width: 390, height: 844 }, phone: true, below: true },
    { name: 'phone-landscape', viewport: { width: 844, height: 390 }, phone: true, below: true },
  ];
  for (const size of sizes) {
    const context = await site.browser.newContext({ viewport: size.viewport, deviceScaleFactor: size.phone ? 3 : 1, isMobile: !!size.phone, hasTouch: !!size.phone });
    try {
      const { page } = await openPage({ context });
      await page.click('#worlds button[data-name="BELLMOOR"][data-action="play"]');
      await waitScreen(page, 'Video Mode', 'the configuration screen');
      await page.waitForTimeout(300);  // the frame drawn after the screen's text
      const shown = await geometry(page);
      const open = checkFit(shown, size.name);
      assert.ok(open * shown.ratio >= 1, `${size.name}: drawn at ${open.toFixed(2)}, at least a device pixel to a pixel`);
      const panel = await page.locator('#panel').boundingBox();
      assert.equal(panel.y >= shown.canvas.y + shown.canvas.h - 0.5, !!size.below, `${size.name}: the panel ${size.below ? 'below' : 'beside'} the screen`);
      if (shots) await page.screenshot({ path: `${shots}/page-${size.name}.png` });
      if (!size.below) {
        await page.click('#fold');
        const folded = await geometry(page);
        const scale = checkFit(folded, `${size.name}, panel folded`);
        assert.ok(scale > open, `${size.name}: folding the panel makes the picture larger`);
        assert.ok(folded.frame.w >= size.viewport.width - 40, `${size.name}: the frame takes the page's width`);
        if (shots) await page.screenshot({ path: `${shots}/page-${size.name}-folded.png` });
        await page.click('#fold');
      }
      if (size.name === '1280x900') {
        await page.click('#full');
        await page.waitForFunction(() => document.fullscreenElement?.id === 'frame');
        // The page lays the screen out again once the browser has resized the frame.
        await page.waitForFunction(() => {
          const c = document.getElementById('screen').getBoundingClientRect();
          const f = document.getElementById('frame').getBoundingClientRect();
          return c.width / 640 >= 0.9 * Math.min(f.width / 640, f.height / 350) - 0.01;
        }, null, { timeout: 5000 }).catch(() => {});
        const full = await geometry(page);
        assert.ok(full.frame.w >= full.view.w - 1 && full.frame.h >= full.view.h - 1, 'full screen: the frame is the whole screen');
        checkFit(full, 'full screen');
        await page.evaluate(() => document.exitFullscreen());
      }
    } finally {
      await context.close();
    }
  }
});

test('the lists: a world\'s name plays it; saved games, boards and one\'s own worlds are removed only when confirmed', async () => {
  const { context, page } = await openPage();
  try {
    const own = Buffer.from(await page.evaluate(() => window.ovvTest.read('BELLMOOR.OVV')));
    for (const name of ['MINE.OVV', 'SAVED.OVS', 'ROOM.OVB']) {
      await page.setInputFiles('#file', { name, mimeType: 'application/octet-stream', buffer: own });
      await page.waitForFunction((n) => window.ovvTest.files().includes(n), name);
    }
    await page.evaluate(() => window.ovvTest.storageIdle());
    // The bundled world offers no removal: it would come back with the next visit.
    assert.equal(await page.locator('#worlds button[data-name="BELLMOOR"][data-action="remove"]').count(), 0);
    const cases = [
      { list: 'worlds', key: 'MINE', file: 'MINE.OVV' },
      { list: 'saves', key: 'SAVED.OVS', file: 'SAVED.OVS' },
      { list: 'boards', key: 'ROOM.OVB', file: 'ROOM.OVB' },
    ];
    for (const c of cases) {
      const removeButton = `#${c.list} button[data-name="${c.key}"][data-action="remove"]`;
      page.once('dialog', (d) => d.dismiss());
      await page.click(removeButton);
      assert.ok((await page.evaluate(() => window.ovvTest.files())).includes(c.file), `${c.file} kept when not confirmed`);
      page.once('dialog', (d) => d.accept());
      await page.click(removeButton);
      await page.waitForFunction((n) => !window.ovvTest.files().includes(n), c.file);
    }
    // Gone from the browser's storage too: a reload does not bring them back.
    await page.evaluate(() => window.ovvTest.storageIdle());
    await page.reload();
    await page.evaluate(() => window.ovvTest.ready);
    const files = await page.evaluate(() => window.ovvTest.files());
    for (const c of cases) assert.ok(!files.includes(c.file), `${c.file} stays removed`);

    await page.click('#worlds button[data-name="BELLMOOR"].name');
    await waitScreen(page, 'Video Mode', 'the game, started by a click on the name');
    assert.deepEqual((await page.evaluate(() => window.ovvTest.runs())).at(-1), ['ovvek', 'BELLMOOR']);
  } finally {
    await context.close();
  }
});

test('the address names only plain worlds of the folder, never an option or a path', async () => {
  const { context, page } = await openPage();
  try {
    for (const hash of ['#play=--help', '#play=-x', '#edit=--script', '#play=..%2Fbundle%2FBELLMOOR', '#play=NOSUCH', '#play=%E0%A4%A']) {
      await page.goto(site.origin + '/' + hash);
      await page.reload();  // the address differed only after '#': the page had stayed
      await page.evaluate(() => window.ovvTest.ready);
      await page.waitForTimeout(200);
      assert.deepEqual(await page.evaluate(() => window.ovvTest.runs()), [], `${hash} started nothing`);
      assert.doesNotMatch(await page.textContent('#status'), /Playing|Making/, hash);
    }
    await page.goto(site.origin + '/#edit=BELLMOOR');
    await page.reload();
    await page.evaluate(() => window.ovvTest.ready);
    await page.waitForFunction(() => window.ovvTest.program() === 'vekto');
    assert.deepEqual((await page.evaluate(() => window.ovvTest.runs())).at(-1), ['vekto', '&BELLMOOR.OVV']);

    // An address changed while the page is open is taken as at the start.
    await page.keyboard.press('q');
    await page.keyboard.press('y');
    await page.waitForFunction(() => !window.ovvTest.busy());
    await page.evaluate(() => { location.hash = '#play=--help'; });
    await page.waitForFunction(() => /names no world/.test(document.getElementById('status').textContent));
    assert.equal((await page.evaluate(() => window.ovvTest.runs())).length, 1, '#play=--help started nothing');
    await page.evaluate(() => { location.hash = '#play=BELLMOOR'; });
    await page.waitForFunction(() => window.ovvTest.program() === 'ovvek');
    assert.deepEqual((await page.evaluate(() => window.ovvTest.runs())).at(-1), ['ovvek', 'BELLMOOR']);
  } finally {
    await context.close();
  }
});

test('the video mode answered once in the page is given on every start: a reload goes straight to the title', async () => {
  const { context, page } = await openPage();
  try {
    await page.selectOption('#video', 'color');
    await page.reload();
    await page.evaluate(() => window.ovvTest.ready);
    assert.equal(await page.inputValue('#video'), 'color', 'the answer is kept');
    await page.click('#worlds button[data-name="BELLMOOR"][data-action="play"]');
    const opening = await waitScreen(page, (d) => d.includes('About VEK') || d.includes('Restore Game'), 'the title, without the question');
    assert.doesNotMatch(opening, /Video Mode/);
    assert.deepEqual((await page.evaluate(() => window.ovvTest.runs())).at(-1), ['ovvek', '--video=color', 'BELLMOOR']);
  } finally {
    await context.close();
  }
});

test('two tabs of the page share its folder: what one keeps, the other never takes away', async () => {
  const { context, page: first } = await openPage();
  try {
    const { page: second } = await openPage({ context });
    const files = (p) => p.evaluate(() => window.ovvTest.files());
    const open = async (p, name) => {
      await p.setInputFiles('#file', { name, mimeType: 'application/octet-stream', buffer: Buffer.from(name) });
      await p.waitForFunction((n) => window.ovvTest.files().includes(n), name);
      await p.evaluate(() => window.ovvTest.storageIdle());
    };
    // Each tab keeps a file while the other is open on its older view of the folder.
    await open(first, 'ONE.OVB');
    await open(second, 'TWO.OVB');
    // The other tab's lists follow.
    await first.waitForSelector('#boards button[data-name="TWO.OVB"]');
    await second.waitForSelector('#boards button[data-name="ONE.OVB"]');
    // A removal in one is a removal in both, and brings nothing back.
    first.once('dialog', (d) => d.accept());
    await first.click('#boards button[data-name="ONE.OVB"][data-action="remove"]');
    await first.evaluate(() => window.ovvTest.storageIdle());
    await open(second, 'THREE.OVB');

    const { page: third } = await openPage({ context });
    const kept = (await files(third)).filter((n) => n.endsWith('.OVB'));
    assert.deepEqual(kept, ['THREE.OVB', 'TWO.OVB']);
    await second.waitForFunction(() => !window.ovvTest.files().includes('ONE.OVB'));
  } finally {
    await context.close();
  }
});
