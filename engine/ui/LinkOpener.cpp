/*
 * Checks a link's form, then gives it to one receiver: the handler if set, else the log in a
 * headless run, else SDL. The check comes first, so the handler too gets only links that passed.
 */
#include "engine/ui/LinkOpener.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_misc.h>

#include <cctype>
#include <string>

#include "engine/core/Log.h"

namespace vesper {

bool LinkOpener::isWebLink(std::string_view url) {
    const auto startsWith = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    // The matched prefix's length doubles as the index of the host's first character; 0 means no
    // match.
    const size_t scheme = startsWith("https://") ? 8 : startsWith("http://") ? 7 : 0;
    if (scheme == 0 || url.size() == scheme) return false;
    const char hostStart = url[scheme];
    if (hostStart == '/' || hostStart == '?' || hostStart == '#') return false;  // no host
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return false;  // spaces and control characters
    }
    return true;
}

bool LinkOpener::open(std::string_view url) {
    if (!isWebLink(url)) {
        log::warning("link refused (only http and https links open): '" + std::string(url) + "'");
        return false;
    }
    if (handler_) {
        handler_(url);
        return true;
    }
    if (world().config().headless) {
        log::info("link not opened in a headless run: " + std::string(url));
        return true;
    }
    // A string_view need not end in a null character, which SDL's C string needs.
    const std::string text(url);
    if (SDL_OpenURL(text.c_str()) != 0) {
        log::error("cannot open the link " + text + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace vesper
