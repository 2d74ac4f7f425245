#pragma once
// Where the game keeps what is the player's and the device's: settings, saved progress, logs and
// caches. This is the one place that decides it.
//
// - Linux (and the browser build, whose runtime gives it HOME=/home/web_user): the XDG base
//   folders as every desktop program uses them, $XDG_CONFIG_HOME/vesper, $XDG_DATA_HOME/vesper,
//   $XDG_STATE_HOME/vesper and $XDG_CACHE_HOME/vesper, each falling back on its usual place under
//   $HOME (~/.config, ~/.local/share, ~/.local/state, ~/.cache). A variable holding a relative
//   path is ignored, as the XDG rules say.
// - Where a kind has neither its variable nor HOME, and on every other platform (Android, where
//   there is no HOME): SDL's per-user folder for the game (`SDL_GetPrefPath`; the app's internal
//   storage on Android), with one subfolder a kind: config/, state/ and cache/ inside it and the
//   saved data in it directly.
#include <string>

namespace vesper {

enum class UserFolder { Config, Data, State, Cache };

/// The game's own folder of that kind, without a trailing slash; empty when the platform gives
/// none (no XDG variable, no HOME and no per-user folder from SDL). Not created here, except that
/// SDL creates its per-user folder when it is asked for it.
std::string userFolder(UserFolder kind);

/// SDL's per-user folder for the game, without a trailing slash, or empty when SDL has none.
std::string prefFolder();

}  // namespace vesper
