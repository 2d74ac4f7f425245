// The desktop links Debian's compiled stb (libstb); the browser build compiles stb_vorbis here.
#ifdef __EMSCRIPTEN__
#include <stb_vorbis.h>
#endif
