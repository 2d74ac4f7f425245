/*
 * Prints the time elapsed since launch at each mark, reading the launch moment from the
 * environment once, on the first mark.
 */
#include "app/StartTrace.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace vesper {

namespace {

// The launch moment in nanoseconds, or -1 when not tracing.
long long launchNs() {
    static const long long launch = [] {
        const char* v = std::getenv("VESPER_START_TRACE");
        if (!v || !*v) return -1LL;
        long long n = 0;
        const char* end = v + std::strlen(v);
        const auto r = std::from_chars(v, end, n);
        // The whole text must be a positive number that fits, so "12ab" or an overflow turns
        // tracing off.
        return r.ec == std::errc() && r.ptr == end && n > 0 ? n : -1LL;
    }();
    return launch;
}

}  // namespace

void startMark(const char* step) {
    const long long launch = launchNs();
    if (launch < 0) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Subtracting as integers first keeps nanosecond digits that a double would round away.
    const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    std::fprintf(stderr, "start %s %.1f\n", step, static_cast<double>(ns - launch) / 1e6);
}

}  // namespace vesper
