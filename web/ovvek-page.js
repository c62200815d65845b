// The page around the two programs, the game (ovvek) and the world editor (vekto): their screen
// on the canvas, keys, pointer and sound, and their one folder kept in the browser's storage
// (IndexedDB). The page plays the launcher's part: it starts a program, and when the editor
// ends asking for a test run, it plays the test world and starts the editor again on it.
// Nothing leaves the browser.
'use strict';

(function () {
  const HOME = '/ovvek';      // the programs' folder, kept in IndexedDB
  const BUNDLE = '/bundle';   // OVV.DAT and the bundled worlds, shipped with the game
  // The editor's recovery copies: browser storage too, beside the folder but not in its lists.
  const RECOVERY = HOME + '/.recovery';
  const UPLOADS = /\.(OVV|OVB|OVS|COM|OVL|TXT)$/i;
  const MAX_UPLOAD_BYTES = 16 << 20;
  const MAX_PASTE = 1 << 20;  // characters: far more than a program of 1024 lines holds
  // The hand-over files of a test run, as the launcher knows them, and the launcher's own
  // folder: what the editor carries across a test run waits there, and the request for one.
  const TEST_WORLD = '~$TEST$~.OVV', TEST_FONT = '~$TEST$~.COM', TEST_NOTES = '~$TEST$~.VKR';
  const TEST_RUN_DIR = '/test-run', TEST_REQUEST = 'test-run';
  // A world named in the address or handed to a program: letters and digits first, then also
  // '_' and '-', so that it can never read as an option.
  const PLAIN_NAME = /^[A-Za-z0-9][A-Za-z0-9_-]{0,31}$/;
  const VIDEO_ANSWERS = { color: 'color', mono: 'mono' };

  const PROGRAMS = {
    ovvek: { factory: 'createOvvek', files: 'ovvek' },
    vekto: { factory: 'createVekto', files: 'vekto' },
  };

  const frame = document.getElementById('frame');
  const canvas = document.getElementById('screen');
  const ctx = canvas.getContext('2d', { alpha: false });
  const statusLine = document.getElementById('status');
  const fileInput = document.getElementById('file');
  const openButton = document.getElementById('open');
  const newButton = document.getElementById('new-world');
  const videoChoice = document.getElementById('video');
  const foldButton = document.getElementById('fold');
  const fullButton = document.getElementById('full');

  // The program instance that owns the folder now: the one running, or the last one that ran.
  // Only it ever writes the folder to the browser's storage, so no stale copy overwrites it.
  let current = null;
  const events = [];
  let wakeSleeper = null;
  let running = false;
  let firstFrameMs = null;
  let filesOpened = 0, runsStarted = 0;
  const runLog = [];  // the programs run, with their arguments, for the tests
  let buffersWithSound = 0, audioBuffers = 0;
  let audio = null;
  let syncing = false, syncAgain = false, syncWaiters = [];
  // Another tab of the page changed the folder while this one was busy: read it again after.
  let folderChangedElsewhere = false;
  let pageStarted = false;  // the folder is read and the bundled files are in it
  let bundled = new Set();
  // The launcher's folder of this start of the editor, carried from one of its runs to the
  // next (each run has a memory of its own); null outside a start.
  let carried = null;

  function setStatus(text, isError) {
    statusLine.textContent = text;
    statusLine.classList.toggle('error', !!isError);
  }
  function FS() { return current.mod.FS; }

  // ---- the screen -------------------------------------------------------------------------

  // The largest scale that fits, never cut off: a whole number of device pixels to a pixel
  // when that fills nearly all of it, otherwise the exact fit drawn with the nearest pixels.
  function fitScreen() {
    const ratio = window.devicePixelRatio || 1;
    const w = frame.clientWidth * ratio, h = frame.clientHeight * ratio;
    if (!w || !h) return;
    const fit = Math.min(w / canvas.width, h / canvas.height);
    const whole = Math.floor(fit);
    const scale = whole >= 1 && whole / fit >= 0.9 ? whole : fit;
    canvas.style.width = Math.floor(canvas.width * scale) / ratio + 'px';
    canvas.style.height = Math.floor(canvas.height * scale) / ratio + 'px';
  }
  window.addEventListener('resize', fitScreen);
  document.addEventListener('fullscreenchange', () => {
    fitScreen();
    if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
  });

  // In full screen the page asks for every key (Esc held leaves), so that the browser's own
  // keys (Ctrl+W, Ctrl+T, Ctrl+N) reach the programs there.
  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (frame.requestFullscreen) {
      frame.requestFullscreen()
        .then(() => (navigator.keyboard && navigator.keyboard.lock ? navigator.keyboard.lock() : null))
        .catch(() => {});
    }
  }

  function setFolded(folded) {
    document.body.classList.toggle('folded', folded);
    foldButton.textContent = folded ? '\u25C0' : '\u25B6';
    foldButton.title = folded ? 'Show the panel' : 'Fold the panel away';
    try {
      localStorage.setItem('ovvek.folded', folded ? '1' : '');
    } catch (e) { /* a page without storage folds for this visit only */ }
    fitScreen();
  }
  foldButton.addEventListener('click', () => {
    setFolded(!document.body.classList.contains('folded'));
    if (running) frame.focus();
  });
  fullButton.addEventListener('click', toggleFullscreen);

  // ---- keys, pointer and sound ------------------------------------------------------------

  // Browsers let sound start only after the user has done something: the first key or click.
  function startAudio() {
    if (audio || !window.AudioContext) return;
    try {
      const context = new AudioContext();
      const node = context.createScriptProcessor(1024, 0, 1);
      node.onaudioprocess = (e) => {
        const out = e.outputBuffer.getChannelData(0);
        const mod = running ? current.mod : null;
        const p = mod ? mod._ovv_web_audio_fill(out.length) : 0;
        if (!p) {
          out.fill(0);
          return;
        }
        const samples = new Int16Array(mod.HEAPU8.buffer, p, out.length);
        let sounding = false;
        for (let i = 0; i < out.length; ++i) {
          out[i] = samples[i] / 32768;
          sounding = sounding || samples[i] !== 0;
        }
        if (sounding) ++buffersWithSound;
        ++audioBuffers;
      };
      node.connect(context.destination);
      audio = { context, node };
      if (running) current.mod._ovv_web_audio_start(context.sampleRate);
    } catch (e) {
      audio = { failed: true };
    }
  }

  function modifiers(e) {
    const altGraph = e.getModifierState && e.getModifierState('AltGraph');
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey && !altGraph ? 2 : 0) | (e.altKey && !altGraph ? 4 : 0);
  }

  // Keys the page leaves to the browser: its developer tools and its own full screen.
  const BROWSER_KEYS = new Set(['F11', 'F12']);

  function wake() {
    if (!wakeSleeper) return;
    const w = wakeSleeper;
    wakeSleeper = null;
    w();
  }
  function post(kind, code, text, flags) {
    events.push({ kind, code, text, flags });
    wake();
  }

  // While a program runs, the keys are its own wherever they are typed, but in the panel's
  // buttons and settings (a click on the panel's text leaves no key to the browser).
  function forProgram(e) {
    if (!running) return false;
    const t = e.target;
    return t === frame || t === document.body || t === document.documentElement || !(t instanceof Element) ||
           !t.closest('button, input, select, textarea, a');
  }
  // Ctrl+V is the browser's: it gives the clipboard's text as a paste, which goes to the
  // program whole.
  const isPasteKey = (e) => modifiers(e) === 2 && (e.code === 'KeyV' || e.key === 'v' || e.key === 'V');

  document.addEventListener('keydown', (e) => {
    if (!forProgram(e) || BROWSER_KEYS.has(e.code)) return;
    if (document.activeElement !== frame) frame.focus();
    startAudio();
    if (isPasteKey(e)) return;
    e.preventDefault();
    if ((e.code === 'Enter' || e.code === 'NumpadEnter') && (modifiers(e) & 4)) {
      if (!e.repeat) toggleFullscreen();
      return;
    }
    const text = [...e.key].length === 1 ? e.key : '';
    const numLock = e.getModifierState && e.getModifierState('NumLock');
    post(1, e.code, text, modifiers(e) * 16 | (e.repeat ? 256 : 0) | (numLock ? 512 : 0));
  });
  document.addEventListener('keyup', (e) => {
    if (!forProgram(e)) return;
    e.preventDefault();
    post(2, e.code, '', 0);
  });
  document.addEventListener('paste', (e) => {
    if (!forProgram(e)) return;
    e.preventDefault();
    const text = e.clipboardData ? e.clipboardData.getData('text/plain') : '';
    if (text.length > MAX_PASTE) {
      setStatus('The clipboard holds more text than a program takes at once.', true);
      return;
    }
    post(9, '', text, 0);
  });

  // What a program copies goes to the system's clipboard; where the page may not write it
  // directly (an address that is not https or this computer's), through the browser's copy.
  let lastCopied = null;
  function copyToClipboard(text) {
    lastCopied = text;
    const throughCopyEvent = () => {
      const give = (e) => {
        e.preventDefault();
        e.clipboardData.setData('text/plain', text);
      };
      document.addEventListener('copy', give, { once: true, capture: true });
      try {
        document.execCommand('copy');
      } catch (err) { /* no clipboard to be had */ }
      document.removeEventListener('copy', give, { capture: true });
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(throughCopyEvent);
    } else {
      throughCopyEvent();
    }
  }
  frame.addEventListener('blur', () => {
    if (running) post(3, '', '', 0);
  });

  // The pointer in the canvas's own pixels: the program finds the cell.
  const BUTTONS = [1, 4, 2];  // the page's left, middle, right as the machine's bits
  let pointerButtons = 0;
  function pointerFlags(kind, e, button) {
    const r = canvas.getBoundingClientRect();
    const x = Math.min(canvas.width - 1, Math.max(0, Math.floor((e.clientX - r.left) * canvas.width / r.width)));
    const y = Math.min(canvas.height - 1, Math.max(0, Math.floor((e.clientY - r.top) * canvas.height / r.height)));
    return kind | button << 4 | x << 8 | y << 18;
  }
  function insideCanvas(e) {
    const r = canvas.getBoundingClientRect();
    return e.clientX >= r.left && e.clientX < r.right && e.clientY >= r.top && e.clientY < r.bottom;
  }
  frame.addEventListener('mousedown', (e) => {
    frame.focus();
    if (!running || !insideCanvas(e)) return;
    e.preventDefault();
    startAudio();
    const button = BUTTONS[e.button] || 0;
    if (!button) return;
    pointerButtons |= button;
    post(4, '', '', pointerFlags(4, e, button));
  });
  window.addEventListener('mouseup', (e) => {
    const button = BUTTONS[e.button] || 0;
    if (!running || !(pointerButtons & button)) return;
    pointerButtons &= ~button;
    post(5, '', '', pointerFlags(5, e, button));
  });
  frame.addEventListener('mousemove', (e) => {
    if (!running || !pointerButtons) return;
    post(6, '', '', pointerFlags(6, e, pointerButtons & 1 ? 1 : pointerButtons & 2 ? 2 : 4));
  });
  // A mouse's wheel gives a large step a notch (53 to 120 pixels as browsers count); a touch
  // pad or a fine wheel gives many small ones, which count as a notch for every 100 pixels.
  const WHEEL_NOTCH = 100, WHEEL_COARSE = 40, WHEEL_STROKE_MS = 500;
  let wheelRest = 0, wheelLast = 0;
  frame.addEventListener('wheel', (e) => {
    if (!running) return;
    e.preventDefault();
    const pixels = e.deltaY * (e.deltaMode === 1 ? 16 : e.deltaMode === 2 ? WHEEL_NOTCH : 1);
    if (!pixels) return;
    if (Math.abs(pixels) >= WHEEL_COARSE) {
      wheelRest = 0;
      post(pixels < 0 ? 7 : 8, '', '', 0);
      return;
    }
    // What is left of a stroke that turned back or ended a while ago counts for nothing.
    if (Math.sign(wheelRest) !== Math.sign(pixels) || e.timeStamp - wheelLast > WHEEL_STROKE_MS) wheelRest = 0;
    wheelLast = e.timeStamp;
    wheelRest += pixels;
    while (Math.abs(wheelRest) >= WHEEL_NOTCH) {
      post(wheelRest < 0 ? 7 : 8, '', '', 0);
      wheelRest -= Math.sign(wheelRest) * WHEEL_NOTCH;
    }
  }, { passive: false });
  frame.addEventListener('contextmenu', (e) => {
    if (running) e.preventDefault();
  });

  document.addEventListener('visibilitychange', () => {
    if (audio && audio.context) (document.hidden ? audio.context.suspend() : audio.context.resume()).catch(() => {});
    if (!document.hidden) wake();
  });

  // ---- what the programs call (frontends/web) ---------------------------------------------

  function hooksFor(instance) {
    return {
      nextEvent(codePtr, codeSize, textPtr, textSize) {
        const e = events.shift();
        if (!e) return 0;
        instance.mod.stringToUTF8(e.code, codePtr, codeSize);
        instance.mod.stringToUTF8(e.text, textPtr, textSize);
        instance.pasted = e.kind === 9 ? e.text : '';
        return e.kind | e.flags;
      },
      // The text of the paste just given, in a block of the program's own (it frees it).
      pastedText() {
        const bytes = new TextEncoder().encode(instance.pasted || '');
        instance.pasted = '';
        const p = instance.mod._malloc(bytes.length + 1);
        instance.mod.HEAPU8.set(bytes, p);
        instance.mod.HEAPU8[p + bytes.length] = 0;
        return p;
      },
      copied(ptr) { copyToClipboard(instance.mod.UTF8ToString(ptr)); },
      show(ptr, width, height, x, y, w, h, border) {
        if (canvas.width !== width || canvas.height !== height) {
          canvas.width = width;
          canvas.height = height;
          fitScreen();
        }
        const pixels = new Uint8ClampedArray(instance.mod.HEAPU8.buffer, ptr, width * height * 4);
        ctx.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
        frame.style.background = '#' + border.toString(16).padStart(6, '0');
        if (firstFrameMs === null) firstFrameMs = performance.now();
      },
      // The program waits: the page runs. An event ends the wait early; a page in the
      // background sleeps until it is shown again, so that it costs nothing meanwhile.
      sleep(ms) {
        return new Promise((resolve) => {
          let timer = null;
          const done = () => {
            if (timer !== null) clearTimeout(timer);
            if (wakeSleeper === done) wakeSleeper = null;
            resolve();
          };
          wakeSleeper = done;
          if (events.length) {
            done();
          } else if (!document.hidden) {
            timer = setTimeout(done, ms);
          }
        });
      },
      started() {
        running = true;
        frame.classList.add('running');
        if (audio && audio.context) instance.mod._ovv_web_audio_start(audio.context.sampleRate);
        fitScreen();
      },
      ended() {
        running = false;
        frame.classList.remove('running');
      },
    };
  }

  // ---- the programs -----------------------------------------------------------------------

  const loaded = {};  // per program: its factory, compiled code and data, once fetched

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error('cannot load ' + src));
      document.head.appendChild(s);
    });
  }
  async function fetchBytes(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error('cannot load ' + url);
    return response.arrayBuffer();
  }
  function loadProgram(kind) {
    if (!loaded[kind]) {
      const p = PROGRAMS[kind];
      loaded[kind] = Promise.all([
        loadScript(p.files + '.js'),
        fetchBytes(p.files + '.wasm').then((b) => WebAssembly.compile(b)),
        fetchBytes(p.files + '.data'),
      ]).then(([, wasm, data]) => ({ factory: window[p.factory], wasm, data }));
      loaded[kind].catch(() => { loaded[kind] = null; });
    }
    return loaded[kind];
  }

  // A fresh instance of a program, with the folder read in from the browser's storage. Each
  // program runs once in an instance, as a program starts afresh on a PC.
  async function newInstance(kind) {
    const program = await loadProgram(kind);
    const instance = { kind, mod: null, state: 'idle' };
    const hooks = hooksFor(instance);
    instance.mod = await program.factory({
      ovvPage: hooks,
      noInitialRun: true,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(program.wasm, imports).then((i) => receive(i, program.wasm));
        return {};
      },
      getPreloadedPackage: () => program.data.slice(0),
      preRun: [(mod) => {
        // The editor finds its installed data beside its program, as on the desktop.
        mod.FS.symlink('/usr/bin/' + kind, '/proc/self/exe');
        mod.ENV.VEKTO_RECOVERY_DIR = RECOVERY;
        if (kind === 'vekto' && carried) {
          mod.FS.mkdir(TEST_RUN_DIR, 0o700);
          for (const [name, bytes] of carried) mod.FS.writeFile(TEST_RUN_DIR + '/' + name, bytes);
          mod.ENV.VEKTO_TEST_RUN_DIR = TEST_RUN_DIR;
        }
      }],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    });
    const fs = instance.mod.FS;
    fs.mkdir(HOME);
    fs.mount(instance.mod.IDBFS, {}, HOME);
    watchFolder(instance);
    if (!await readFolder(instance)) setStatus('This browser keeps no files for the page; they last until it is closed.', true);
    if (kind === 'vekto') copyLibrary(fs);
    return instance;
  }

  // The folder as the program left it goes to the browser's storage; then another program
  // may read it.
  async function handOver() {
    if (!current) return;
    syncStorage();
    await storageIdle();
  }

  async function takeInstance(kind) {
    if (current && current.state === 'idle' && current.kind === kind) return current;
    await handOver();
    const instance = await newInstance(kind);
    current = instance;
    return instance;
  }

  function argv(mod, args) {
    const all = [args.program, ...args.list];
    const pointers = all.map((a) => {
      const size = a.length * 4 + 1;
      const p = mod._malloc(size);
      mod.stringToUTF8(a, p, size);
      return p;
    });
    const table = mod._malloc((pointers.length + 1) * 4);
    pointers.forEach((p, i) => { mod.HEAPU32[(table >> 2) + i] = p; });
    mod.HEAPU32[(table >> 2) + pointers.length] = 0;
    return { argc: all.length, table };
  }

  // Runs a program to its end in the folder; its exit status.
  async function run(kind, args) {
    const instance = await takeInstance(kind);
    instance.state = 'running';
    events.length = 0;
    pointerButtons = 0;
    ++runsStarted;
    runLog.push([kind, ...args]);
    frame.focus();
    instance.mod.FS.chdir(HOME);
    const { argc, table } = argv(instance.mod, { program: kind, list: args });
    let status;
    try {
      status = await instance.mod.ccall('main', 'number', ['number', 'number'], [argc, table], { async: true });
    } catch (e) {
      status = e && e.name === 'ExitStatus' ? e.status : -1;
      if (status === -1) setStatus('The program stopped: ' + e, true);
    }
    running = false;
    frame.classList.remove('running');
    instance.state = 'ended';
    syncStorage();
    await storageIdle();
    return status;
  }

  function gameOptions() {
    const answer = VIDEO_ANSWERS[videoChoice.value];
    return answer ? ['--video=' + answer] : [];
  }

  let busy = false;  // a program (or the editor's test runs) is under way
  async function session(what, body) {
    if (busy) {
      setStatus('Finish the ' + what + ' that is running first (Q in either program ends it).');
      return;
    }
    busy = true;
    try {
      await body();
    } finally {
      busy = false;
      history.replaceState(null, '', location.pathname + location.search);
      if (folderChangedElsewhere) readFolderAgain();
      refreshLists();
    }
  }

  async function play(world) {
    await session('program', async () => {
      history.replaceState(null, '', '#play=' + encodeURIComponent(world));
      setStatus('Playing ' + world + '.');
      if (await run('ovvek', [...gameOptions(), world]) !== -1) setStatus('The game has ended. Choose a world to play or to make.');
    });
  }

  function exists(name) { return listed(FS(), home(name)); }
  // What an editor's run left in the launcher's folder, to carry to its next run.
  function takeCarried(instance) {
    const fs = instance.mod.FS, taken = new Map();
    try {
      for (const name of fs.readdir(TEST_RUN_DIR)) {
        const path = TEST_RUN_DIR + '/' + name;
        if (name !== '.' && name !== '..' && fs.isFile(fs.stat(path).mode)) taken.set(name, fs.readFile(path));
      }
    } catch (e) { /* no folder: nothing carried */ }
    return taken;
  }
  // A test run is carried out only when the editor asked for one in the launcher's folder:
  // hand-over files found in the folder (planted, or left by a run cut short) are the editor's
  // to offer, and never start the game.
  function testRequested() { return carried.has(TEST_REQUEST) && exists(TEST_WORLD) && exists(TEST_NOTES); }

  // The editor as its launcher runs it: with the mark, and around every test run it asks for.
  async function edit(world) {
    await session('program', async () => {
      carried = new Map();  // made afresh for each start, as the launcher's folder is
      history.replaceState(null, '', world ? '#edit=' + encodeURIComponent(world) : location.pathname);
      setStatus(world ? 'Making ' + world + '.' : 'Making a new world.');
      const editor = async (target) => {
        const status = await run('vekto', ['&' + target]);
        carried = takeCarried(current);
        return status;
      };
      try {
        let status = await editor(world ? world + '.OVV' : '');
        while (status === 0 && testRequested()) {
          setStatus('Test run: playing the world as it is. Quit play to go back to the editor.');
          const font = exists(TEST_FONT) ? ['--font', TEST_FONT] : [];
          await run('ovvek', [...gameOptions(), '--play', ...font, '--', TEST_WORLD]);
          setStatus('Back in the editor after the test run.');
          status = await editor(TEST_WORLD);
        }
        if (status !== -1) setStatus('The editor has ended. Choose a world to play or to make.');
      } finally {
        carried = null;
      }
    });
  }

  // ---- the folder in the browser's storage ------------------------------------------------

  function home(name) { return HOME + '/' + name; }
  function filesInHome() {
    if (!current) return [];
    const fs = FS();
    return fs.readdir(HOME).filter((n) => n !== '.' && n !== '..' && fs.isFile(fs.stat(home(n)).mode)).sort();
  }
  function findInHome(name) {
    const upper = name.toUpperCase();
    return filesInHome().find((n) => n.toUpperCase() === upper);
  }

  // Only the files this page changed go to the browser's storage, one by one: another tab of
  // the page works in the same folder, and what it saved is never taken away or overwritten
  // by this one's older view of it.
  function pushChanges(instance, done) {
    const paths = [...instance.dirty].sort();
    instance.dirty.clear();
    if (!paths.length) return done(null);
    const { FS: fs, IDBFS: idb } = instance.mod;
    let finished = false;
    const finish = (err) => {
      if (finished) return;
      finished = true;
      if (err) paths.forEach((p) => instance.dirty.add(p));  // tried again with the next change
      done(err);
    };
    idb.getDB(HOME, (err, db) => {
      if (err) return finish(err);
      let tx;
      try {
        tx = db.transaction([idb.DB_STORE_NAME], 'readwrite');
      } catch (e) {
        return finish(e);
      }
      const store = tx.objectStore(idb.DB_STORE_NAME);
      let failed = null;
      const step = (e) => { failed = failed || e; };
      tx.oncomplete = () => finish(failed);
      tx.onabort = () => finish(failed || tx.error || new Error('the storage refused the change'));
      for (const path of paths) {
        if (listed(fs, path)) {
          idb.loadLocalEntry(path, (e, entry) => (e ? step(e) : idb.storeRemoteEntry(store, path, entry, step)));
        } else {
          idb.removeRemoteEntry(store, path, step);
        }
      }
    });
  }

  function syncStorage() {
    if (!current) return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    const instance = current;
    // Other tabs read the folder again only when something of it was written.
    const pushed = instance.dirty.size > 0;
    pushChanges(instance, (err) => {
      syncing = false;
      if (err) setStatus('Could not keep the files in this browser: ' + err, true);
      else if (folderChannel && pushed) folderChannel.postMessage('changed');
      const again = syncAgain || instance.dirty.size > 0;
      syncAgain = false;
      if (again && !err) {
        syncStorage();
        return;
      }
      const waiters = syncWaiters;
      syncWaiters = [];
      waiters.forEach((w) => w());
      refreshLists();
    });
  }
  function storageIdle() {
    if (!syncing && !syncAgain && !(current && current.dirty.size)) return Promise.resolve();
    return new Promise((resolve) => {
      syncWaiters.push(resolve);
      if (!syncing) syncStorage();
    });
  }

  // The folder as the browser keeps it, into an instance (one that runs nothing).
  function readFolder(instance) {
    instance.reading = true;
    return new Promise((resolve) => instance.mod.FS.syncfs(true, (err) => {
      instance.reading = false;
      resolve(!err);
    }));
  }
  // Another tab changed the folder: the lists show it, once nothing runs here.
  async function readFolderAgain() {
    folderChangedElsewhere = false;
    await storageIdle();
    // Reading the folder takes away what this tab could not keep yet: not while it has some.
    if (busy || !current || current.state === 'running' || current.dirty.size) {
      folderChangedElsewhere = true;
      return;
    }
    await readFolder(current);
    refreshLists();
  }
  const folderChannel = window.BroadcastChannel ? new BroadcastChannel('ovvek-folder') : null;
  if (folderChannel) folderChannel.onmessage = () => { if (pageStarted) readFolderAgain(); };

  // Whether the folder lists the file. Its list, not a look-up by name: this file system
  // keeps a file that was renamed over in its table of names, and a look-up finds that one
  // again once the file that replaced it is removed.
  function listed(fs, path) {
    const at = path.lastIndexOf('/');
    try {
      return fs.readdir(path.slice(0, at) || '/').includes(path.slice(at + 1));
    } catch (e) {
      return false;
    }
  }

  // Every file a program (or the page) writes, renames or removes in the folder goes to the
  // browser's storage as soon as the program lets the page run again.
  function watchFolder(instance) {
    const fs = instance.mod.FS;
    instance.dirty = new Set();
    const absolute = (p) => {
      const parts = [];
      for (const part of (p.startsWith('/') ? p : fs.cwd() + '/' + p).split('/')) {
        if (part === '..') parts.pop();
        else if (part && part !== '.') parts.push(part);
      }
      return '/' + parts.join('/');
    };
    const mark = (p) => {
      if (typeof p !== 'string' || instance.reading) return;
      const path = absolute(p);
      if (!path.startsWith(HOME + '/')) return;
      // A folder inside it goes with its first file.
      for (let at = path; at.length > HOME.length; at = at.slice(0, at.lastIndexOf('/'))) instance.dirty.add(at);
      if (current !== instance || instance.scheduled) return;
      instance.scheduled = true;
      setTimeout(() => {
        instance.scheduled = false;
        if (current === instance) syncStorage();
      }, 0);
    };
    const wrap = (name, touched) => {
      const original = fs[name];
      fs[name] = function () {
        const result = original.apply(this, arguments);
        touched.apply(null, arguments);
        return result;
      };
    };
    wrap('rename', (from, to) => { mark(from); mark(to); });
    wrap('unlink', mark);
    wrap('rmdir', mark);
    wrap('mkdir', mark);
    wrap('close', (stream) => { if (stream && (stream.flags & 3) !== 0) mark(stream.path); });
  }

  function copyBundle() {
    const fs = FS();
    bundled = new Set([LIBRARY]);
    for (const name of fs.readdir(BUNDLE)) {
      if (name === '.' || name === '..') continue;
      bundled.add(name.toUpperCase());
      const isResource = name.toUpperCase() === 'OVV.DAT';
      // The bundled worlds are copied in once and never overwritten: the player's copy may
      // hold the high scores' world state. The help texts always come fresh with the page.
      if (!isResource && findInHome(name)) continue;
      fs.writeFile(home(isResource ? (findInHome(name) || name) : name), fs.readFile(BUNDLE + '/' + name));
    }
  }

  // The sample object library comes with the editor, for F5 in the folder (where the editor
  // looks for libraries); a copy of one's own is never overwritten.
  const LIBRARY = 'STARTER.OVL';
  function copyLibrary(fs) {
    const have = fs.readdir(HOME).some((n) => n.toUpperCase() === LIBRARY);
    if (!have) fs.writeFile(home(LIBRARY), fs.readFile('/usr/share/vekto/' + LIBRARY));
  }

  // ---- lists ------------------------------------------------------------------------------

  function download(name) {
    const bytes = FS().readFile(home(name));
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    if (running) frame.focus();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  function remove(name) {
    if (busy) {
      setStatus('Files are removed while no program runs.');
      return;
    }
    if (!confirm('Remove ' + name + ' from this browser? It cannot be brought back.')) return;
    FS().unlink(home(name));
    setStatus('Removed ' + name + '.');
    syncStorage();
    refreshLists();
  }

  function button(label, name, action, kind) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.dataset.name = name;
    if (kind) b.dataset.action = kind;
    b.addEventListener('click', () => action(name));
    return b;
  }

  // Each entry: its name (a click on it does the first action) and its buttons.
  function listInto(id, entries) {
    const list = document.getElementById(id);
    list.textContent = '';
    if (!entries.length) {
      const li = document.createElement('li');
      li.className = 'empty';
      li.textContent = 'none yet';
      list.appendChild(li);
      return;
    }
    for (const entry of entries) {
      const li = document.createElement('li');
      const label = button(entry.label, entry.key, entry.actions[0].action, 'name');
      label.className = 'name';
      li.appendChild(label);
      const buttons = document.createElement('span');
      buttons.className = 'buttons';
      for (const a of entry.actions) buttons.appendChild(button(a.label, entry.key, a.action, a.kind));
      li.appendChild(buttons);
      list.appendChild(li);
    }
  }

  function refreshLists() {
    let files = [];
    try {
      files = filesInHome();
    } catch (e) {
      return;
    }
    const stem = (n) => n.replace(/\.[^.]*$/, '');
    const worlds = files.filter((n) => /\.OVV$/i.test(n) && !n.startsWith('~'));
    listInto('worlds', worlds.map((n) => {
      const actions = [
        { label: 'Play', kind: 'play', action: () => play(stem(n)) },
        { label: 'Make', kind: 'make', action: () => edit(stem(n)) },
        { label: '\u2193', kind: 'download', action: () => download(n) },
      ];
      if (!bundled.has(n.toUpperCase())) actions.push({ label: '\u2715', kind: 'remove', action: () => remove(n) });
      return { label: stem(n), key: stem(n), actions };
    }));
    const entries = (pattern) => files.filter((n) => pattern.test(n)).map((n) => ({
      label: n,
      key: n,
      actions: [{ label: '\u2193', kind: 'download', action: download },
                ...(bundled.has(n.toUpperCase()) ? [] : [{ label: '\u2715', kind: 'remove', action: remove }])],
    }));
    listInto('saves', entries(/\.OVS$/i));
    listInto('boards', entries(/\.OVB$/i));
    listInto('others', entries(/^[^~].*\.(COM|OVL|TXT)$/i));
    for (const b of document.querySelectorAll('#panel button[data-action="download"]')) b.title = 'Download';
    for (const b of document.querySelectorAll('#panel button[data-action="remove"]')) b.title = 'Remove';
  }

  // ---- opening files of one's own ---------------------------------------------------------

  // A name the folder can hold: the file's own name without any folder, in letters, digits,
  // '-' and '_' only, beginning with a letter or digit, with one of the extensions read here.
  function safeName(name) {
    const base = String(name).split(/[\\/]/).pop();
    const m = /^(.*)\.(ovv|ovb|ovs|com|ovl|txt)$/i.exec(base);
    if (!m) return null;
    const stem = m[1].replace(/[^A-Za-z0-9_-]/g, '_').replace(/^[_-]+/, '').slice(0, 32);
    if (!stem) return null;
    return stem + '.' + m[2].toUpperCase();
  }

  async function openFiles(files) {
    const taken = [];
    for (const file of files) {
      const name = safeName(file.name);
      if (!name || !UPLOADS.test(name)) {
        setStatus(file.name + ' is not a world, board, saved game, font program, object library or program text (.OVV, .OVB, .OVS, .COM, .OVL, .TXT).', true);
        continue;
      }
      if (file.size > MAX_UPLOAD_BYTES) {
        setStatus(file.name + ' is too large for a world.', true);
        continue;
      }
      const existing = findInHome(name);
      if (existing && !confirm(existing + ' is already here. Replace it?')) continue;
      const bytes = new Uint8Array(await file.arrayBuffer());
      FS().writeFile(home(existing || name), bytes);
      taken.push(existing || name);
    }
    filesOpened += files.length;
    if (taken.length) {
      syncStorage();
      setStatus('Kept in this browser: ' + taken.join(', ') +
                (running ? '. The program that runs sees it at once.' : '. Play it or make it from the list.'));
    }
    refreshLists();
  }
  openButton.addEventListener('click', () => fileInput.click());
  fileInput.addEventListener('change', () => {
    openFiles([...fileInput.files]).finally(() => {
      fileInput.value = '';
      if (running) frame.focus();
    });
  });
  newButton.addEventListener('click', () => edit(null));

  // ---- the opening question ---------------------------------------------------------------

  try {
    videoChoice.value = localStorage.getItem('ovvek.video') || '';
    if (localStorage.getItem('ovvek.folded')) setFolded(true);
  } catch (e) { /* no storage: the game asks */ }
  videoChoice.addEventListener('change', () => {
    try {
      localStorage.setItem('ovvek.video', videoChoice.value);
    } catch (e) { /* kept for this visit only */ }
  });

  // ---- start ------------------------------------------------------------------------------

  // Only a world of the folder can be named in the address: a plain name, no path, no option.
  function worldInHash() {
    const m = /^#(play|edit)=(.*)$/.exec(location.hash);
    if (!m) return null;
    let name;
    try {
      name = decodeURIComponent(m[2]);
    } catch (e) {
      return null;
    }
    if (!PLAIN_NAME.test(name) || !findInHome(name + '.OVV')) return null;
    return { action: m[1], name };
  }

  async function start() {
    try {
      current = await newInstance('ovvek');
    } catch (e) {
      setStatus('The page could not load its programs: ' + e, true);
      return;
    }
    copyBundle();
    try {
      FS().mkdir(RECOVERY, 0o700);
    } catch (e) { /* there already */ }
    syncStorage();
    refreshLists();
    pageStarted = true;
    openButton.disabled = newButton.disabled = false;
    setStatus('Choose a world to play or to make.');
    fitScreen();
    readyResolve();
    followAddress();
    // The editor's code is fetched while the user chooses.
    loadProgram('vekto').catch(() => {});
  }

  // The address starts the world it names, at the start and when it is changed afterwards.
  function followAddress() {
    const wanted = worldInHash();
    if (wanted) {
      (wanted.action === 'play' ? play : edit)(wanted.name);
    } else if (location.hash) {
      if (!busy) history.replaceState(null, '', location.pathname + location.search);
      setStatus('The address names no world of this browser\'s folder. Choose one.');
    }
  }
  window.addEventListener('hashchange', () => { if (pageStarted) followAddress(); });

  let readyResolve;
  const readyPromise = new Promise((r) => { readyResolve = r; });

  // A small hook for the tests in a real browser: the screen as text, the storage, timings.
  window.ovvTest = {
    ready: readyPromise,
    screen: () => (running ? current.mod.UTF8ToString(current.mod._ovv_web_screen_dump()) : ''),
    running: () => running,
    program: () => (running ? current.kind : null),
    busy: () => busy,
    runsStarted: () => runsStarted,
    runs: () => runLog.slice(),
    ticks: () => (running ? current.mod._ovv_web_ticks() : 0),
    // Every key and pointer event given has been read by the program.
    settled: () => !running || (!events.length && !current.mod._ovv_web_events_waiting()),
    files: () => filesInHome(),
    folder: (path) => FS().readdir(HOME + (path ? '/' + path : '')).filter((n) => n !== '.' && n !== '..'),
    read: (name) => Array.from(FS().readFile(home(name))),
    size: (name) => FS().stat(home(name)).size,
    filesOpened: () => filesOpened,
    // Sound buffers the page has played, and how many of them were not silence.
    sound: () => ({ buffers: audioBuffers, sounding: buffersWithSound, state: audio && audio.context ? audio.context.state : 'none' }),
    storageIdle,
    firstFrameMs: () => firstFrameMs,
  };

  fitScreen();
  start();

  // Once loaded, the page starts without a network (where the browser allows it a worker).
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
})();
