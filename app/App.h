#pragma once
// Builds a world from the command line and runs its frame loop, windowed or headless.
#include <cstdint>
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace vesper {

class World;

/// A world with the engine, the services and the game installed (tests build theirs with it).
std::unique_ptr<World> makeWorld(const Options& options);

/// One run of the game in three steps, so that a host with a main loop of its own (a browser
/// build) can call `frame` from it; `runApp` is the desktop's loop over them.
class App {
public:
    explicit App(const Options& options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// Checks the command line's files, loads a replay and the input script, opens the window
    /// and the GPU and loads the first scene. 0 when the run can begin, else the exit code.
    int start();
    /// Steps one frame, writes its screenshot and dumps, shows it. False once the run is over
    /// (frame limit, the end of a replay, quit); then call `finish` and stop calling this.
    bool frame();
    /// Lets the settings writes and the audio recording finish; the process exit code.
    int finish();
    /// Frames run so far.
    int64_t framesRun() const;
    /// The state dump's JSON line (as --dump-at prints it) for the frame run last.
    std::string dumpLine() const;
    /// A page went out of sight or is being left (a browser runs no frames then): the way to
    /// the background at once, as a window's lost focus goes in a frame: the run waits behind
    /// the menu, the sound stops, the settings and the saved games are written out.
    void pageHidden();
    /// The page is seen again: the next frame starts the clock afresh and the sound plays.
    void pageShown();

private:
    struct State;
    std::unique_ptr<State> s_;
};

/// Runs the game; returns the process exit code.
int runApp(const Options& options);

}  // namespace vesper
