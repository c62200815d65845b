// The page around the game: its screen on the canvas, keys, sound, and the game's folder kept
// in the browser's storage (IndexedDB). Nothing leaves the browser.
'use strict';

(function () {
  const HOME = '/ovvek';      // the game's folder, kept in IndexedDB
  const BUNDLE = '/bundle';   // OVV.DAT and the bundled worlds, shipped with the page
  const UPLOADS = /\.(OVV|OVB|OVS)$/i;
  const MAX_UPLOAD_BYTES = 16 << 20;

  const frame = document.getElementById('frame');
  const canvas = document.getElementById('screen');
  const ctx = canvas.getContext('2d', { alpha: false });
  const statusLine = document.getElementById('status');
  const fileInput = document.getElementById('file');
  const openButton = document.getElementById('open');

  let FS = null, IDBFS = null;  // Emscripten's file system, once the program has loaded
  const keyEvents = [];
  let wakeSleeper = null;
  let running = false, ended = false;
  let firstFrameMs = null;
  let filesOpened = 0;
  let buffersWithSound = 0, audioBuffers = 0;
  let audio = null;
  let syncing = false, syncAgain = false, changePending = false, syncWaiters = [];

  function setStatus(text, isError) {
    statusLine.textContent = text;
    statusLine.classList.toggle('error', !!isError);
  }

  // ---- the screen -------------------------------------------------------------------------

  // The largest whole scale that fits: the adapter's pixels stay square and sharp.
  function fitScreen() {
    const w = frame.clientWidth, h = frame.clientHeight - (running ? 0 : 40);
    const scale = Math.max(1, Math.floor(Math.min(w / canvas.width, h / canvas.height)));
    canvas.style.width = canvas.width * scale + 'px';
    canvas.style.height = canvas.height * scale + 'px';
  }
  window.addEventListener('resize', fitScreen);
  document.addEventListener('fullscreenchange', fitScreen);

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (frame.requestFullscreen) {
      frame.requestFullscreen().catch(() => {});
    }
  }

  // ---- keys and sound ---------------------------------------------------------------------

  // Browsers let sound start only after the player has done something: the first key.
  function startAudio() {
    if (audio || !window.AudioContext) return;
    try {
      const context = new AudioContext();
      const node = context.createScriptProcessor(1024, 0, 1);
      Module._ovv_web_audio_start(context.sampleRate);
      node.onaudioprocess = (e) => {
        const out = e.outputBuffer.getChannelData(0);
        const p = running ? Module._ovv_web_audio_fill(out.length) : 0;
        if (!p) {
          out.fill(0);
          return;
        }
        const samples = new Int16Array(Module.HEAPU8.buffer, p, out.length);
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
    } catch (e) {
      audio = { failed: true };
    }
  }

  function modifiers(e) {
    const altGraph = e.getModifierState && e.getModifierState('AltGraph');
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey && !altGraph ? 2 : 0) | (e.altKey && !altGraph ? 4 : 0);
  }

  // Keys the browser keeps for itself: its developer tools and its own full screen.
  const BROWSER_KEYS = new Set(['F11', 'F12']);

  function wake() {
    if (!wakeSleeper) return;
    const w = wakeSleeper;
    wakeSleeper = null;
    w();
  }

  frame.addEventListener('keydown', (e) => {
    if (!running || BROWSER_KEYS.has(e.code)) return;
    e.preventDefault();
    startAudio();
    if ((e.code === 'Enter' || e.code === 'NumpadEnter') && (modifiers(e) & 4)) {
      if (!e.repeat) toggleFullscreen();
      return;
    }
    const text = [...e.key].length === 1 ? e.key : '';
    const numLock = e.getModifierState && e.getModifierState('NumLock');
    keyEvents.push({ kind: 1, code: e.code, text, flags: modifiers(e) * 16 | (e.repeat ? 256 : 0) | (numLock ? 512 : 0) });
    wake();
  });
  frame.addEventListener('keyup', (e) => {
    if (!running) return;
    e.preventDefault();
    keyEvents.push({ kind: 2, code: e.code, text: '', flags: 0 });
    wake();
  });
  frame.addEventListener('blur', () => {
    if (running) keyEvents.push({ kind: 3, code: '', text: '', flags: 0 });
  });
  frame.addEventListener('mousedown', () => frame.focus());

  document.addEventListener('visibilitychange', () => {
    if (audio && audio.context) (document.hidden ? audio.context.suspend() : audio.context.resume()).catch(() => {});
    if (!document.hidden) wake();
  });

  // ---- what the game calls (frontends/web) ------------------------------------------------

  const ovvPage = {
    nextEvent(codePtr, codeSize, textPtr, textSize) {
      const e = keyEvents.shift();
      if (!e) return 0;
      Module.stringToUTF8(e.code, codePtr, codeSize);
      Module.stringToUTF8(e.text, textPtr, textSize);
      return e.kind | e.flags;
    },
    show(ptr, width, height, x, y, w, h, border) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        fitScreen();
      }
      const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, ptr, width * height * 4);
      ctx.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
      frame.style.background = '#' + border.toString(16).padStart(6, '0');
      if (firstFrameMs === null) firstFrameMs = performance.now();
    },
    // The program waits: the page runs. A key ends the wait early; a page in the background
    // sleeps until it is shown again, so that it costs nothing meanwhile.
    sleep(ms) {
      return new Promise((resolve) => {
        let timer = null;
        const done = () => {
          if (timer !== null) clearTimeout(timer);
          if (wakeSleeper === done) wakeSleeper = null;
          resolve();
        };
        wakeSleeper = done;
        if (keyEvents.length) {
          done();
        } else if (!document.hidden) {
          timer = setTimeout(done, ms);
        }
      });
    },
    started() {
      running = true;
      frame.classList.add('running');
      fitScreen();
    },
    ended() {
      running = false;
      ended = true;
      frame.classList.remove('running');
      history.replaceState(null, '', location.pathname + location.search);
      setStatus('The game has ended. Choose a world to play again.');
      fitScreen();
      refreshLists();
    },
  };

  // ---- the game's folder in the browser's storage -----------------------------------------

  function home(name) { return HOME + '/' + name; }
  function filesInHome() {
    return FS.readdir(HOME).filter((n) => n !== '.' && n !== '..' && FS.isFile(FS.stat(home(n)).mode)).sort();
  }
  function findInHome(name) {
    const upper = name.toUpperCase();
    return filesInHome().find((n) => n.toUpperCase() === upper);
  }

  function syncStorage() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) setStatus('Could not keep the files in this browser: ' + err, true);
      if (syncAgain) {
        syncAgain = false;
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
    if (!syncing && !syncAgain && !changePending) return Promise.resolve();
    return new Promise((resolve) => syncWaiters.push(resolve));
  }

  // Every file the game writes or removes in its folder goes to the browser's storage as soon
  // as the game lets the page run again.
  function watchFolder() {
    const absolute = (p) => (String(p).startsWith('/') ? String(p) : FS.cwd() + '/' + p);
    const inHome = (p) => typeof p === 'string' && (absolute(p) === HOME || absolute(p).startsWith(HOME + '/'));
    const changed = () => {
      if (changePending) return;
      changePending = true;
      setTimeout(() => {
        changePending = false;
        syncStorage();
      }, 0);
    };
    const wrap = (name, touches) => {
      const original = FS[name];
      FS[name] = function () {
        const result = original.apply(this, arguments);
        if (touches.apply(null, arguments)) changed();
        return result;
      };
    };
    wrap('rename', (from, to) => inHome(from) || inHome(to));
    wrap('unlink', (p) => inHome(p));
    wrap('close', (stream) => stream && (stream.flags & 3) !== 0 && inHome(stream.path));
  }

  function copyBundle() {
    for (const name of FS.readdir(BUNDLE)) {
      if (name === '.' || name === '..') continue;
      const isResource = name.toUpperCase() === 'OVV.DAT';
      // The bundled worlds are copied in once and never overwritten: the player's copy may
      // hold the high scores' world state. The help texts always come fresh with the page.
      if (!isResource && findInHome(name)) continue;
      FS.writeFile(home(isResource ? (findInHome(name) || name) : name), FS.readFile(BUNDLE + '/' + name));
    }
  }

  // ---- lists ------------------------------------------------------------------------------

  function download(name) {
    const bytes = FS.readFile(home(name));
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

  function listInto(id, names, button) {
    const list = document.getElementById(id);
    list.textContent = '';
    if (!names.length) {
      const li = document.createElement('li');
      li.className = 'empty';
      li.textContent = 'none yet';
      list.appendChild(li);
      return;
    }
    for (const name of names) {
      const li = document.createElement('li');
      const label = document.createElement('span');
      label.textContent = name;
      li.appendChild(label);
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = button.label;
      b.dataset.name = name;
      b.addEventListener('click', () => button.action(name));
      li.appendChild(b);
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
    listInto('worlds', files.filter((n) => /\.OVV$/i.test(n) && !n.startsWith('~')).map(stem),
             { label: 'Play', action: play });
    listInto('saves', files.filter((n) => /\.OVS$/i.test(n)), { label: 'Download', action: download });
    listInto('boards', files.filter((n) => /\.OVB$/i.test(n)), { label: 'Download', action: download });
  }

  // ---- opening files of one's own ---------------------------------------------------------

  // A name the game's folder can hold: the file's own name without any folder, in letters,
  // digits, '-' and '_' only, with one of the extensions the game reads.
  function safeName(name) {
    const base = String(name).split(/[\\/]/).pop();
    const m = /^(.*)\.(ovv|ovb|ovs)$/i.exec(base);
    if (!m) return null;
    const stem = m[1].replace(/[^A-Za-z0-9_-]/g, '_').slice(0, 32);
    if (!stem || /^_+$/.test(stem)) return null;
    return stem + '.' + m[2].toUpperCase();
  }

  async function openFiles(files) {
    const taken = [];
    for (const file of files) {
      const name = safeName(file.name);
      if (!name || !UPLOADS.test(name)) {
        setStatus(file.name + ' is not a world, board or saved game (.OVV, .OVB, .OVS).', true);
        continue;
      }
      if (file.size > MAX_UPLOAD_BYTES) {
        setStatus(file.name + ' is too large for a world.', true);
        continue;
      }
      const existing = findInHome(name);
      if (existing && !confirm(existing + ' is already here. Replace it?')) continue;
      const bytes = new Uint8Array(await file.arrayBuffer());
      FS.writeFile(home(existing || name), bytes);
      taken.push(existing || name);
    }
    filesOpened += files.length;
    if (taken.length) {
      syncStorage();
      setStatus('Kept in this browser: ' + taken.join(', '));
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

  // ---- starting the game ------------------------------------------------------------------

  async function play(world) {
    if (running || ended) {
      if (running && !confirm('Leave the game that is running? What is not saved is lost.')) return;
      // A program runs once a page: a new game starts on a fresh page, once the files are kept.
      await storageIdle();
      location.hash = 'play=' + encodeURIComponent(world);
      location.reload();
      return;
    }
    history.replaceState(null, '', '#play=' + encodeURIComponent(world));
    setStatus('Playing ' + world + '.');
    frame.focus();
    FS.chdir(HOME);
    try {
      Module.callMain([world]);
    } catch (e) {
      if (!(e && e.name === 'ExitStatus')) setStatus('The game stopped: ' + e, true);
    }
  }

  // Only a world of the game's folder can be named in the address: a plain name, no path.
  function worldInHash() {
    const m = /^#play=([A-Za-z0-9_-]{1,32})$/.exec(location.hash);
    return m ? m[1] : null;
  }

  function ready() {
    FS = Module.FS;
    IDBFS = Module.IDBFS;
    FS.mkdir(HOME);
    FS.mount(IDBFS, {}, HOME);
    FS.syncfs(true, (err) => {
      if (err) setStatus('This browser keeps no files for the page; saved games last until it is closed.', true);
      copyBundle();
      watchFolder();
      syncStorage();
      refreshLists();
      openButton.disabled = false;
      setStatus('Choose a world to play.');
      fitScreen();
      readyResolve();
      const world = worldInHash();
      if (world) play(world);
    });
  }

  let readyResolve;
  const readyPromise = new Promise((r) => { readyResolve = r; });

  // A small hook for the tests in a real browser: the screen as text, the storage, timings.
  window.ovvTest = {
    ready: readyPromise,
    screen: () => (running ? Module.UTF8ToString(Module._ovv_web_screen_dump()) : ''),
    running: () => running,
    ticks: () => (running ? Module._ovv_web_ticks() : 0),
    files: () => filesInHome(),
    size: (name) => FS.stat(home(name)).size,
    filesOpened: () => filesOpened,
    // Sound buffers the page has played, and how many of them were not silence.
    sound: () => ({ buffers: audioBuffers, sounding: buffersWithSound, state: audio && audio.context ? audio.context.state : 'none' }),
    storageIdle,
    firstFrameMs: () => firstFrameMs,
  };

  window.Module = {
    ovvPage,
    onRuntimeInitialized: ready,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
  fitScreen();

  // Once loaded, the page starts without a network (where the browser allows it a worker).
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
})();
