#include "engine/core/PageStorage.h"

#ifdef __EMSCRIPTEN__
// app/web/library.js (the page's side; under node the files are the machine's own).
extern "C" int vesper_web_holds_storage();
extern "C" void vesper_web_storage_changed();
#endif

namespace vesper::page {

bool holdsStorage() {
#ifdef __EMSCRIPTEN__
    return vesper_web_holds_storage() != 0;
#else
    return true;
#endif
}

void storageChanged() {
#ifdef __EMSCRIPTEN__
    vesper_web_storage_changed();
#endif
}

}  // namespace vesper::page
