/*
 * Holds one list of GL functions that drives their declaration, definition and loading, so the
 * three cannot drift apart. Each pair of pointer type and short name becomes an extern pointer
 * here, a null definition in Gl.cpp and a lookup by full name in load. Callers then write
 * gl::Clear(...) as if it were a plain function. load has to succeed before such a call, and the
 * context should be current by then, because some platforms return addresses that depend on it.
 * The pointers are globals, so one set serves the whole process and a second load overwrites it.
 */
#pragma once
// OpenGL 3.3 core / OpenGL ES 3.0 entry points, loaded at run time from the current context
// (SDL's window context or the headless EGL one). Only what the renderer uses.
#include <GL/glcorearb.h>

namespace vesper::gl {

// X receives the pointer type and the name without its gl prefix. load puts the prefix back, so
// the entry Clear is looked up as glClear and a misspelt name shows up only at run time. The type
// must fit the function, since load casts the address and the compiler cannot check it. Nothing
// separates the entries, so X has to bring its own semicolon. One absent function makes load
// return false, so an entry should exist in both GL 3.3 core and ES 3.0; a desktop-only one such
// as glPolygonMode could fail the load on ES.
#define VESPER_GL_FUNCTIONS(X)                                                              \
    X(PFNGLGETSTRINGPROC, GetString)                                                        \
    X(PFNGLGETERRORPROC, GetError)                                                          \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                    \
    X(PFNGLVIEWPORTPROC, Viewport)                                                          \
    X(PFNGLSCISSORPROC, Scissor)                                                            \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                      \
    X(PFNGLCLEARSTENCILPROC, ClearStencil)                                                  \
    X(PFNGLCLEARPROC, Clear)                                                                \
    X(PFNGLENABLEPROC, Enable)                                                              \
    X(PFNGLDISABLEPROC, Disable)                                                            \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                        \
    X(PFNGLCOLORMASKPROC, ColorMask)                                                        \
    X(PFNGLSTENCILFUNCPROC, StencilFunc)                                                    \
    X(PFNGLSTENCILOPPROC, StencilOp)                                                        \
    X(PFNGLSTENCILMASKPROC, StencilMask)                                                    \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                    \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                      \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                    \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                              \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                    \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                      \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                      \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                      \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                      \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                            \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                      \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                            \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                            \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                    \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                      \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                  \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                  \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                    \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                          \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                  \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                  \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                      \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                    \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                  \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                        \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                      \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                      \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                        \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                        \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                        \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                            \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                      \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                            \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                  \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                              \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                          \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                    \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                          \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                    \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                            \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                            \
    X(PFNGLFINISHPROC, Finish)

// The entry Clear expands to: extern PFNGLCLEARPROC Clear; with the storage left to Gl.cpp.
// Without extern, each source file that includes this header would define its own pointers and the
// link would fail on duplicate symbols. The short names inside this namespace also stay apart from
// functions such as glClear that a system GL library may export.
#define VESPER_GL_DECLARE(type, name) extern type name;
// Expanded inside vesper::gl, the same namespace as the definitions, so both refer to the same
// variables. The declaring macro is dropped right afterwards, but the list macro stays defined
// because Gl.cpp expands it twice more.
VESPER_GL_FUNCTIONS(VESPER_GL_DECLARE)
#undef VESPER_GL_DECLARE

using ProcLoader = void* (*)(const char* name);

/// Loads every entry point through `loader`; false with the first missing name in `error`.
bool load(ProcLoader loader, const char*& missing);

}  // namespace vesper::gl
