#pragma once
// Which OpenGL the window or the off-screen context asks for. OpenGL ES 3.0 is the floor the
// renderer needs (its shaders are written once for GL 3.3 core and GLSL ES 3.00).
#include <optional>
#include <string_view>

namespace vesper {

enum class GlApi {
    Automatic,  ///< desktop GL 3.3 core first, then OpenGL ES 3.0; ES directly on phones
    Desktop,    ///< OpenGL 3.3 core only
    Es,         ///< OpenGL ES 3.0 only
};

/// "desktop" or "es" (the command line's --gl); nullopt for anything else.
inline std::optional<GlApi> glApiFromName(std::string_view name) {
    if (name == "desktop") return GlApi::Desktop;
    if (name == "es") return GlApi::Es;
    return std::nullopt;
}

/// Whether to try desktop GL, then ES, for `api` on this platform. Phones have only ES, and
/// asking for desktop GL first there costs a failed context at every start.
struct GlAttempts {
    bool desktop, es;
};
inline GlAttempts glAttempts(GlApi api) {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    constexpr bool kPhone = true;
#else
    constexpr bool kPhone = false;
#endif
    switch (api) {
        case GlApi::Desktop:
            return {true, false};
        case GlApi::Es:
            return {false, true};
        case GlApi::Automatic:
            break;
    }
    return {!kPhone, true};
}

}  // namespace vesper
