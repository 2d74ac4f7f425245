#include "engine/core/UserFolders.h"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

#include <cstdlib>

namespace vesper {

namespace {
struct Kind {
    const char* variable;   // the XDG variable
    const char* underHome;  // its default below HOME
    const char* underPref;  // the subfolder in SDL's per-user folder ("" for the folder itself)
};

Kind kindOf(UserFolder kind) {
    switch (kind) {
        case UserFolder::Config:
            return {"XDG_CONFIG_HOME", "/.config", "/config"};
        case UserFolder::Data:
            return {"XDG_DATA_HOME", "/.local/share", ""};
        case UserFolder::State:
            return {"XDG_STATE_HOME", "/.local/state", "/state"};
        case UserFolder::Cache:
            return {"XDG_CACHE_HOME", "/.cache", "/cache"};
    }
    return {"XDG_DATA_HOME", "/.local/share", ""};
}

bool absolute(const char* path) {
    return path && path[0] == '/';
}
}  // namespace

std::string prefFolder() {
    // No organisation folder: on Linux this is $XDG_DATA_HOME/vesper/ (or ~/.local/share/vesper/),
    // the same folder as the XDG data folder.
    char* pref = SDL_GetPrefPath("", "vesper");
    if (!pref) return {};
    std::string folder(pref);
    SDL_free(pref);
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

std::string userFolder(UserFolder kind) {
    const Kind k = kindOf(kind);
#if (defined(__linux__) && !defined(__ANDROID__)) || defined(__EMSCRIPTEN__)
    if (const char* xdg = std::getenv(k.variable); absolute(xdg))
        return std::string(xdg) + "/vesper";
    if (const char* home = std::getenv("HOME"); absolute(home))
        return std::string(home) + k.underHome + "/vesper";
#endif
    const std::string pref = prefFolder();
    if (pref.empty()) return {};
    return pref + k.underPref;
}

}  // namespace vesper
