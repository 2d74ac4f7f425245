/*
 * Writes an output file in two steps: createTemporary opens a new file under a name made from the
 * pid and freshNumber, and replaceWith later renames it over the target, so the target is not
 * written in place. checkOutputTarget can be asked before the work starts and is asked again at
 * the rename. isTemporaryFor parses the name pattern that createTemporary prints, so the two must
 * change together.
 */
#include "engine/core/FileOut.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace vesper::files {

namespace {
std::atomic<uint64_t> counter{0};

uint64_t freshNumber() {
    // Pid, a per-process counter and a random part: unique among live writers and hard to guess.
    static const uint64_t salt = [] {
        std::random_device rd;
        return (static_cast<uint64_t>(rd()) << 32) ^ rd();
    }();
    // An odd multiplier keeps the low 40 bits distinct for 2^40 successive counts, and 40 bits fit
    // the ten hex digits of the name.
    return (salt ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull)) & 0xFFFFFFFFFFull;
}
}  // namespace

bool checkOutputTarget(const std::string& path, std::string& error) {
    struct stat st {};
    // lstat looks at a link itself, not at what it points to, so even a link to a regular file is
    // refused below.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        error = path + ": cannot check the output file (" + std::strerror(errno) + ")";
        return false;
    }
    if (S_ISREG(st.st_mode)) return true;
    const char* what = S_ISLNK(st.st_mode)   ? "a symbolic link"
                       : S_ISDIR(st.st_mode) ? "a folder"
                                             : "a device or pipe";
    error = path + " is " + what + ", not a regular file; it is not replaced";
    return false;
}

int createTemporary(const std::string& prefix, std::string& tmpPath, std::string& error) {
    for (int attempt = 0; attempt < 64; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, "%ld-%010llx", static_cast<long>(::getpid()),
                      static_cast<unsigned long long>(freshNumber()));
        tmpPath = prefix + suffix;
        const int fd =
            ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        // Only a taken name is worth another try; a missing folder would fail the same way each
        // time.
        if (errno != EEXIST) {
            error = "cannot create " + tmpPath + ": " + std::strerror(errno);
            return -1;
        }
    }
    error = "cannot create a temporary file " + prefix + "*: every name tried exists";
    return -1;
}

bool isTemporaryFor(const std::string& fileName, const std::string& prefixName) {
    if (fileName.size() <= prefixName.size() ||
        fileName.compare(0, prefixName.size(), prefixName) != 0)
        return false;
    // <digits>-<10 hex digits>
    const std::string rest = fileName.substr(prefixName.size());
    const size_t dash = rest.find('-');
    // For "12-00000000ab" dash is 2 and 13 - 2 - 1 gives the ten hex digits; a dash at 0 means
    // there is no pid.
    if (dash == 0 || dash == std::string::npos || rest.size() - dash - 1 != 10) return false;
    for (size_t i = 0; i < dash; ++i)
        if (rest[i] < '0' || rest[i] > '9') return false;
    for (size_t i = dash + 1; i < rest.size(); ++i) {
        const char c = rest[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

bool replaceWith(const std::string& tmpPath, const std::string& path, std::string& error) {
    if (!checkOutputTarget(path, error)) {
        ::unlink(tmpPath.c_str());
        return false;
    }
    if (::rename(tmpPath.c_str(), path.c_str()) != 0) {
        // The message is built before unlink, which could overwrite errno.
        error = "cannot rename " + tmpPath + " to " + path + ": " + std::strerror(errno);
        ::unlink(tmpPath.c_str());
        return false;
    }
    return true;
}

}  // namespace vesper::files
