/*
 * Sends each message to the live captures, then to standard error unless quiet, then to the log
 * file if one is set. Captures form a linked list through outer_, headed by gCapture: the
 * constructor pushes, the destructor pops, and write walks from the innermost outwards.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace vesper {
namespace {
LogCapture* gCapture = nullptr;  // innermost capture; the log is process output, like stderr
bool gQuiet = false;
std::FILE* gFile = nullptr;
const char* levelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}
}  // namespace

void log::write(LogLevel level, std::string_view text) {
    for (LogCapture* c = gCapture; c; c = c->outer_)
        c->lines_.push_back({level, std::string(text)});
    if (!gQuiet) {
        // A string_view need not end in a zero byte, so the length is passed as the precision.
        std::fprintf(stderr, "%s: %.*s\n", levelName(level), static_cast<int>(text.size()),
                     text.data());
        std::fflush(stderr);
    }
    if (gFile) {
        std::fprintf(gFile, "%s: %.*s\n", levelName(level), static_cast<int>(text.size()),
                     text.data());
        std::fflush(gFile);
    }
}

void log::setFile(std::FILE* file) {
    // Only the pointer is kept, so the owner must set null or another file before closing this
    // one.
    gFile = file;
}

void log::setQuiet(bool quiet) {
    gQuiet = quiet;
}

LogCapture::LogCapture() : outer_(gCapture) {
    gCapture = this;
}
LogCapture::~LogCapture() {
    // Captures are scoped, so the innermost one ends first.
    gCapture = outer_;
}

int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (auto& l : lines_) n += l.text == text;
    return n;
}
int LogCapture::countContaining(std::string_view part) const {
    int n = 0;
    for (auto& l : lines_) n += l.text.find(part) != std::string::npos;
    return n;
}
int LogCapture::count(LogLevel level) const {
    int n = 0;
    for (auto& l : lines_) n += l.level == level;
    return n;
}

}  // namespace vesper
