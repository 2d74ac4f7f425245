// The page's side of the browser build, linked into vesper.js (--js-library).
mergeInto(LibraryManager.library, {
  // Called once before the game starts. Its dependencies are what SDL's audio code calls in the
  // page, which emscripten's own SDL port would ask for: the audio context resumes on the first
  // key, click or touch (browsers start it suspended).
  // It also gives tests the run: window.vesper.frame() is the frames run,
  // window.vesper.dump() the state dump's JSON line of the frame run last (as --dump-at prints).
  vesper_web_start__deps: ['$autoResumeAudioContext', '$dynCall'],
  vesper_web_start: function () {
    if (typeof window === 'undefined') return;
    window.vesper = {
      frame: function () { return _vesper_frames(); },
      dump: function () { return UTF8ToString(_vesper_dump()); },
    };
  },
});
