#pragma once
// Whether this build runs work on threads of its own. A browser build has none (threads there
// need a page served with cross-origin isolation): what a worker thread does elsewhere runs on the
// main thread between frames instead.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define VESPER_THREADS 0
#else
#define VESPER_THREADS 1
#endif
