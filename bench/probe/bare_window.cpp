// The memory yardstick for a windowed game: a bare SDL2 window with an OpenGL 3.3 core context
// (ES 3.0 where desktop GL is missing) and vsync, cleared and swapped for a number of frames, and
// nothing else. Prints its peak resident memory, to set beside the game's on the same display:
//
//   vesper_probe_bare_window [WIDTH HEIGHT [FRAMES]]     (1920 1080 300 by default)
//
// One line: "bare window WxH: peak resident N MB". With VESPER_START_TRACE set to the launch
// moment (`date +%s%N`), it also prints "start window MS" and "start shown MS" on stderr as the
// game does (app/StartTrace.h), for bench/startup.sh to set beside the game's start.
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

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

}  // namespace

int main(int argc, char** argv) {
    const int w = argc > 2 ? std::atoi(argv[1]) : 1920;
    const int h = argc > 2 ? std::atoi(argv[2]) : 1080;
    const int frames = argc > 3 ? std::atoi(argv[3]) : 300;
    if (w <= 0 || h <= 0 || frames <= 0) {
        std::fprintf(stderr, "usage: vesper_probe_bare_window [WIDTH HEIGHT [FRAMES]]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "error: no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    for (int es = 0; es < 2 && !context; ++es) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                  h, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        if (window) context = SDL_GL_CreateContext(window);
        if (!context && window) {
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
    for (int i = 0; i < frames; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        clearColor(0.1f, 0.1f, 0.15f, 1);
        clear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        if (i == 0) startMark("shown");
    }
    std::printf("bare window %dx%d: peak resident %.1f MB\n", w, h, peakResidentMb());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
