#pragma once
// Where an installed game finds its assets: PREFIX/share/vesper/assets beside PREFIX/bin/vesper,
// whatever the working folder. A binary in the build tree uses the source tree's assets.
#include <string>

namespace vesper {

/// The installed assets folder of the running binary, or empty when it is not installed (no
/// assets at the installed place, as for a build-tree binary).
std::string installedAssetsDir();

}  // namespace vesper
