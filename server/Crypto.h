#pragma once
// Secrets, tokens and their hashes. Secrets and tokens are 256 random bits from the kernel;
// the server stores only their SHA-256 hashes.
#include <string>

namespace vesper::server {

/// `bytes` random bytes from the kernel as lower-case hex; empty when the kernel gave none.
std::string randomHex(size_t bytes);
/// SHA-256 of `text` as lower-case hex.
std::string sha256Hex(const std::string& text);
/// Compares two strings in time that depends only on their lengths.
bool sameSecret(const std::string& a, const std::string& b);

}  // namespace vesper::server
