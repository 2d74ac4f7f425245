/*
 * Passes a link from a UI operation to the world's LinkOpener; without that system the link is
 * logged as not opened.
 */
#include "game/frontend/urlopen.h"

#include "engine/core/Log.h"
#include "engine/ui/LinkOpener.h"

namespace vesper {

void urlopen::reflect(TypeBuilder<urlopen>& t) {
    t.op("URLOPEN", &urlopen::URLOPEN);
}

void urlopen::URLOPEN(std::string_view url) {
    if (LinkOpener* links = world().system<LinkOpener>())
        links->open(url);
    else
        log::warning("no link opener: '" + std::string(url) + "' not opened");
}

}  // namespace vesper
