// Runs a benchmark of the web build's bench/ folder (creatures_bench.js, the board of
// creatures, unless another is named) in Debian's chromium, headless, and prints what it
// measured. Needs playwright-core from tests/web (scripts/web_bench.sh sees to that).
//   node bench/web/run.mjs BUILD_WEB_BENCH_DIR [NAME]
import { createRequire } from 'node:module';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../../tests/web/package.json'));
const { chromium } = require('playwright-core');

const dir = path.resolve(process.argv[2] || '.');
const name = /^[a-z_]+$/.test(process.argv[3] || '') ? process.argv[3] : 'creatures_bench';
const page = '<!doctype html><meta charset="utf-8"><link rel="icon" href="data:,"><script>var Module = { print: (t) => console.log(t) };</script>' +
             `<script src="${name}.js"></script>`;
const server = http.createServer((req, res) => {
  const name = path.basename(new URL(req.url, 'http://x').pathname);
  if (!name) {
    res.writeHead(200, { 'Content-Type': 'text/html' });
    res.end(page);
    return;
  }
  const file = path.join(dir, name);
  if (!fs.existsSync(file)) {
    res.writeHead(404);
    res.end();
    return;
  }
  res.writeHead(200, { 'Content-Type': name.endsWith('.wasm') ? 'application/wasm' : 'text/javascript' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const browser = await chromium.launch({ executablePath: process.env.OVV_CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });
try {
  const tab = await browser.newPage();
  const finished = new Promise((resolve) => {
    tab.on('console', (m) => {
      if (m.text() === 'done') resolve();
      else console.log(m.text());
    });
  });
  await tab.goto(`http://127.0.0.1:${server.address().port}/`);
  await finished;
  console.log(`browser: ${browser.version()}`);
} finally {
  await browser.close();
  server.close();
}
