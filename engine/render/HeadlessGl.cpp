/*
 * Makes an OpenGL context current without a window, through EGL. Creation first finds a display,
 * preferring Mesa's surfaceless platform, then tries desktop GL and OpenGL ES in that order as far
 * as the caller allows, and keeps the first context that can be made current. The loader hands out
 * EGL's function lookup, and the destructor releases the context and its surface. In the browser
 * build creation always fails with a message and the loader is null.
 */
#include "engine/render/HeadlessGl.h"

#ifdef __EMSCRIPTEN__
// A page draws into its canvas only: the browser build has no off-screen context.
namespace vesper {

gl::ProcLoader HeadlessGl::loader() {
    return nullptr;
}

HeadlessGl::~HeadlessGl() = default;

bool HeadlessGl::create(std::string& error, GlApi) {
    error = "no off-screen OpenGL in the browser build (a screenshot needs a window)";
    return false;
}

}  // namespace vesper
#else
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace vesper {

namespace {

void* eglProc(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

// Matches whole names in a space-separated list, since one extension name may begin another:
// EGL_KHR_image must not be found inside EGL_KHR_image_base. A null list, which EGL returns when
// the query fails, counts as empty.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

}  // namespace

gl::ProcLoader HeadlessGl::loader() {
    return &eglProc;
}

HeadlessGl::~HeadlessGl() {
    if (!display_) return;
    EGLDisplay d = display_;
    // Unbound first, because EGL puts off destroying a context or surface while it is still
    // current.
    eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(d, surface_);
    if (context_) eglDestroyContext(d, context_);
    // The display stays initialised: terminating it unloads the driver, and the driver's own
    // process-long caches would then show up as leaks of an unknown module.
}

bool HeadlessGl::create(std::string& error, GlApi api) {
    EGLDisplay d = EGL_NO_DISPLAY;
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay && hasExtension(clientExt, "EGL_MESA_platform_surfaceless"))
        d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    // Reached with no display when the surfaceless platform is missing; that case and a failed
    // initialisation both fall back to the default display.
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
        d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
            error =
                "no off-screen OpenGL: EGL has no usable display (install libegl-mesa0 and "
                "libgl1-mesa-dri)";
            return false;
        }
    }
    // Stored before any context exists, so after a failed creation the destructor finds a display
    // with null context and surface and only unbinds.
    display_ = d;
    const bool surfaceless =
        hasExtension(eglQueryString(d, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");

    struct Attempt {
        EGLenum api;
        EGLint renderable;
        bool gles;
    };
    const Attempt attempts[] = {{EGL_OPENGL_API, EGL_OPENGL_BIT, false},
                                {EGL_OPENGL_ES_API, EGL_OPENGL_ES3_BIT, true}};
    const GlAttempts wanted = glAttempts(api);
    for (const Attempt& a : attempts) {
        if (!(a.gles ? wanted.es : wanted.desktop)) continue;
        // eglCreateContext makes a context for the API bound at that moment, so this has to come
        // before it in each attempt.
        if (!eglBindAPI(a.api)) continue;
        const EGLint cfgAttr[] = {EGL_SURFACE_TYPE,
                                  EGL_PBUFFER_BIT,
                                  EGL_RENDERABLE_TYPE,
                                  a.renderable,
                                  EGL_RED_SIZE,
                                  8,
                                  EGL_GREEN_SIZE,
                                  8,
                                  EGL_BLUE_SIZE,
                                  8,
                                  EGL_ALPHA_SIZE,
                                  8,
                                  EGL_NONE};
        EGLConfig cfg = nullptr;
        EGLint count = 0;
        // EGL reports success even when no config matches, hence the separate test of the count.
        if (!eglChooseConfig(d, cfgAttr, &cfg, 1, &count) || count == 0) continue;
        const EGLint glAttr[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
        const EGLint esAttr[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                 EGL_NONE};
        EGLContext ctx = eglCreateContext(d, cfg, EGL_NO_CONTEXT, a.gles ? esAttr : glAttr);
        if (ctx == EGL_NO_CONTEXT) continue;
        EGLSurface surf = EGL_NO_SURFACE;
        if (!surfaceless) {
            // Without the surfaceless extension a context needs a real surface to become current,
            // so a small pbuffer serves.
            const EGLint pbAttr[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
            surf = eglCreatePbufferSurface(d, cfg, pbAttr);
            if (surf == EGL_NO_SURFACE) {
                eglDestroyContext(d, ctx);
                continue;
            }
        }
        // The members are not set yet, so the destructor would not release these two; they are
        // destroyed here before the next attempt.
        if (!eglMakeCurrent(d, surf, surf, ctx)) {
            if (surf != EGL_NO_SURFACE) eglDestroySurface(d, surf);
            eglDestroyContext(d, ctx);
            continue;
        }
        context_ = ctx;
        // Null stands for no surface, which is what the destructor tests.
        surface_ = surf == EGL_NO_SURFACE ? nullptr : surf;
        gles_ = a.gles;
        return true;
    }
    // The message names only the APIs that were asked for: with ES ruled out it speaks of 3.3 core
    // alone.
    error = !wanted.es ? "no off-screen OpenGL: EGL could make no OpenGL 3.3 core context"
            : !wanted.desktop
                ? "no off-screen OpenGL: EGL could make no OpenGL ES 3.0 context"
                : "no off-screen OpenGL: EGL could make neither an OpenGL 3.3 core nor an "
                  "OpenGL ES 3.0 context";
    return false;
}

}  // namespace vesper
#endif
