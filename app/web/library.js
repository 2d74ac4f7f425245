// The page's side of the browser build, linked into vesper.js (--js-library).
mergeInto(LibraryManager.library, {
  // Called once before the game starts. Its dependencies are what SDL's audio code calls in the
  // page, which emscripten's own SDL port would ask for: the audio context resumes on the first
  // key, click or touch (browsers start it suspended).
  // It also gives tests the run: window.vesper.frame() is the frames run,
  // window.vesper.dump() the state dump's JSON line of the frame run last (as --dump-at prints),
  // window.vesper.saved() a promise that resolves once the saves so far are in the browser's
  // storage, window.vesper.holdsStorage() whether this tab saves at all (app/web/storage.js).
  // A page out of sight (another tab, the phone's home screen) or being left is the game's way
  // to the background: pause, sound off, everything written out; back in sight, the frame clock
  // starts afresh.
  vesper_web_start__deps: ['$autoResumeAudioContext', '$dynCall'],
  vesper_web_start: function () {
    if (typeof window === 'undefined') return;
    var storage = Module.vesperStorage;
    window.vesper = {
      frame: function () { return _vesper_frames(); },
      dump: function () { return UTF8ToString(_vesper_dump()); },
      saved: function () { return storage ? storage.saved() : Promise.resolve(); },
      holdsStorage: function () { return storage ? storage.holder : false; },
    };
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') _vesper_page_hidden();
      else _vesper_page_shown();
    });
    window.addEventListener('pagehide', function () { _vesper_page_hidden(); });
    window.addEventListener('pageshow', function (e) {
      if (e.persisted && document.visibilityState !== 'hidden') _vesper_page_shown();
    });
  },
  // engine/core/PageStorage.cpp. Without the page's storage (node) the files are the machine's.
  vesper_web_holds_storage: function () {
    return !Module.vesperStorage || Module.vesperStorage.holder ? 1 : 0;
  },
  vesper_web_storage_changed: function () {
    if (Module.vesperStorage) Module.vesperStorage.persist();
  },
});
