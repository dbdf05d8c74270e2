// The page half of the web player, run inside the module before the game starts: the browser's
// storage under the data folder, the error screen, opening pages, the audio unlock, and whether a
// scene's content has arrived.
/* global Module, FS, IDBFS */
(function () {
  const page = window.qtPage || {};
  let storageOk = true;
  let syncing = false, syncAgain = false;

  // Said once: the game plays on, but nothing it stores outlives the page.
  function storageLost(why) {
    if (!storageOk) return;
    storageOk = false;
    console.warn('storage unavailable, progress will not be kept: ' + why);
    if (page.note) page.note('Progress will not be kept in this browser.');
  }

  Module.qtMountStorage = function () {
    let mounted = false;
    try {
      FS.mkdir('/data');
      if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, '/data');
      mounted = true;
    } catch (e) {
      storageLost(e && e.message ? e.message : String(e));
    }
    // The page may hold the start back (its "Tap to start", so the first sound is heard).
    const start = function () {
      const go = function () {
        const size = page.size ? page.size() : [1280, 720];
        Module.ccall('qt_web_start', null, ['number', 'number'], size);
      };
      if (page.ready) page.ready(go);
      else go();
    };
    if (!mounted) return start();
    // The saved folder comes back before the game reads its settings.
    FS.syncfs(true, function (err) {
      if (err) storageLost(err.message || String(err));
      base = readSettings();
      start();
    });
  };

  // Two tabs of one browser share the storage, as two processes share a data folder, and merge
  // the same way: before this tab's folder goes out, the stored settings are read back, and every
  // key this tab did not change since it last read or wrote them takes the stored value (the
  // other tab's). Without this the later tab's whole file replaced the other's: a level reached
  // in one tab was lost for good when the other reached a save point. The game's own store takes
  // the merged keys at its next write (it keeps the file's value of each key it did not change).
  const kSettings = '/data/settings.json';
  let base = {}; // the settings as this tab last read them from storage or wrote them there
  function parseSettings(text) {
    try {
      const j = JSON.parse(text);
      return j && typeof j === 'object' && !Array.isArray(j) ? j : null;
    } catch (e) { return null; }
  }
  function readSettings() {
    try { return parseSettings(FS.readFile(kSettings, { encoding: 'utf8' })) || {}; } catch (e) { return {}; }
  }
  // The stored settings file (IDBFS keeps each file as a record under its path), or null.
  function readStored(done) {
    IDBFS.getDB('/data', function (err, db) {
      if (err) return done(null);
      try {
        const req = db.transaction([IDBFS.DB_STORE_NAME], 'readonly')
          .objectStore(IDBFS.DB_STORE_NAME).get(kSettings);
        req.onsuccess = function () {
          const r = req.result;
          done(r && r.contents ? parseSettings(new TextDecoder().decode(r.contents)) : null);
        };
        req.onerror = function () { done(null); };
      } catch (e) { done(null); }
    });
  }
  // Keys sorted and indented as the game writes the file.
  function formatSettings(values) {
    const sorted = {};
    for (const k of Object.keys(values).sort()) sorted[k] = values[k];
    return JSON.stringify(sorted, null, 2) + '\n';
  }
  function mergeStored(done) {
    readStored(function (stored) {
      const mine = readSettings();
      const merged = Object.assign({}, mine);
      let taken = false;
      for (const k of Object.keys(stored || {})) {
        if (mine[k] !== base[k] || merged[k] === stored[k]) continue; // changed here: this tab's
        merged[k] = stored[k];
        taken = true;
      }
      if (taken) {
        try { FS.writeFile(kSettings, formatSettings(merged)); } catch (e) { /* pushed as it is */ }
      }
      done(merged);
    });
  }
  // One tab at a time reads, merges and writes the storage.
  function withStorageLock(work) {
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request('quarterturn-storage', function () {
        return new Promise(function (release) { work(release); });
      });
    } else {
      work(function () {});
    }
  }

  // Writes go out one at a time; a write asked for meanwhile follows the running one.
  Module.qtSyncStorage = function () {
    if (!storageOk) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    withStorageLock(function (release) {
      mergeStored(function (merged) {
        FS.syncfs(false, function (err) {
          release();
          syncing = false;
          if (err) storageLost(err.message || String(err));
          else base = merged;
          if (syncAgain) { syncAgain = false; Module.qtSyncStorage(); }
        });
      });
    });
  };
  const flushIfHidden = function () {
    if (document.visibilityState === 'hidden') Module.qtSyncStorage();
  };
  document.addEventListener('visibilitychange', flushIfHidden);
  window.addEventListener('pagehide', function () { Module.qtSyncStorage(); });

  // Has the scene file at `path` arrived? (The levels come after the first screen.)
  Module.qtSceneArrived = function (path) {
    return page.sceneArrived ? page.sceneArrived(path) : true;
  };

  Module.qtOpen = function (url) {
    // The engine allows only http and https; the page checks again before the browser sees it.
    if (!/^https?:\/\//i.test(url)) return false;
    window.open(url, '_blank', 'noopener,noreferrer');
    return true;
  };

  Module.qtFail = function (message) {
    console.error(message);
    if (page.fail) page.fail(message);
  };
  Module.qtEnded = function () {
    if (page.ended) page.ended();
  };

  // Browsers start audio suspended until the page is touched: the first touch, click or key
  // resumes it. SDL's own resume listens for touchstart, which Chrome does not count as a
  // gesture; touchend and pointerup are.
  const unlock = function () {
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
  };
  for (const kind of ['touchend', 'pointerup', 'click', 'keydown'])
    window.addEventListener(kind, unlock, { capture: true, passive: true });

  // The safe area's insets (CSS pixels) as the page measures them: 0 left, 1 top, 2 right,
  // 3 bottom.
  Module.qtInset = function (side) {
    const insets = page.insets ? page.insets() : [0, 0, 0, 0];
    return Number(insets[side]) || 0;
  };

  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.error(text); };
  Module.onAbort = function (what) { Module.qtFail('the game stopped: ' + what); };
})();
