#pragma once
// Small files written so that a crash at any moment leaves either the old or the new content:
// the text goes to a temporary file in the same folder, is synced, renamed over the old file, and
// the folder itself is synced so that the rename survives a power cut.
#include <functional>
#include <string>
#include <string_view>

namespace vesper::files {

/// Creates `dir` and its parents as needed.
bool ensureFolder(const std::string& dir, std::string& error);

/// Runs before every fsync of the service's files: a slow disk's delay in tests, a count.
using SyncHook = std::function<void()>;

/// Writes `text` as the whole content of `dir/name`. A `dir/name` that exists and is not a regular
/// file (a link, a pipe, a device, a folder) is refused and left alone. The temporary file gets a
/// fresh name and is created exclusively. `beforeRename`, if given, runs once the temporary file
/// is written (and synced); returning false stops there as a crash would (the temporary file stays
/// behind, the old file is untouched) and the write reports failure. `sync` false: nothing is
/// synced (the save journal has made the content last already); a crash still leaves the old or
/// the new text, never a mix.
bool writeAtomically(const std::string& dir, const std::string& name, std::string_view text,
                     std::string& error, const std::function<bool()>& beforeRename = {},
                     bool sync = true, const SyncHook& beforeSync = {});

/// fsync of a regular file (opened without following links) or of a folder.
bool syncFile(const std::string& path, std::string& error, const SyncHook& beforeSync = {});
bool syncFolder(const std::string& dir, std::string& error, const SyncHook& beforeSync = {});

/// Creates `dir/name` empty if nothing is there (never replacing anything, never synced: an empty
/// value file and a missing one mean the same). False with an error when it cannot.
bool createEmpty(const std::string& dir, const std::string& name, std::string& error);

enum class ReadStatus { Ok, Missing, CannotOpen, Failed, TooLarge };

/// Reads a whole file of at most `maxBytes`; a longer one is TooLarge. Only regular files are read:
/// a link, a pipe, a device or a folder is CannotOpen (opened without blocking, so a pipe with no
/// writer cannot hang the reader).
ReadStatus readWhole(const std::string& path, std::string& out, std::string& error,
                     size_t maxBytes = 1 << 20);

/// Removes temporary files a crashed write of ours left in `dir` (names that temporaryPrefix and
/// createTemporary make for a valid value name), and nothing else. Only the holder of the folder's
/// lock may call it: another live writer's temporary files look the same.
void removeLeftovers(const std::string& dir);

/// Start of the temporary file names a write of `name` uses (never a valid value name: it starts
/// with '.'); a fresh suffix follows.
std::string temporaryPrefix(const std::string& name);

/// Moves `dir/name` aside as `name.unreadable-<UTC time>` (a fresh name, never replacing a file)
/// and creates `dir/name` afresh, empty. Sets `asideName` (no folder). False with an error.
bool setAside(const std::string& dir, const std::string& name, std::string& asideName,
              std::string& error);

}  // namespace vesper::files
