/*
 * Makes random hex strings from the kernel, hashes text with SHA-256 and compares strings in
 * constant time. Both generators end in toHex, so their results are lower-case hex.
 */
#include "server/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/random.h>

#include <vector>

namespace vesper::server {

namespace {
std::string toHex(const unsigned char* p, size_t n) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(n * 2, '0');
    for (size_t i = 0; i < n; ++i) {
        // High half first: 0xA7 gives 10 and 7, so "a7".
        out[2 * i] = kDigits[p[i] >> 4];
        out[2 * i + 1] = kDigits[p[i] & 15];
    }
    return out;
}
}  // namespace

std::string randomHex(size_t bytes) {
    std::vector<unsigned char> buf(bytes);
    size_t got = 0;
    while (got < bytes) {
        // getrandom may give fewer bytes than asked, hence the loop.
        const ssize_t n = getrandom(buf.data() + got, bytes - got, 0);
        if (n <= 0) return {};
        got += static_cast<size_t>(n);
    }
    return toHex(buf.data(), bytes);
}

std::string sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(text.data(), text.size(), digest, &len, EVP_sha256(), nullptr);
    return toHex(digest, len);
}

bool sameSecret(const std::string& a, const std::string& b) {
    // Equal sizes keep the comparison inside both strings.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace vesper::server
