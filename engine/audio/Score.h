#pragma once
// Our compact score format for music (assets/music/NAME.json), rendered to a stereo clip at load:
//
//   {"tempo": 140, "steps": 4,            beats per minute; steps per beat
//    "swing": 0.1,                        odd steps late by this share of a step
//    "gain": 0.8, "echo": [0.75, 0.35],   master gain; echo delay in beats and feedback
//    "instruments": {"lead": {"layers": [...], "gain": 0.3, "pan": -0.2, "echo": 0.3, "note":
//    "C4"}}, "patterns": {"leadA": {"inst": "lead", "notes": "E5 - G5 . | A5 - - - | ..."}},
//    "song": [["leadA", "bassA", "drums"], ["leadB", "bassA+5", "drums"]],
//    "loop": 1}                           row the track returns to after the last one
//
// Notes: one token per step. "C4", "F#3", "Bb5" start a note, "-" holds the one before, "." is a
// rest, "x" plays the instrument's "note" (drums), "C4+E4+G4" a chord; a trailing "!" accents and
// "_" softens. "|" only helps reading. In a song row, "bassA+5" transposes by semitones; patterns
// shorter than the row's longest repeat. The clip's loop region runs from the loop row to the end,
// and the sound ringing past the end is laid over the loop's start, so the seam is not heard.
#include <string>

namespace vesper {

struct AudioClip;

/// Reads the score and renders it into `out`. With `render` false it only checks the score (every
/// error is found) and sets the clip's channels and loop, leaving its samples empty.
bool renderScore(const std::string& text, const std::string& label, AudioClip& out,
                 std::string& error, bool render = true);

}  // namespace vesper
