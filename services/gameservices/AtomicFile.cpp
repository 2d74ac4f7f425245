/*
 * Reads, replaces and syncs small files so that an interrupted write does not leave half a value
 * under its real name. writeAtomically fills a temporary in the target's folder and then puts it
 * in place, while removeLeftovers later clears temporaries that never got that far. readWhole
 * refuses links, special files and oversized content, and setAside keeps a value's old content
 * under another name. Failures come back as false or a ReadStatus, with a one-line text in error.
 */
#include "services/gameservices/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/FileOut.h"
#include "services/gameservices/GameServices.h"

namespace vesper::files {

namespace {
// Reads errno, so it has to run before close, unlink or another call can overwrite it.
std::string why(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        // write may take only part of the data: if 4096 of 10000 bytes go out, the loop carries on
        // with the remaining 5904. An interrupted call is repeated.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool syncFolder(const std::string& dir, std::string& error, const SyncHook& beforeSync) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = why("cannot open the folder", dir);
        return false;
    }
    if (beforeSync) beforeSync();
    // Syncing a file does not cover its directory entry; a rename, link or new name is made
    // durable by syncing the folder itself.
    const bool ok = ::fsync(fd) == 0;
    if (!ok) error = why("cannot sync the folder", dir);
    ::close(fd);
    return ok;
}

bool syncFile(const std::string& path, std::string& error, const SyncHook& beforeSync) {
    // O_NONBLOCK keeps the open from hanging on a named pipe, and O_NOFOLLOW makes it fail on a
    // symbolic link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = why("cannot open", path);
        return false;
    }
    struct stat st {};
    // Checked on the open descriptor, so the file tested is the very one that gets synced.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + " is not a regular file; it is not synced";
        ::close(fd);
        return false;
    }
    if (beforeSync) beforeSync();
    const bool ok = ::fsync(fd) == 0;
    if (!ok) error = why("cannot sync", path);
    ::close(fd);
    return ok;
}

bool createEmpty(const std::string& dir, const std::string& name, std::string& error) {
    const std::string path = dir + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        // O_EXCL means an existing file is never truncated; it counts as success if
        // checkOutputTarget accepts it, and its content stays.
        if (errno == EEXIST) return checkOutputTarget(path, error);
        error = why("cannot create", path);
        return false;
    }
    ::close(fd);
    return true;
}

bool setAside(const std::string& dir, const std::string& name, std::string& asideName,
              std::string& error) {
    const std::string path = dir + "/" + name;
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    // The first try has no number, later ones end in -1 to -99, so values set aside within the
    // same second get different names. asideName is meaningful only when the result is true.
    for (int n = 0; n < 100; ++n) {
        asideName = name;
        asideName += ".unreadable-";
        asideName += stamp;
        if (n > 0) {
            asideName += '-';
            asideName += std::to_string(n);
        }
        const std::string aside = dir + "/" + asideName;
        // A hard link never replaces anything: the old content is kept under the new name before
        // the value's own name is reused.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            // If this fails, both names still lead to the same content and nothing is lost.
            if (::unlink(path.c_str()) != 0) {
                error = why("cannot remove", path);
                return false;
            }
            // The value's name exists again as an empty file, and one folder sync then covers the
            // link, the removal and the creation.
            return createEmpty(dir, name, error) && syncFolder(dir, error);
        }
        // Only a taken name is worth another try; other errors would come back with the next name
        // too.
        if (errno != EEXIST) {
            error = why("cannot keep " + path + " as", aside);
            return false;
        }
    }
    error = "cannot keep " + path + ": every name tried exists";
    return false;
}

// writeAtomically and removeLeftovers both build on this form, "save" giving ".save.tmp", so a
// change here has to suit both.
std::string temporaryPrefix(const std::string& name) {
    return "." + name + ".tmp";
}

bool ensureFolder(const std::string& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // create_directories reports no error for a folder that already exists, so the outcome is
    // judged by ec and by what is there now.
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        error = "cannot create the folder " + dir + (ec ? ": " + ec.message() : std::string());
        return false;
    }
    return true;
}

bool writeAtomically(const std::string& dir, const std::string& name, std::string_view text,
                     std::string& error, const std::function<bool()>& beforeRename, bool sync,
                     const SyncHook& beforeSync) {
    const std::string path = dir + "/" + name;
    if (!checkOutputTarget(path, error)) return false;
    std::string tmp;
    // Created in the target's own folder, because a rename cannot cross file systems.
    const int fd = createTemporary(dir + "/" + temporaryPrefix(name), tmp, error);
    if (fd < 0) return false;
    bool written = writeAll(fd, text);
    if (written && sync) {
        if (beforeSync) beforeSync();
        // The content must reach the disk before the rename; otherwise a power cut could leave the
        // new name on an incomplete file.
        written = ::fsync(fd) == 0;
    }
    if (!written) {
        error = why("cannot write", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        error = why("cannot close", tmp);
        ::unlink(tmp.c_str());
        return false;
    }
    // A false answer leaves the temporary in the folder, unlike the failures above, which delete
    // it.
    if (beforeRename && !beforeRename()) {
        error = "write of " + path + " stopped before the rename";
        return false;
    }
    if (!replaceWith(tmp, path, error)) return false;
    // When this last sync fails the result is false although the new content is already in place,
    // so false does not prove that the old value is still there.
    return !sync || syncFolder(dir, error, beforeSync);
}

ReadStatus readWhole(const std::string& path, std::string& out, std::string& error,
                     size_t maxBytes) {
    out.clear();
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        // A missing file is an ordinary outcome and leaves error untouched.
        if (errno == ENOENT) return ReadStatus::Missing;
        error = why("cannot open", path);
        return ReadStatus::CannotOpen;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + (S_ISLNK(st.st_mode) ? " is a symbolic link" : " is not a regular file") +
                "; it is not read";
        return ReadStatus::CannotOpen;
    }
    // Without blocking and without following a link, in case the file was swapped since.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = why("cannot open", path);
        return ReadStatus::CannotOpen;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + " is not a regular file; it is not read";
        ::close(fd);
        return ReadStatus::CannotOpen;
    }
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = why("cannot read", path);
            ::close(fd);
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        // Tested before appending, so out never exceeds the limit and a file of exactly maxBytes
        // is accepted. With a limit of 5000, reads of 4096 and 904 bytes pass, while 4096 and 905
        // give TooLarge.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            out.clear();
            return ReadStatus::TooLarge;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadStatus::Ok;
}

void removeLeftovers(const std::string& dir) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string n = entry.path().filename().string();
        // ".<value name>.tmp<suffix>"
        const size_t end = n.rfind(".tmp");
        // ".save.tmpX" has its last ".tmp" at index 5, which gives the value "save". An index
        // below 2 would mean an empty value name, as in "..tmp".
        if (n.size() < 2 || n[0] != '.' || end == std::string::npos || end < 2) continue;
        const std::string value = n.substr(1, end - 1);
        // Both tests must hold before a file is deleted, so a dot file that merely contains ".tmp"
        // is not enough.
        if (isValidServiceName(value) && isTemporaryFor(n, temporaryPrefix(value)))
            std::filesystem::remove(entry.path(), ec);
    }
}

}  // namespace vesper::files
