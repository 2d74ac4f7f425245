#include "app/InstallPaths.h"

#include <filesystem>
#include <system_error>

namespace vesper {

std::string installedAssetsDir() {
#if defined(__ANDROID__)
    // The APK's assets folder: Assets reads relative paths through SDL_RWops, which on Android
    // opens them inside the package.
    return {};
#endif
    namespace fs = std::filesystem;
    std::error_code ec;
#ifdef __EMSCRIPTEN__
    // The page's assets are packed into its data file (--preload-file) at /assets; the node
    // build reads the machine's own files and finds them as a source tree's run does.
    if (fs::is_directory("/assets/scenes", ec)) return "/assets";
    return {};
#endif
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    const fs::path dir = (exe.parent_path() / VESPER_INSTALLED_ASSETS).lexically_normal();
    // The scenes folder tells an installed asset tree from a stray folder of the same name.
    if (!fs::is_directory(dir / "scenes", ec)) return {};
    return dir.string();
}

}  // namespace vesper
