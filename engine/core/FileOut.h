#pragma once
// Output files the game writes (screenshots, recorded audio, saved values) go to a temporary file
// beside the target that is created exclusively under a fresh name, so a planted link or a file of
// someone else at that name is never followed or taken over; the finished file is renamed over the
// target. A target that exists and is not a regular file (a device, a pipe, a folder, a link) is
// refused, so `--audio-out /dev/null` cannot replace the device.
#include <string>

namespace vesper::files {

/// False with a one-line error when `path` exists and is not a regular file.
bool checkOutputTarget(const std::string& path, std::string& error);

/// Creates and opens for writing a new empty file `prefix` + a fresh suffix (mode 0644 less the
/// umask), never following a link and never opening a file that was already there. Returns the
/// descriptor (close-on-exec) and sets `tmpPath`, or -1 with a one-line error.
int createTemporary(const std::string& prefix, std::string& tmpPath, std::string& error);

/// True when `fileName` (no folder) is one of the names createTemporary gives for `prefixName`
/// followed by nothing else.
bool isTemporaryFor(const std::string& fileName, const std::string& prefixName);

/// Renames `tmpPath` over `path` unless `path` has become something other than a regular file;
/// removes the temporary file when it fails.
bool replaceWith(const std::string& tmpPath, const std::string& path, std::string& error);

}  // namespace vesper::files
