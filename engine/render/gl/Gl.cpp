/*
 * Defines the header's GL pointers, null until load looks each one up through the given loader.
 */
#include "engine/render/gl/Gl.h"

namespace vesper::gl {

#define VESPER_GL_DEFINE(type, name) type name = nullptr;
VESPER_GL_FUNCTIONS(VESPER_GL_DEFINE)
#undef VESPER_GL_DEFINE

bool load(ProcLoader loader, const char*& missing) {
    missing = nullptr;
// A failed lookup doesn't stop the pass, and missing keeps the first absent name.
#define VESPER_GL_LOAD(type, name)                                           \
    name = reinterpret_cast<type>(loader("gl" #name));                       \
    if (!name && !missing) missing = "gl" #name;
    VESPER_GL_FUNCTIONS(VESPER_GL_LOAD)
#undef VESPER_GL_LOAD
    return missing == nullptr;
}

}  // namespace vesper::gl
