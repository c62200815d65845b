// The world editor in the page, in a real browser: a whole author loop against the native
// editor's bytes, the folder it shares with the game, its recovery copy, and its keys, tools
// and pointer. OVV_NATIVE_VEKTO names the native editor for the comparison.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  site, startSite, stopSite, openPage, foreign, screenOf, rowText, waitScreen, waitProgram, waitIdle,
  clickCell, dragCells, press, typeText, settle, cellPoint,
} from './support.mjs';

before(startSite);
after(stopSite);

const nativeEditor = process.env.OVV_NATIVE_VEKTO;

// One author's steps, as the headless script gives them to the native editor and as the page
// gives them to its editor through the browser's keyboard and mouse.
const AUTHOR_STEPS = [
  ['drag', [5, 5], [15, 5]],  // a wall along the top and down the side
  ['drag', [15, 6], [15, 9]],
  ['click', [20, 10]],
  ['key', 'F2'], ['key', 'o'],  // an object, its settings open
  ['key', 'Enter'],             // its program
  ['type', '@guard'], ['key', 'Enter'], ['type', '#end'],
  ['key', 'Esc'],
  ['key', 'b'], ['key', 'Down'], ['key', 'Enter'],  // a second board
  ['drag', [30, 12], [40, 12]],
  ['key', 's'], ...Array(12).fill(['key', 'Del']), ['type', 'ATTIC.OVV'], ['key', 'Enter'],
];
const PAGE_KEYS = { Esc: 'Escape', Del: 'Delete', Down: 'ArrowDown', Up: 'ArrowUp', Left: 'ArrowLeft', Right: 'ArrowRight' };

function scriptOf(steps) {
  return steps.map(([what, a, b]) => {
    if (what === 'drag') return `drag ${a[0]} ${a[1]} ${b[0]} ${b[1]}`;
    if (what === 'click') return `click ${a[0]} ${a[1]}`;
    return `${what} ${a}`;
  }).join('\n') + '\n';
}

async function perform(page, steps) {
  for (const [what, a, b] of steps) {
    if (what === 'drag') await dragCells(page, a, b);
    else if (what === 'click') await clickCell(page, ...a);
    else if (what === 'type') await typeText(page, a);
    else await press(page, PAGE_KEYS[a] || a);
  }
}

// The world the native editor saves after the same steps, headless, in a folder of its own.
function nativeWorld(steps, name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vekto-native-'));
  try {
    fs.writeFileSync(path.join(dir, 'steps.script'), scriptOf(steps) + 'key q\nkey y\n');
    const run = spawnSync(nativeEditor, ['--display=none', '--script', 'steps.script', '&'], { cwd: dir, encoding: 'utf8', timeout: 60000 });
    assert.equal(run.status, 0, run.stderr);
    return fs.readFileSync(path.join(dir, name));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const editorShown = (d) => d.includes('world maker');
// A fresh page (in a fresh browser profile) with the editor started on a new world.
async function editorOnNewWorld() {
  const opened = await openPage();
  await opened.page.click('#new-world');
  await waitScreen(opened.page, editorShown, 'the editor');
  return opened;
}
const files = (page) => page.evaluate(() => window.ovvTest.files());

test('an author loop: a new world drawn with the mouse, an object programmed, a second board, saved, tried and downloaded', async () => {
  const { context, page, requests, errors } = await editorOnNewWorld();
  try {
    await perform(page, AUTHOR_STEPS);
    await page.waitForFunction(() => window.ovvTest.files().includes('ATTIC.OVV'));
    await page.evaluate(() => window.ovvTest.storageIdle());
    // Saved in the editor is at once in the game's list.
    await page.waitForSelector('#worlds button[data-name="ATTIC"][data-action="play"]');

    // The test run: the game plays the test world at once, in the world's font and on the
    // board being edited (the second: its wall on row 12), and quitting play brings the editor
    // back there, with its history.
    await page.keyboard.press('Alt+t');
    await waitProgram(page, 'ovvek');
    const runs = await page.evaluate(() => window.ovvTest.runs());
    assert.deepEqual(runs.at(-1), ['ovvek', '--play', '--font', '~$TEST$~.COM', '--', '~$TEST$~.OVV']);
    const wallOn12 = (d) => rowText(d, 12).slice(29, 40) === '\u2588'.repeat(11);
    await waitScreen(page, (d) => !editorShown(d) && wallOn12(d), 'play on the second board');
    await press(page, 'Escape');
    await press(page, 'y');
    await waitProgram(page, 'vekto');
    await waitScreen(page, (d) => editorShown(d) && wallOn12(d), 'the editor back on the second board');
    await page.evaluate(() => window.ovvTest.storageIdle());
    assert.deepEqual((await files(page)).filter((n) => n.startsWith('~')), [], 'the hand-over files are gone');
    // The history came back: the wall drawn before the test is undone, and done again.
    await press(page, 'Control+z');
    await waitScreen(page, (d) => editorShown(d) && rowText(d, 12).slice(29, 40) === ' '.repeat(11), 'the wall undone');
    await press(page, 'Control+y');
    await waitScreen(page, (d) => editorShown(d) && wallOn12(d), 'the wall redone');

    // The world downloaded is the native editor's, byte for byte.
    const [download] = await Promise.all([page.waitForEvent('download'),
      page.click('#worlds button[data-name="ATTIC"][data-action="download"]')]);
    assert.equal(download.suggestedFilename(), 'ATTIC.OVV');
    const bytes = fs.readFileSync(await download.path());
    assert.ok(nativeEditor, 'OVV_NATIVE_VEKTO names the native editor');
    assert.ok(bytes.equals(nativeWorld(AUTHOR_STEPS, 'ATTIC.OVV')), 'the page and the native editor wrote the same world');

    assert.deepEqual(errors, []);
    assert.deepEqual(foreign(requests), []);
  } finally {
    await context.close();
  }
});

test('a world saved in the editor outlives a reload, in both programs\' lists; a killed tab offers its unsaved work back', async () => {
  const { context, page } = await editorOnNewWorld();
  try {
    await perform(page, [['drag', [5, 5], [12, 5]], ['key', 's'], ...Array(12).fill(['key', 'Del']), ['type', 'KEEP.OVV'], ['key', 'Enter']]);
    await page.waitForFunction(() => window.ovvTest.files().includes('KEEP.OVV'));
    // Unsaved: a wall on row 8. The copy of it goes to the browser's storage as it is made.
    await perform(page, [['drag', [5, 8], [12, 8]]]);
    await page.waitForFunction(() => window.ovvTest.folder('.recovery').length === 1);
    await page.evaluate(() => window.ovvTest.storageIdle());
    await page.close();  // the tab goes with the editor still running

    const again = await openPage({ context });
    const p = again.page;
    await p.waitForSelector('#worlds button[data-name="KEEP"][data-action="play"]');
    await p.click('#worlds button[data-name="KEEP"][data-action="make"]');
    await waitScreen(p, 'Restore unsaved work from', 'the offer of the unsaved work');
    await press(p, 'y');
    const restored = await waitScreen(p, (d) => editorShown(d) && rowText(d, 8).slice(4, 12) === '\u2588'.repeat(8), 'the unsaved wall back');
    assert.equal(rowText(restored, 5).slice(4, 12), '\u2588'.repeat(8));
    // The editor's own picker lists the folder.
    await press(p, 'l');
    await waitScreen(p, (d) => d.includes('KEEP.OVV') && d.includes('BELLMOOR.OVV'), "the editor's picker of the folder");
    await press(p, 'Escape');
    assert.deepEqual(again.errors, []);
  } finally {
    await context.close();
  }
});

// Worlds no editor may open, each refused with the message the native editor shows for it.
const HOSTILE = [
  { name: 'MANY.OVV', bytes: Buffer.concat([Buffer.from([0xff, 0xff, 200, 0]), Buffer.alloc(600, 0xff)]) },
  { name: 'CUT.OVV', bytes: Buffer.from([0xff, 0xff, 3, 0, 0, 0]) },
];

function nativeMessage(file) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vekto-hostile-'));
  try {
    fs.writeFileSync(path.join(dir, file.name), file.bytes);
    fs.writeFileSync(path.join(dir, 'look.script'), 'wait 5\nscreen shown.txt\n');
    const run = spawnSync(nativeEditor, ['--display=none', '--script', 'look.script', '&' + file.name], { cwd: dir, encoding: 'utf8', timeout: 60000 });
    assert.equal(run.status, 0, run.stderr);
    return fs.readFileSync(path.join(dir, 'shown.txt'), 'utf8');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
// The lines of a message box: the rows that hold a frame's side.
const messageRows = (dump) => dump.split('\n').slice(0, 25).filter((r) => r.includes('\u2502')).map((r) => r.slice(0, 60).trim());

test('hostile worlds opened from the computer are refused with the native editor\'s message', async () => {
  assert.ok(nativeEditor, 'OVV_NATIVE_VEKTO names the native editor');
  const { context, page } = await openPage();
  try {
    for (const file of HOSTILE) {
      await page.setInputFiles('#file', { name: file.name, mimeType: 'application/octet-stream', buffer: file.bytes });
      const stem = file.name.replace(/\.OVV$/, '');
      await page.waitForSelector(`#worlds button[data-name="${stem}"][data-action="make"]`);
      await page.click(`#worlds button[data-name="${stem}"][data-action="make"]`);
      const expected = messageRows(nativeMessage(file));
      assert.ok(expected.length > 0, `${file.name}: the native editor shows a message`);
      const shown = await waitScreen(page, (d) => messageRows(d).join('\n') === expected.join('\n'), `${file.name}: ${expected.join(' / ')}`);
      assert.ok(shown);
      await press(page, 'Enter');
      await waitScreen(page, editorShown, 'the editor on a new world');
      await press(page, 'q');
      await press(page, 'y');
      await waitIdle(page);
      assert.deepEqual(Buffer.from(await page.evaluate((n) => window.ovvTest.read(n), file.name)), file.bytes, `${file.name} is left as it was`);
    }
  } finally {
    await context.close();
  }
});

// The canvas's pixels, to see what the screen dump cannot: the glyphs themselves.
const canvasPixels = (page) => page.evaluate(() => {
  const c = document.getElementById('screen');
  return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
});
// Pixels that differ outside the rectangle of cells given (columns and rows 1-based).
function changedOutside(a, b, [left, top, right, bottom]) {
  let n = 0;
  for (let i = 0; i < a.length; i += 4) {
    const x = (i / 4) % 640, y = Math.floor(i / 4 / 640);
    const col = Math.floor(x / 8) + 1, row = Math.floor(y / 14) + 1;
    if (col >= left && col <= right && row >= top && row <= bottom) continue;
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++n;
  }
  return n;
}

test('the editor\'s keys, tools and pointer in the page: F1 and F5, Alt and Ctrl keys, fades, help, library, font editor, music', async () => {
  const { context, page, errors } = await editorOnNewWorld();
  try {
    await page.evaluate(() => { window.stillThisPage = true; });

    // Keys a browser would take for itself reach the editor: F1 and F5 (not a reload).
    await press(page, 'F1');
    await waitScreen(page, 'Items:', 'the item menu');
    await press(page, 'Escape');
    await press(page, 'ArrowRight');
    await press(page, 'ArrowRight');
    await press(page, 'F5');
    await waitScreen(page, 'STARTER.OVL', "the object library's file, from the shipped data");
    await press(page, 'Enter');
    await waitScreen(page, 'Greeter', 'the library');
    await press(page, 'Enter');
    await waitScreen(page, (d) => editorShown(d) && rowText(d, 13).slice(29, 32) === '\u263B \u263B', 'the greeter placed');
    assert.equal(await page.evaluate(() => window.stillThisPage), true, 'F5 did not reload the page');

    // Ctrl+Z and Ctrl+Y: the greeter goes and comes back.
    await press(page, 'Control+z');
    await waitScreen(page, (d) => rowText(d, 13).slice(29, 32) === '\u263B  ', 'the greeter undone');
    await press(page, 'Control+y');
    await waitScreen(page, (d) => rowText(d, 13).slice(29, 32) === '\u263B \u263B', 'the greeter redone');

    // The pointer: the right button grabs the greeter into the selected slot, the wheel
    // steps the pattern as p does.
    await press(page, '1');  // the first buffer slot
    await clickCell(page, 32, 13, { button: 'right' });
    await waitScreen(page, (d) => rowText(d, 24).slice(60).includes('\u263B'), 'the greeter grabbed into a slot');
    const patternRow = async () => rowText(await screenOf(page), 23);
    const before = await patternRow();
    const over = await cellPoint(page, 40, 20);
    await page.mouse.move(over.x, over.y);
    await page.mouse.wheel(0, 100);
    await settle(page);
    await waitScreen(page, (d) => rowText(d, 23) !== before, 'the pattern stepped by the wheel');

    // The fades, from the shipped pictures (Alt+X fills with one).
    await press(page, 'Alt+x');
    await waitScreen(page, 'Wall to water', "the fade dialog with the shipped fades");
    await press(page, 'Escape');
    await waitScreen(page, editorShown, 'the editor after the fade dialog');

    // Help, from the shipped help file.
    await press(page, 'h');
    await waitScreen(page, 'Moving and drawing', "the help viewer on the shipped help file's first topic");
    await press(page, 'Escape');
    await waitScreen(page, editorShown, 'the editor again');

    // The font editor (Alt+C): a pixel clicked on the large glyph shows at once wherever the
    // character stands, not only in the large picture.
    await press(page, 'Alt+c');
    await waitScreen(page, 'DOS Font Editor', 'the font editor');
    await press(page, '+');  // character 1, the face: it stands on the strip too
    await page.waitForTimeout(100);
    const fontBefore = await canvasPixels(page);
    await clickCell(page, 13, 7);
    await page.waitForTimeout(100);
    const fontAfter = await canvasPixels(page);
    assert.ok(changedOutside(fontBefore, fontAfter, [13, 7, 28, 20]) > 0, 'the edited glyph shows outside the large picture');
    await press(page, 'Escape');
    await waitScreen(page, editorShown, 'the editor after the font editor');

    // The music test player (Alt+T in the program editor) sounds through the page.
    await press(page, 'ArrowDown');
    await press(page, 'F2');
    await press(page, 'o');
    await press(page, 'Enter');
    await waitScreen(page, 'Object Program Editor', 'the program editor');
    await typeText(page, '#play cdefgab');
    await press(page, 'Alt+t');
    await page.waitForFunction(() => window.ovvTest.sound().sounding > 0, null, { timeout: 10000 });
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a test run cut short by a closed tab is picked up again only when the editor is told to', async () => {
  const { context, page } = await openPage();
  try {
    await page.click('#worlds button[data-name="BELLMOOR"][data-action="make"]');
    await waitScreen(page, editorShown, 'the editor');
    await perform(page, [['drag', [5, 5], [9, 5]]]);
    await press(page, 'Alt+t');
    await waitProgram(page, 'ovvek');
    await page.evaluate(() => window.ovvTest.storageIdle());
    await page.close();  // in the middle of the test run

    for (const answer of ['n', 'y']) {
      const again = await openPage({ context });
      const p = again.page;
      assert.ok((await p.evaluate(() => window.ovvTest.files())).includes('~$TEST$~.OVV'), 'the hand-over files are still there');
      await p.click('#worlds button[data-name="BELLMOOR"][data-action="make"]');
      await waitScreen(p, (d) => /Resume the test run of .*BELLMOOR/.test(d), "the editor's question");
      await press(p, answer);
      const dump = await waitScreen(p, editorShown, 'the editor');
      if (answer === 'n') {
        assert.notEqual(rowText(dump, 5).slice(4, 9), '\u2588'.repeat(5), 'the world as saved, without the edits of the test');
        await press(p, 'q');
        await press(p, 'y');
        await waitIdle(p);
        assert.equal((await p.evaluate(() => window.ovvTest.runs())).length, 1, 'files found are no request for a test');
        assert.ok((await p.evaluate(() => window.ovvTest.files())).includes('~$TEST$~.OVV'), 'the files are left');
      } else {
        assert.equal(rowText(dump, 5).slice(4, 9), '\u2588'.repeat(5), 'the edits made before the test are back');
        await p.evaluate(() => window.ovvTest.storageIdle());
        assert.deepEqual((await p.evaluate(() => window.ovvTest.files())).filter((n) => n.startsWith('~')), []);
      }
      await p.close();
    }
  } finally {
    await context.close();
  }
});

// Where the selected pattern stands among the patterns, from the arrow over it (row 23).
const PATTERNS = [0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15];
const patternIndex = (dump) => PATTERNS.indexOf([...rowText(dump, 23)].indexOf('\u2193') - 61);

test('the wheel: a mouse\'s notch is one step, a touch pad\'s many small steps add up to one', async () => {
  const { context, page } = await editorOnNewWorld();
  try {
    const cases = [
      { what: 'a notch as chromium counts it on Linux', deltas: [53], steps: 1 },
      { what: 'a notch as it counts it elsewhere', deltas: [100], steps: 1 },
      { what: 'three notches up', deltas: [-120, -120, -120], steps: -3 },
      { what: 'a touch pad\'s stroke of 100 pixels', deltas: Array(20).fill(5), steps: 1 },
      { what: 'a touch pad\'s stroke of 300 pixels', deltas: Array(30).fill(10), steps: 3 },
      { what: 'a touch pad that turns back', deltas: [30, 30, -30, -30, -30], steps: 0 },
      { what: 'three lines, as a wheel counted in lines gives a notch', deltas: [3], mode: 1, steps: 1 },
    ];
    for (const c of cases) {
      await press(page, '5');  // a buffer slot in the middle, so that both ways have room
      const before = patternIndex(await screenOf(page));
      await page.evaluate(({ deltas, mode }) => {
        const canvas = document.getElementById('screen');
        for (const deltaY of deltas) {
          canvas.dispatchEvent(new WheelEvent('wheel', { deltaY, deltaMode: mode || 0, bubbles: true, cancelable: true }));
        }
      }, c);
      await settle(page);
      const after = patternIndex(await screenOf(page));
      assert.equal(after - before, c.steps, c.what);
    }
  } finally {
    await context.close();
  }
});

// The clipboard's text once it is what is expected, or what it is after a few seconds.
async function clipboardSoon(page, expected) {
  let text = '';
  for (const until = Date.now() + 5000; Date.now() < until; await page.waitForTimeout(50)) {
    text = await page.evaluate(() => navigator.clipboard.readText());
    if (text === expected) break;
  }
  return text;
}

test('the program editor pastes the page\'s clipboard whole and copies the marked block to it', async () => {
  const { context, page, errors } = await editorOnNewWorld();
  try {
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(page.url()).origin });
    await perform(page, [['key', 'Left'], ['key', 'F2'], ['key', 'o'], ['key', 'Enter']]);
    await waitScreen(page, 'Object Program Editor', 'the program editor');
    // Far more than the key queue holds, in two lines: it goes in whole, line ends as Enter.
    const long = '#say ' + 'x'.repeat(30);
    await page.evaluate((text) => navigator.clipboard.writeText(text), `@guard\r\n${long}`);
    await press(page, 'Control+v');
    const pasted = await waitScreen(page, (d) => d.includes(long), 'the pasted text');
    assert.match(pasted, /@guard/);
    assert.match(rowText(pasted, 22), /Line: 2\/2/);

    // The two lines marked and copied, by Ctrl+C and by Ctrl+Ins.
    for (const copyKey of ['Control+c', 'Control+Insert']) {
      await page.evaluate(() => navigator.clipboard.writeText(''));
      await perform(page, [['key', 'Up'], ['key', 'F7'], ['key', 'Down'], ['key', 'F8']]);
      await press(page, copyKey);
      assert.equal(await clipboardSoon(page, `@guard\n${long}\n`), `@guard\n${long}\n`, copyKey);
      await press(page, 'F9');
    }
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('where the page may not write the clipboard itself (no https), a copy goes through the browser\'s own', async () => {
  const context = await site.browser.newContext({ viewport: { width: 1400, height: 800 } });
  try {
    // Such an address has no navigator.clipboard (the page opened with #plain stands for it).
    await context.addInitScript(() => {
      if (location.hash === '#plain') Object.defineProperty(Navigator.prototype, 'clipboard', { get: () => undefined });
    });
    const { page } = await openPage({ context, hash: '#plain' });
    await context.grantPermissions(['clipboard-read'], { origin: new URL(page.url()).origin });
    await page.click('#new-world');
    await waitScreen(page, editorShown, 'the editor');
    await perform(page, [['key', 'Left'], ['key', 'F2'], ['key', 'o'], ['key', 'Enter'], ['type', '#end'], ['key', 'F7']]);
    await press(page, 'Control+c');
    // Read back in a page of the same site that has the clipboard.
    const reader = await context.newPage();
    await reader.goto(new URL('sw.js', page.url()).href);
    assert.equal(await clipboardSoon(reader, '#end\n'), '#end\n');
  } finally {
    await context.close();
  }
});

test('what the editor writes can be downloaded: a board, a font program, a program text; a text of one\'s own is imported', async () => {
  const { context, page } = await openPage();
  try {
    await page.setInputFiles('#file', { name: 'lines.txt', mimeType: 'text/plain', buffer: Buffer.from('#say from my computer\r\n#end\r\n') });
    await page.waitForFunction(() => window.ovvTest.files().includes('lines.TXT'));
    await page.click('#new-world');
    await waitScreen(page, editorShown, 'the editor');
    // A board exported (T, Export), the font saved from the font editor (Alt+C, S).
    await perform(page, [['drag', [5, 5], [9, 5]], ['key', 't'], ['key', 'Down'], ['key', 'Enter'], ['key', 'Enter']]);
    await perform(page, [['key', 'Alt+c'], ['key', 's'], ['key', 'Enter'], ['key', 'Esc']]);
    // An object whose program is imported from the text (F2) and exported again (F3).
    await perform(page, [['key', 'Left'], ['key', 'F2'], ['key', 'o'], ['key', 'Enter'], ['key', 'F2']]);
    await waitScreen(page, 'lines.TXT', "the text in the program editor's picker");
    await press(page, 'Enter');
    await waitScreen(page, '#say from my computer', 'the text imported');
    await perform(page, [['key', 'F3'], ['key', 'Enter'], ['key', 'Esc'], ['key', 'Esc']]);
    await page.evaluate(() => window.ovvTest.storageIdle());

    const cases = [
      { list: 'boards', file: 'EXPORT.OVB' },
      { list: 'others', file: 'FONT.COM', size: 5027 },
      // The text's two lines went in before the program's one empty line.
      { list: 'others', file: 'EXPORT.TXT', text: '#say from my computer\r\n#end\r\n\r\n' },
    ];
    for (const c of cases) {
      const [download] = await Promise.all([page.waitForEvent('download'),
        page.click(`#${c.list} button[data-name="${c.file}"][data-action="download"]`)]);
      assert.equal(download.suggestedFilename(), c.file);
      const bytes = fs.readFileSync(await download.path());
      assert.ok(bytes.equals(Buffer.from(await page.evaluate((n) => window.ovvTest.read(n), c.file))), `${c.file}: the folder's bytes`);
      if (c.size) assert.equal(bytes.length, c.size, c.file);
      if (c.text) assert.equal(bytes.toString('latin1'), c.text, c.file);
    }
  } finally {
    await context.close();
  }
});

test('keys typed after a click on the panel\'s text still reach the program; its settings keep theirs', async () => {
  const { context, page } = await editorOnNewWorld();
  try {
    await page.evaluate(() => { window.stillThisPage = true; });
    await press(page, 'ArrowRight');  // off the player, where an object may go
    await page.click('#panel h1');
    await press(page, 'F5');
    await waitScreen(page, 'STARTER.OVL', 'the object library, not a reload');
    await press(page, 'Escape');
    await waitScreen(page, editorShown, 'the editor again');
    assert.equal(await page.evaluate(() => window.stillThisPage), true);
    // In the panel's own controls the keys are theirs.
    await page.focus('#video');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.inputValue('#video'), 'color');
    assert.ok(editorShown(await screenOf(page)));
  } finally {
    await context.close();
  }
});

test('a save takes the recovery copy away for good: nothing is offered after a reload', async () => {
  const { context, page } = await editorOnNewWorld();
  try {
    // Each stroke replaces the copy with a newer one; the save then removes it.
    await perform(page, [['drag', [5, 5], [9, 5]], ['drag', [5, 7], [9, 7]], ['drag', [5, 9], [9, 9]]]);
    await page.waitForFunction(() => window.ovvTest.folder('.recovery').length === 1);
    await perform(page, [['key', 's'], ...Array(12).fill(['key', 'Del']), ['type', 'DONE.OVV'], ['key', 'Enter']]);
    await page.waitForFunction(() => window.ovvTest.folder('.recovery').length === 0);
    await page.evaluate(() => window.ovvTest.storageIdle());
    await page.reload();
    await page.evaluate(() => window.ovvTest.ready);
    assert.deepEqual(await page.evaluate(() => window.ovvTest.folder('.recovery')), [], 'no copy is kept');
  } finally {
    await context.close();
  }
});
