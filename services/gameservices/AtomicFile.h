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

/// Writes `text` as the whole content of `dir/name`. `beforeRename`, if given, runs once the
/// temporary file is written and synced; returning false stops there as a crash would (the
/// temporary file stays behind, the old file is untouched) and the write reports failure.
bool writeAtomically(const std::string& dir, const std::string& name, std::string_view text,
                     std::string& error, const std::function<bool()>& beforeRename = {});

enum class ReadStatus { Ok, Missing, CannotOpen, Failed };

/// Reads a whole file of at most `maxBytes`; a longer one fails.
ReadStatus readWhole(const std::string& path, std::string& out, std::string& error,
                     size_t maxBytes = 1 << 20);

/// Removes temporary files a crashed write left in `dir`.
void removeLeftovers(const std::string& dir);

/// The temporary file name a write of `name` uses (never a valid value name: it starts with '.').
std::string temporaryName(const std::string& name);

}  // namespace vesper::files
