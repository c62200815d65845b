// What the page's tests share: the page served from a folder (OVV_PAGE_DIR, the build's page/)
// by a small static server of the tests' own on 127.0.0.1, Debian's chromium driven by
// Playwright, and the screen read through the page's test hook as the headless frontend's
// screen dump.
import assert from 'node:assert/strict';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';

const pageDir = process.env.OVV_PAGE_DIR;
const browserPath = process.env.OVV_CHROMIUM || '/usr/bin/chromium';
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };

export const site = { origin: null, browser: null, server: null };

export async function startSite() {
  assert.ok(pageDir && fs.existsSync(path.join(pageDir, 'index.html')), 'OVV_PAGE_DIR must hold the built page');
  site.server = http.createServer((req, res) => {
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
  await new Promise((resolve) => site.server.listen(0, '127.0.0.1', resolve));
  site.origin = `http://127.0.0.1:${site.server.address().port}`;
  site.browser = await chromium.launch({ executablePath: browserPath, args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'] });
}

export async function stopSite() {
  if (site.browser) await site.browser.close();
  if (site.server) site.server.close();
}

// A page in a fresh browser profile (or in the context given), with every request it makes
// and every error it throws recorded.
export async function openPage({ context, viewport, hash } = {}) {
  context = context || await site.browser.newContext({ viewport: viewport || { width: 1400, height: 800 }, acceptDownloads: true });
  const page = await context.newPage();
  const requests = [];
  const errors = [];
  page.on('request', (r) => requests.push(r.url()));
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(site.origin + '/' + (hash || ''));
  await page.evaluate(() => window.ovvTest.ready);
  return { context, page, requests, errors };
}

// Requests that left the page's own folder.
export function foreign(requests) {
  return requests.filter((u) => !u.startsWith(site.origin + '/') && !u.startsWith('blob:') && !u.startsWith('data:'));
}

export const screenOf = (page) => page.evaluate(() => window.ovvTest.screen());
export const rowsOf = (dump) => dump.split('\n').slice(0, 25).map((line) => [...line]);
// Row (1..25) of the screen as text.
export const rowText = (dump, row) => rowsOf(dump)[row - 1].join('');

// Waits until the screen satisfies check (a string it must contain, or a function of the dump).
export async function waitScreen(page, check, what, timeoutMs = 15000) {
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

export const program = (page) => page.evaluate(() => window.ovvTest.program());
export async function waitProgram(page, name, timeoutMs = 15000) {
  await page.waitForFunction((n) => window.ovvTest.program() === n, name, { timeout: timeoutMs });
}
export async function waitIdle(page, timeoutMs = 15000) {
  await page.waitForFunction(() => !window.ovvTest.busy(), null, { timeout: timeoutMs });
  await page.evaluate(() => window.ovvTest.storageIdle());
}

// Waits until the program has read every key and pointer event given, as a headless script
// gives the next only then: the editor's main loop takes the last of the keys that piled up.
export async function settle(page) {
  await page.waitForFunction(() => window.ovvTest.settled(), null, { polling: 10 });
}
// Keys one at a time, each once the one before was read.
export async function press(page, key) {
  await page.keyboard.press(key);
  await settle(page);
}
export async function typeText(page, text) {
  for (const ch of text) await press(page, ch);
}

// The centre of a screen cell (column 1..80, row 1..25) in the page's pixels.
export async function cellPoint(page, col, row) {
  const box = await page.locator('#screen').boundingBox();
  return { x: box.x + (col - 0.5) * box.width / 80, y: box.y + (row - 0.5) * box.height / 25 };
}
export async function clickCell(page, col, row, options) {
  const p = await cellPoint(page, col, row);
  await page.mouse.click(p.x, p.y, options);
  await settle(page);
}
// The left button pressed on one cell, moved through every cell to another, released there.
export async function dragCells(page, from, to) {
  const a = await cellPoint(page, ...from), b = await cellPoint(page, ...to);
  const cells = Math.max(Math.abs(to[0] - from[0]), Math.abs(to[1] - from[1]));
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await settle(page);
  for (let i = 1; i <= cells; ++i) {
    await page.mouse.move(a.x + (b.x - a.x) * i / cells, a.y + (b.y - a.y) * i / cells);
    await settle(page);
  }
  await page.mouse.up();
  await settle(page);
}

// From the game's configuration screen to its title menu, the opening window closed.
export async function toTitle(page, world = 'BELLMOOR') {
  await waitScreen(page, 'Video Mode', 'the configuration screen');
  await page.keyboard.press('c');
  await waitScreen(page, 'About VEK', 'the opening window');
  await page.keyboard.press('Escape');
  await waitScreen(page, (d) => !d.includes('About VEK...') && d.includes('Restore Game') && d.includes(world),
                   'the title menu with the world loaded');
}
