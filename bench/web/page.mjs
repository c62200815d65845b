// The page as a user meets it, in Debian's chromium (headless): the bytes of both programs as
// served and compressed, the editor's first frame on this machine, and the share of the main
// thread the editor takes while it waits on its board. Needs playwright-core from tests/web.
//   node bench/web/page.mjs PAGE_DIR [LOADS]
import { createRequire } from 'node:module';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../../tests/web/package.json'));
const { chromium } = require('playwright-core');

const dir = path.resolve(process.argv[2] || '.');
const loads = Math.max(1, Math.min(50, Number(process.argv[3]) || 7));
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };

let all = 0, allGz = 0;
for (const name of fs.readdirSync(dir).sort()) {
  const bytes = fs.readFileSync(path.join(dir, name));
  const gz = zlib.gzipSync(bytes, { level: 9 }).length;
  all += bytes.length;
  allGz += gz;
  console.log(`${name} ${bytes.length} bytes, ${gz} gzip`);
}
console.log(`all ${all} bytes, ${allGz} gzip`);

const server = http.createServer((req, res) => {
  const name = path.basename(new URL(req.url, 'http://x').pathname) || 'index.html';
  const file = path.join(dir, name);
  if (!fs.existsSync(file)) {
    res.writeHead(404);
    res.end();
    return;
  }
  res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({ executablePath: process.env.OVV_CHROMIUM || '/usr/bin/chromium' });
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
try {
  // Each load in a fresh profile: nothing kept from the one before.
  const frames = [];
  for (let i = 0; i < loads; ++i) {
    const context = await browser.newContext();
    const tab = await context.newPage();
    await tab.goto(origin + '/');
    await tab.evaluate(() => window.ovvTest.ready);
    await tab.goto(origin + '/#edit=BELLMOOR');
    await tab.reload();
    await tab.waitForFunction(() => window.ovvTest.program() === 'vekto' && window.ovvTest.firstFrameMs() !== null);
    frames.push(await tab.evaluate(() => window.ovvTest.firstFrameMs()));
    await context.close();
  }
  console.log(`editor's first frame after navigation (#edit=BELLMOOR, its folder already kept): ` +
              `${frames.map((f) => f.toFixed(0)).join(', ')} ms; median ${median(frames).toFixed(0)} ms`);

  // The editor waiting on its board: the main thread's busy time over ten seconds.
  const context = await browser.newContext();
  const tab = await context.newPage();
  await tab.goto(origin + '/#edit=BELLMOOR');
  await tab.reload();
  await tab.waitForFunction(() => window.ovvTest.program() === 'vekto');
  await tab.waitForTimeout(1000);
  const cdp = await context.newCDPSession(tab);
  await cdp.send('Performance.enable');
  const busy = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    const get = (n) => metrics.find((m) => m.name === n).value;
    return { task: get('TaskDuration'), script: get('ScriptDuration'), at: get('Timestamp') };
  };
  const a = await busy();
  await tab.waitForTimeout(10000);
  const b = await busy();
  const wall = b.at - a.at;
  console.log(`editor idle on its board: main thread busy ${(100 * (b.task - a.task) / wall).toFixed(2)}% of ` +
              `${wall.toFixed(1)} s (script ${((b.script - a.script) * 1000).toFixed(0)} ms of it)`);
  await context.close();
  console.log(`browser: ${browser.version()}`);
} finally {
  await browser.close();
  server.close();
}
