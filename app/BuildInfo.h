#pragma once
// What `vesper --version` prints: the game's version and the commit the binary was built from
// (a "-modified" suffix when the working tree had uncommitted changes; "unknown" outside git).

namespace vesper {

const char* buildVersion();
const char* buildCommit();

}  // namespace vesper
