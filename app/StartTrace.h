#pragma once
// Where a start's time goes, for bench/startup.sh: with VESPER_START_TRACE set to the moment of
// the launch (nanoseconds of the real-time clock, as `date +%s%N` prints them), each step of the
// start prints one line "start STEP MS" on stderr, MS being milliseconds since the launch. Without
// the variable nothing is printed. Steps, in order: world (engine, services and game set up),
// window (window and GL context open), gpu (shaders built), scene (start scene loaded), frame
// (first frame simulated and drawn), shown (first frame swapped onto the screen).
namespace vesper {

void startMark(const char* step);

}  // namespace vesper
