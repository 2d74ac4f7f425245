#pragma once
// Rendered music kept on disk. Synthesising a score takes a good share of a second, so a score is
// rendered once, on the music thread, and its samples cached compressed (Ogg Vorbis, about 1 MB a
// minute) in a file named after a hash of its text and of the synthesiser's output on a probe
// score (a change to the synthesiser makes new names). The game never waits for it: a source that
// plays a track before it is ready advances in silence and fades the music in when it arrives.
// The cache is only a cache: a missing, damaged or unwritable file costs one render.
//
// File: 40-byte header ("VSPRMUS2", channels u32, 0 u32, frames i64, loopStart i64, loopEnd i64),
// then the Ogg Vorbis stream. Written under a fresh temporary name beside it (never following a
// link) and renamed into place; read without following a link or blocking, regular files only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vesper {

struct AudioClip;
class MusicTrack;

/// The cache folder a game run uses when none is given: music/ in the game's cache folder
/// ($XDG_CACHE_HOME/vesper/music, else ~/.cache/vesper/music, else SDL's per-user folder's
/// cache/music, engine/core/UserFolders.h); empty when there is none.
std::string defaultMusicCacheDir();

/// The cache file name for a score (without the folder).
std::string musicCacheName(const std::string& clipName, const std::string& text);

/// Renders the score `text` into a track through the cache folder `dir` (empty: no cache): opens
/// the cached track when a whole file for this score is there, otherwise renders, encodes and
/// writes the file. Runs on the calling thread. Null with the error for a score that fails.
std::unique_ptr<MusicTrack> renderScoreCached(const std::string& dir, const std::string& text,
                                              const std::string& label, const std::string& clipName,
                                              std::string& error);

/// Runs `clip`'s pending score through renderScoreCached on the music thread and hands the track
/// to the clip when done (AudioClip::track). Returns at once.
void prepareOnMusicThread(std::shared_ptr<AudioClip> clip);

/// Bytes of the cache files in `dir` (the size a player's disk pays).
uint64_t musicCacheBytes(const std::string& dir);

}  // namespace vesper
