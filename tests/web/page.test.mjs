// The web page in a real browser: Debian's chromium, headless, driven by Playwright. The page is
// served from a folder (OVV_PAGE_DIR, the build's page/) by a small static server of the test's
// own on 127.0.0.1; the screen is read through the page's test hook as the headless frontend's
// screen dump.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';

const pageDir = process.env.OVV_PAGE_DIR;
const browserPath = process.env.OVV_CHROMIUM || '/usr/bin/chromium';
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };

let server, origin, browser;

before(async () => {
  assert.ok(pageDir && fs.existsSync(path.join(pageDir, 'index.html')), 'OVV_PAGE_DIR must hold the built page');
  server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(pageDir, path.normalize(name));
    if (!file.startsWith(pageDir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({ executablePath: browserPath, args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'] });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// A page in a fresh browser profile, with every request it makes recorded.
async function openPage() {
  const context = await browser.newContext({ viewport: { width: 1400, height: 800 }, acceptDownloads: true });
  const page = await context.newPage();
  const requests = [];
  const errors = [];
  page.on('request', (r) => requests.push(r.url()));
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(origin + '/');
  await page.evaluate(() => window.ovvTest.ready);
  return { context, page, requests, errors };
}

const screenOf = (page) => page.evaluate(() => window.ovvTest.screen());
const rowsOf = (dump) => dump.split('\n').slice(0, 25).map((line) => [...line]);

// Waits until the screen satisfies check (a string it must contain, or a function of the dump).
async function waitScreen(page, check, what, timeoutMs = 15000) {
  const ok = typeof check === 'string' ? (d) => d.includes(check) : check;
  const until = Date.now() + timeoutMs;
  let dump = '';
  while (Date.now() < until) {
    dump = await screenOf(page);
    if (ok(dump)) return dump;
    await page.waitForTimeout(50);
  }
  assert.fail(`the screen never showed ${what || check}; it showed:\n${dump.split('\n').slice(0, 25).join('\n')}`);
}

const PLAYER = '\u263B';  // ☻ (the elder of the square shows the same face at column 29, row 12)
const playerAt = (x, y) => (dump) => rowsOf(dump)[y]?.[x] === PLAYER;

// From the configuration screen to the title menu, the opening window closed.
async function toTitle(page) {
  await waitScreen(page, 'Video Mode', 'the configuration screen');
  await page.keyboard.press('c');
  await waitScreen(page, 'About VEK', 'the opening window');
  await page.keyboard.press('Escape');
  await waitScreen(page, (d) => !d.includes('About VEK...') && d.includes('Restore Game') && d.includes('BELLMOOR'),
                   'the title menu with the world loaded');
}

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
    assert.deepEqual(requests.filter((u) => !u.startsWith(origin + '/') && !u.startsWith('blob:') && !u.startsWith('data:')), [],
                     'the page asked for nothing outside its own folder');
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
    assert.deepEqual(requests.filter((u) => !u.startsWith(origin + '/') && !u.startsWith('data:')), []);

    // An address naming a path instead of a world of the folder starts nothing.
    await page.goto(origin + '/#play=..%2Fbundle%2FBELLMOOR');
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
