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
      { name: 'notes.txt', stored: null },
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
    assert.deepEqual(files.sort(), [...before, 'EVIL.OVV', 'my_world_.OVB'].sort());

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
