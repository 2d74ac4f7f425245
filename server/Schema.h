#pragma once
// The server's schema, one list of migrations for both databases (they differ only in how a
// row id is generated).
#include <string>
#include <vector>

namespace vesper::server {

/// The statements of migration `n` (1-based); empty past the last.
std::vector<std::string> schemaMigration(int n, bool postgres);

}  // namespace vesper::server
