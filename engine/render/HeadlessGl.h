#pragma once
// An off-screen OpenGL context for headless runs that draw (screenshots, benchmarks): EGL on
// Mesa's surfaceless platform (llvmpipe works without a display), falling back to the default
// display with a small pbuffer. Desktop GL 3.3 core first, then OpenGL ES 3.0 (GlApi).
#include <string>

#include "engine/render/GlApi.h"
#include "engine/render/gl/Gl.h"

namespace vesper {

class HeadlessGl {
public:
    HeadlessGl() = default;
    ~HeadlessGl();
    HeadlessGl(const HeadlessGl&) = delete;
    HeadlessGl& operator=(const HeadlessGl&) = delete;

    /// Creates the context and makes it current; false with a one-line reason.
    bool create(std::string& error, GlApi api = GlApi::Automatic);
    bool isGles() const { return gles_; }
    static gl::ProcLoader loader();

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    bool gles_ = false;
};

}  // namespace vesper
