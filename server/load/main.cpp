// vesper-server-load: many simulated players against one running vesper-server, on loopback.
// Each player signs up and in, then plays a session: saves and loads its cloud files, reads
// boards, and submits runs the server must replay. Bounded in requests and in time.
//
//   vesper-server-load --port PORT --players 500 --seconds 60 --run FILE [--runs-every N]
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Results of one sort of call, shared by all player threads. `mutex` guards `ms` and `firstError`,
// while `errors` is atomic and counted without it.
struct Kind {
    const char* name;
    std::mutex mutex;
    std::vector<double> ms;
    std::atomic<int> errors{0};
    std::string firstError;
    // Keeps the first reason only, so a server that is down does not flood the report. It does not
    // count the error; `timed` does that when the call returns false.
    void fail(const std::string& why) {
        std::lock_guard<std::mutex> lock(mutex);
        if (firstError.empty()) firstError = why;
    }
    void add(double v) {
        std::lock_guard<std::mutex> lock(mutex);
        ms.push_back(v);
    }
};

// Indexes into `kinds`: the names below must stay in this order, and kKinds must stay last because
// it is the array's size.
enum { kSignIn, kSave, kLoad, kBoard, kRun, kKinds };
Kind kinds[kKinds] = {{"sign-in"}, {"file save"}, {"file load"}, {"board read"}, {"run submit"}};

// Sorts the caller's vector in place and picks one measured value, without interpolating: for 200
// values, 0.99 picks index 198. The cap keeps `p` = 1 inside the vector, and an empty vector gives
// 0.
double percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

// A file that cannot be opened gives an empty string, which main treats like a missing --run: no
// runs are submitted.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

int main(int argc, char** argv) {
    int port = 8765, players = 500, threads = 64, runsEvery = 50;
    double seconds = 60;
    std::string runFile, board = "vesper_best_time_stage_1";
    // Each option takes a value, so the loop goes two words at a time.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--port")
            port = std::atoi(v.c_str());
        else if (a == "--players")
            players = std::atoi(v.c_str());
        else if (a == "--threads")
            threads = std::atoi(v.c_str());
        else if (a == "--seconds")
            seconds = std::atof(v.c_str());
        else if (a == "--run")
            runFile = v;
        else if (a == "--board")
            board = v;
        else if (a == "--runs-every")
            runsEvery = std::atoi(v.c_str());
        else {
            std::fprintf(stderr, "vesper-server-load: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    // Text that atoi or atof cannot read becomes 0, which these lower bounds refuse. `runsEvery`
    // must also be at least 1 because it is a divisor below.
    if (players < 1 || players > 100000 || threads < 1 || threads > 1024 || seconds <= 0 ||
        seconds > 3600 || runsEvery < 1) {
        std::fprintf(
            stderr, "vesper-server-load: players 1..100000, threads 1..1024, seconds up to 3600\n");
        return 2;
    }
    const std::string run = runFile.empty() ? std::string() : readFile(runFile);
    // Set before the threads start, so time spent on sign-ins is taken from the time left for
    // play.
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    const char* files[] = {"Gold", "Crystal", "BT01", "Mastery01", "CurrentDash"};
    std::atomic<int> next{0}, runsAccepted{0};
    std::atomic<long> requests{0};
    std::atomic<int> retries{0};
    const auto started = Clock::now();

    // Failed calls are timed too, so they count in the percentiles. One `timed` call is one
    // request in the totals, even when it holds several exchanges: a sign-in makes two, and a run
    // submission includes its retries and the pauses between them.
    auto timed = [&](int kind, auto&& call) {
        const auto t0 = Clock::now();
        const bool ok = call();
        kinds[kind].add(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!ok) ++kinds[kind].errors;
        ++requests;
        return ok;
    };

    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        // `t` is copied because the loop goes on changing it; the rest is held by reference, which
        // is valid because main joins the threads before its locals end.
        pool.emplace_back([&, t] {
            // Players arrive over the first moments, not in one instant: the library's listen
            // queue is short (5), and a burst of connects past it waits for SYN retries.
            std::this_thread::sleep_for(std::chrono::milliseconds(5 * t));
            httplib::Client c("127.0.0.1", port);
            c.set_read_timeout(60, 0);
            // One connection a thread, kept open as a game keeps its own.
            c.set_keep_alive(true);
            // Small requests go out at once instead of being held back to be merged, a delay that
            // would show up in the measured times.
            c.set_tcp_nodelay(true);
            // Each thread plays its share of the players, one session after another, round robin
            // until the time is up.
            std::vector<std::pair<std::string, std::string>> mine;  // name, token
            // The shared counter gives each player number to one thread, and a thread that signs
            // in faster takes more of them. Every thread draws one number past the end before it
            // stops.
            for (int p = next++; p < players; p = next++) {
                const std::string name = "load" + std::to_string(p) + "_" + std::to_string(t);
                std::string token;
                timed(kSignIn, [&] {
                    auto acc = c.Post("/v1/accounts", nlohmann::json{{"name", name}}.dump(),
                                      "application/json");
                    // No answer at all makes `acc` false, so the status is read only when there is
                    // one, and the reason comes from the transport error instead.
                    if (!acc || acc->status != 201) {
                        kinds[kSignIn].fail(acc ? std::to_string(acc->status) + " " + acc->body
                                                : httplib::to_string(acc.error()));
                        return false;
                    }
                    const auto a = nlohmann::json::parse(acc->body);
                    auto ses = c.Post(
                        "/v1/sessions",
                        nlohmann::json{{"player", a["player"]}, {"secret", a["secret"]}}.dump(),
                        "application/json");
                    if (!ses || ses->status != 201) return false;
                    token = nlohmann::json::parse(ses->body)["token"];
                    return true;
                });
                // A player whose sign-up or session failed has no token and is left out of the
                // play phase.
                if (!token.empty()) mine.emplace_back(name, token);
            }
            // Counts this thread's sessions across all its players, and so picks the file: with
            // three players, the first one gets files 0, 3 and then 1.
            long step = 0;
            // Without the check for an empty list, a thread with no signed-in player would spin
            // until the deadline.
            while (Clock::now() < deadline && !mine.empty()) {
                for (auto& [name, token] : mine) {
                    if (Clock::now() >= deadline) break;
                    const httplib::Headers auth{{"Authorization", "Bearer " + token}};
                    const char* file = files[step % 5];
                    // The save comes first so that the load after it asks for a file this player
                    // has just written. Only the status of the load is checked, not the text.
                    timed(kSave, [&] {
                        auto r = c.Put(std::string("/v1/files/") + file, auth, std::to_string(step),
                                       "text/plain");
                        return r && r->status == 200;
                    });
                    timed(kLoad, [&] {
                        auto r = c.Get(std::string("/v1/files/") + file, auth);
                        return r && r->status == 200;
                    });
                    timed(kBoard, [&] {
                        auto r = c.Get("/v1/boards/" + board + "?top=10&around=me", auth);
                        return r && r->status == 200;
                    });
                    // Step 0 qualifies, so each thread with a signed-in player submits a run in
                    // its first session, then at steps 50, 100 and so on by default.
                    if (!run.empty() && step % runsEvery == 0) {
                        timed(kRun, [&] {
                            // A busy run checker says when to come back, as a game would.
                            for (int tries = 0; tries < 100; ++tries) {
                                auto r = c.Post("/v1/boards/" + board + "/runs", auth, run,
                                                "text/plain");
                                // Only a 503 with Retry-After is tried again; any other refusal
                                // ends the call as an error. The pause is a fixed 200 ms, not the
                                // header's value, so 100 busy answers mean at least 20 seconds
                                // before giving up.
                                if (r && r->status == 503 && r->has_header("Retry-After")) {
                                    ++retries;
                                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                                    continue;
                                }
                                if (r && r->status == 201) ++runsAccepted;
                                return r && r->status == 201;
                            }
                            return false;
                        });
                    }
                    ++step;
                }
            }
        });
    }
    for (auto& th : pool) th.join();
    // Runs to the end of the slowest thread, so calls still open at the deadline count and the
    // rates below divide by the real time.
    const double wall = std::chrono::duration<double>(Clock::now() - started).count();

    int errors = 0;
    std::printf("| call | count | errors | p50 ms | p99 ms |\n| --- | --- | --- | --- | --- |\n");
    for (Kind& k : kinds) {
        errors += k.errors;
        const size_t n = k.ms.size();
        // With the threads joined, `ms` can be read and sorted without the lock.
        const double p50 = percentile(k.ms, 0.50), p99 = percentile(k.ms, 0.99);
        std::printf("| %s | %zu | %d | %.2f | %.2f |\n", k.name, n, k.errors.load(), p50, p99);
        if (!k.firstError.empty()) std::fprintf(stderr, "%s: %s\n", k.name, k.firstError.c_str());
    }
    // The server runs on this machine (loopback): its replays share these cores.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // For example, 120 verified runs in 60 s on 8 cores print as 2.00 a second and 0.25 per core.
    std::printf(
        "\n%ld requests in %.1f s: %.0f requests a second; %d runs verified (%.2f a second, "
        "%.2f a second per core of %u); %d errors, %d runs sent again after a busy answer\n",
        requests.load(), wall, static_cast<double>(requests.load()) / wall, runsAccepted.load(),
        runsAccepted.load() / wall, runsAccepted.load() / wall / cores, cores, errors,
        retries.load());
    // Busy answers alone do not fail the load run; a submission counts as an error only once its
    // tries run out.
    return errors == 0 ? 0 : 1;
}
