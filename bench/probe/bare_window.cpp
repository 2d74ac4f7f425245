// The memory yardstick for a windowed game: a bare SDL2 window with an OpenGL 3.3 core context
// (ES 3.0 where desktop GL is missing) and vsync, cleared and swapped for a number of frames, and
// nothing else. Prints its peak resident memory, to set beside the game's on the same display:
//
//   vesper_probe_bare_window [WIDTH HEIGHT [FRAMES [quad]]]     (1920 1080 300 by default)
//
// With "quad" it also draws one blended, textured quad over the window every frame: the least a
// 2D game draws, and what the GL driver's shader compiler costs for it (llvmpipe builds machine
// code for every shader and pipeline state it meets).
//
// One line: "bare window WxH: peak resident N MB". With VESPER_START_TRACE set to the launch
// moment (`date +%s%N`), it also prints "start window MS" and "start shown MS" on stderr as the
// game does (app/StartTrace.h), for bench/startup.sh to set beside the game's start.
#include <GL/glcorearb.h>
#include <SDL2/SDL.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

namespace {

double peakResidentMb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

void startMark(const char* step) {
    const char* v = std::getenv("VESPER_START_TRACE");
    long long launch = 0;
    if (!v || std::from_chars(v, v + std::strlen(v), launch).ec != std::errc() || launch <= 0)
        return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    std::fprintf(stderr, "start %s %.1f\n", step, static_cast<double>(ns - launch) / 1e6);
}

#define PROBE_GL(X)                              \
    X(PFNGLCREATESHADERPROC, CreateShader)       \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)       \
    X(PFNGLCOMPILESHADERPROC, CompileShader)     \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)     \
    X(PFNGLATTACHSHADERPROC, AttachShader)       \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)         \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)       \
    X(PFNGLUSEPROGRAMPROC, UseProgram)           \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays) \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray) \
    X(PFNGLGENTEXTURESPROC, GenTextures)         \
    X(PFNGLBINDTEXTUREPROC, BindTexture)         \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)     \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)           \
    X(PFNGLENABLEPROC, Enable)                   \
    X(PFNGLBLENDFUNCPROC, BlendFunc)             \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)

struct QuadGl {
#define PROBE_DECLARE(type, name) type name = nullptr;
    PROBE_GL(PROBE_DECLARE)
#undef PROBE_DECLARE
    GLuint program = 0;
};

// One textured quad (a 64 x 64 checker) blended over the whole window; false if it cannot.
bool setUpQuad(QuadGl& g, bool es) {
#define PROBE_LOAD(type, name)                                          \
    g.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!g.name) return false;
    PROBE_GL(PROBE_LOAD)
#undef PROBE_LOAD
    const std::string header =
        es ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n";
    const std::string vs = header +
                           "out vec2 vUv;\n"
                           "void main() {\n"
                           "    vec2 c = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));\n"
                           "    vUv = c;\n"
                           "    gl_Position = vec4(c * 2.0 - 1.0, 0.0, 1.0);\n"
                           "}\n";
    const std::string fs =
        header +
        "in vec2 vUv;\n"
        "uniform sampler2D uTex;\n"
        "out vec4 fragColor;\n"
        "void main() { fragColor = texture(uTex, vUv) * vec4(1.0, 1.0, 1.0, 0.5); }\n";
    g.program = g.CreateProgram();
    for (const auto& [type, src] :
         {std::pair{GL_VERTEX_SHADER, &vs}, std::pair{GL_FRAGMENT_SHADER, &fs}}) {
        const GLuint sh = g.CreateShader(type);
        const char* text = src->c_str();
        g.ShaderSource(sh, 1, &text, nullptr);
        g.CompileShader(sh);
        g.AttachShader(g.program, sh);
    }
    g.LinkProgram(g.program);
    GLint ok = 0;
    g.GetProgramiv(g.program, GL_LINK_STATUS, &ok);
    if (!ok) return false;
    GLuint vao = 0, tex = 0;
    g.GenVertexArrays(1, &vao);
    g.BindVertexArray(vao);
    unsigned char pixels[64 * 64 * 4];
    for (int i = 0; i < 64 * 64; ++i)
        for (int c = 0; c < 4; ++c) pixels[i * 4 + c] = ((i % 64) / 8 + i / 64 / 8) % 2 ? 230 : 40;
    g.GenTextures(1, &tex);
    g.BindTexture(GL_TEXTURE_2D, tex);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    g.UseProgram(g.program);
    g.Enable(GL_BLEND);
    g.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int w = argc > 2 ? std::atoi(argv[1]) : 1920;
    const int h = argc > 2 ? std::atoi(argv[2]) : 1080;
    const int frames = argc > 3 ? std::atoi(argv[3]) : 300;
    const bool quad = argc > 4 && std::strcmp(argv[4], "quad") == 0;
    if (w <= 0 || h <= 0 || frames <= 0 || (argc > 4 && !quad)) {
        std::fprintf(stderr, "usage: vesper_probe_bare_window [WIDTH HEIGHT [FRAMES [quad]]]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "error: no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int es = 0;
    for (; es < 2 && !context; ++es) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                  h, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        if (window) context = SDL_GL_CreateContext(window);
        if (context) break;
        if (window) {
            SDL_DestroyWindow(window);
            window = nullptr;
        }
    }
    if (!context) {
        std::fprintf(stderr, "error: no GL 3.3 / ES 3.0 context: %s\n", SDL_GetError());
        return 1;
    }
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    startMark("window");
    using ClearColorFn = void (*)(float, float, float, float);
    using ClearFn = void (*)(unsigned);
    auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
    QuadGl g;
    if (quad && !setUpQuad(g, es == 1)) {
        std::fprintf(stderr, "error: the quad's shader or texture cannot be made\n");
        return 1;
    }
    for (int i = 0; i < frames; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        clearColor(0.1f, 0.1f, 0.15f, 1);
        clear(GL_COLOR_BUFFER_BIT);
        if (quad) g.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        SDL_GL_SwapWindow(window);
        if (i == 0) startMark("shown");
    }
    std::printf("bare window %dx%d%s: peak resident %.1f MB\n", w, h, quad ? " with a quad" : "",
                peakResidentMb());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
