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
      start();
    });
  };

  // Writes go out one at a time; a write asked for meanwhile follows the running one.
  Module.qtSyncStorage = function () {
    if (!storageOk) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) storageLost(err.message || String(err));
      if (syncAgain) { syncAgain = false; Module.qtSyncStorage(); }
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
