#include "app/RunLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

#include "app/BuildInfo.h"
#include "engine/core/Log.h"
#include "engine/core/UserFolders.h"

namespace vesper {

namespace {
// Counts the current run: vesper.log plus vesper.1.log to vesper.4.log.
constexpr int kKeptRuns = 5;
std::FILE* gLogFile = nullptr;
// Written before any crash can come, read only by the signal handler (no allocation there).
char gCrashText[4096] = {};
size_t gCrashTextSize = 0;

void onFatalSignal(int sig) {
    // Only async-signal-safe calls: the message was formatted when the log opened.
    const char head[] = "vesper crashed (";
    ssize_t ignored = ::write(STDERR_FILENO, head, sizeof head - 1);
    // Handlers are installed for five signals, so what is left here is SIGBUS.
    const char* name = sig == SIGSEGV   ? "SIGSEGV"
                       : sig == SIGABRT ? "SIGABRT"
                       : sig == SIGFPE  ? "SIGFPE"
                       : sig == SIGILL  ? "SIGILL"
                                        : "SIGBUS";
    ignored = ::write(STDERR_FILENO, name, std::strlen(name));
    ignored = ::write(STDERR_FILENO, gCrashText, gCrashTextSize);
    if (gLogFile) {
        const int fd = fileno(gLogFile);
        const char line[] = "error: crashed on signal ";
        ignored = ::write(fd, line, sizeof line - 1);
        ignored = ::write(fd, name, std::strlen(name));
        ignored = ::write(fd, "\n", 1);
    }
    (void)ignored;
    // With the default action back, raising the signal again ends the process by that signal, so
    // its parent sees the real cause.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void onTerminate() {
    // An exception nobody caught: name it in the log, then crash (the signal handler says where).
    if (auto e = std::current_exception()) {
        // Rethrowing is the way to get at the exception's type and text.
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            log::error(std::string("uncaught exception: ") + x.what());
        } catch (...) {
            log::error("uncaught exception");
        }
    }
    std::abort();
}
}  // namespace

std::string runLogFolder() {
    return userFolder(UserFolder::State);
}

bool openRunLog(std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    const std::string dir = runLogFolder();
    if (dir.empty()) {
        error = "no log file: neither XDG_STATE_HOME nor HOME is set and SDL gives no user folder";
        return false;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "no log file: cannot create " + dir + " (" + ec.message() + ")";
        return false;
    }
    auto logName = [&](int age) {
        return age == 0 ? dir + "/vesper.log" : dir + "/vesper." + std::to_string(age) + ".log";
    };
    // Oldest out first; a missing file is simply skipped.
    fs::remove(logName(kKeptRuns - 1), ec);
    for (int age = kKeptRuns - 2; age >= 0; --age) fs::rename(logName(age), logName(age + 1), ec);
    path = logName(0);
    // The log is made afresh, never opened through whatever has its name: a link planted there
    // (or left when the rotation could not move it) would send the log, and the truncation, to
    // another file. Something still there is taken away by name (a link goes, not its target).
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST && ::unlink(path.c_str()) == 0)
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (!f) {
        error = "no log file: cannot write " + path + " (" + std::strerror(errno) + ")";
        if (fd >= 0) ::close(fd);
        return false;
    }
    std::fprintf(f, "info: vesper %s (%s)\n", buildVersion(), buildCommit());
    std::fflush(f);
    gLogFile = f;
    log::setFile(f);
    const int n = std::snprintf(gCrashText, sizeof gCrashText,
                                "); the log is at %s (attach it to a bug report)\n", path.c_str());
    gCrashTextSize = n > 0 ? std::min(static_cast<size_t>(n), sizeof gCrashText - 1) : 0;
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS}) std::signal(sig, onFatalSignal);
    std::set_terminate(onTerminate);
    return true;
}

void closeRunLog() {
    if (!gLogFile) return;
    // Detached before closing, so the engine log never holds a closed file.
    log::setFile(nullptr);
    std::fclose(gLogFile);
    gLogFile = nullptr;
}

}  // namespace vesper
