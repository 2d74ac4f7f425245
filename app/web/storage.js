// The page's lasting storage, run before the game starts (linked into vesper.js with --pre-js).
// The game's files live in folders of the page's memory: the game service's (with its saved games
// and recordings) and the device settings'. Those folders are IndexedDB file systems (IDBFS):
// before the game reads anything, their files are read from the browser's storage; after every
// save group and settings write the game calls back (vesper_web_storage_changed, library.js) and
// they are written to it again.
//
// One tab of a browser holds the storage (the Web Locks API; a BroadcastChannel handshake where
// that is missing). A second tab reads what was kept when it opened and never writes it back, the
// way a second copy of the game on one player folder never saves: its game service says so on
// screen ("ANOTHER COPY IS RUNNING - NOT SAVING").
(function () {
  if (typeof window === 'undefined' || typeof indexedDB === 'undefined') return;
  // emscripten's HOME; the game finds its folders under it as it does on Linux.
  var home = '/home/web_user';
  var folders = [home + '/.local/share/vesper', home + '/.config/vesper'];
  var lockName = 'vesper-storage';

  var storage = {
    holder: false,   // this tab writes the browser's storage
    ready: false,    // the first read is done
    syncing: false,
    again: false,    // a change came while a write was under way
    warned: false,   // a failed write was said
    waiting: [],     // resolved when nothing is left to write
    persist: function () {
      if (!storage.holder || !storage.ready) return;
      if (storage.syncing) {
        storage.again = true;
        return;
      }
      storage.syncing = true;
      FS.syncfs(false, function (err) {
        storage.syncing = false;
        // Said once: a storage that refuses (a private window, a full disk) refuses every write.
        if (err && !storage.warned) {
          storage.warned = true;
          console.warn('storage: the saves could not be written to the browser\'s storage (' + err + '); the page keeps them and tries again with the next save');
        }
        if (storage.again) {
          storage.again = false;
          storage.persist();
          return;
        }
        var waiting = storage.waiting;
        storage.waiting = [];
        waiting.forEach(function (resolve) { resolve(); });
      });
    },
    // A promise that resolves once every change so far is in the browser's storage.
    saved: function () {
      if (!storage.syncing) return Promise.resolve();
      return new Promise(function (resolve) { storage.waiting.push(resolve); });
    },
  };
  Module.vesperStorage = storage;

  // Calls done(true) if this tab holds the storage.
  function takeStorage(done) {
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request(lockName, {ifAvailable: true}, function (lock) {
        done(lock !== null);
        // Held while the page lives: a promise that never settles.
        if (lock) return new Promise(function () {});
      }).catch(function (e) {
        console.warn('storage: no lock on the browser\'s storage (' + e + '); this tab saves');
        done(true);
      });
      return;
    }
    if (typeof BroadcastChannel !== 'function') {
      done(true);
      return;
    }
    // Ask the other tabs; a holder answers. Two tabs asking at once: the smaller number wins.
    var channel = new BroadcastChannel(lockName);
    var mine = Math.random();
    var asking = true, lost = false;
    channel.onmessage = function (e) {
      var m = e.data || {};
      if (m.ask !== undefined) {
        if (storage.holder) channel.postMessage({held: true});
        else if (asking && m.ask < mine) lost = true;
      } else if (m.held && asking) {
        lost = true;
      }
    };
    channel.postMessage({ask: mine});
    setTimeout(function () {
      asking = false;
      done(!lost);
    }, 300);
  }

  function mountStorage() {
    addRunDependency('vesper-storage');
    folders.forEach(function (folder) {
      FS.mkdirTree(folder);
      FS.mount(IDBFS, {}, folder);
    });
    takeStorage(function (holder) {
      storage.holder = holder;
      if (!holder) console.log('storage: another tab holds the game\'s storage; this one does not save');
      FS.syncfs(true, function (err) {
        if (err) console.warn('storage: the saves could not be read from the browser\'s storage (' + err + '); the game starts afresh and keeps them in the page');
        storage.ready = true;
        removeRunDependency('vesper-storage');
      });
    });
  }
  var preRun = Module['preRun'] || [];
  if (typeof preRun === 'function') preRun = [preRun];
  Module['preRun'] = [mountStorage].concat(preRun);
})();
