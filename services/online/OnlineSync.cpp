/*
 * Keeps a player's value files and best runs in step with a server while the game goes on playing
 * from local files. start() loads the account and queue, compares each cloud value with the
 * server's and takes or queues it; committed() then queues later saves, and a detached worker
 * sends them. Both sides meet in State, whose mutex guards the queues, the sync hashes and the
 * notes, and is released during requests. The synced hashes tell which side changed since the last
 * sync. start() must run before the worker sends anything, and the queue is written to disk so it
 * outlives the game.
 */
#include "services/online/OnlineSync.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "services/gameservices/AtomicFile.h"
#include "services/gameservices/SaveJournal.h"

#if VESPER_ONLINE
#include <httplib.h>
#endif

namespace vesper {

namespace {

using Json = nlohmann::json;

constexpr const char* kAccountFile = ".online-account";
constexpr const char* kStateFile = ".online-state";
// A request that gets no answer in this long counts as offline: the player is never kept
// waiting on a server that hangs.
constexpr int kConnectSeconds = 2;
// Limits each read and each write of a request, and is also the time start() allows for fetching
// all values.
constexpr int kAnswerSeconds = 4;
// While offline the queue is tried again this often.
constexpr auto kRetryEvery = std::chrono::seconds(3);

// A short fingerprint of a text. Keeping it in the state file is enough to tell whether a value
// changed since the last sync, without storing the value twice.
std::string fnv(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

// The account file holds the secret: it is made with mode 0600 from the start (the temporary
// file too), synced and renamed into place, so it is never readable by others, even for a moment,
// and a crash leaves the old file or the new one.
bool writePrivately(const std::string& dir, const char* name, const std::string& text,
                    std::string& error) {
    const std::string path = dir + "/" + name;
    // The process number makes the name differ between runs, so start() removes leftovers by their
    // common ".tmp" prefix.
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    ::unlink(tmp.c_str());  // a crashed write's leftover (only the folder's holder writes here)
    // O_EXCL fails if the name already exists and O_NOFOLLOW refuses a symbolic link, so the text
    // goes into a file created here with these permissions.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create " + tmp + ": " + std::strerror(errno);
        return false;
    }
    size_t at = 0;
    bool ok = true;
    while (ok && at < text.size()) {
        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing counts as a failure; otherwise the loop could spin without
        // moving at.
        ok = n > 0;
        if (ok) at += static_cast<size_t>(n);
    }
    // The sync comes before the rename. The other way round, a crash could leave the final name on
    // a file whose contents had not reached the disk.
    ok = ok && ::fsync(fd) == 0;
    // close() stands first in the expression so the descriptor is closed even when an earlier step
    // failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return files::syncFolder(dir, error);
}

// Accepts a text only if strtod uses all of it: "12.5" gives 12.5, while "12x" and an empty text
// clear ok and give 0.
double number(const std::string& text, bool& ok) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    ok = !text.empty() && end && *end == '\0';
    return ok ? v : 0;
}

struct Answer {
    int status = 0;  ///< 0: no answer (offline)
    std::string body;
};

}  // namespace

// The files compared with the server one by one at start; committed() also uses the list to decide
// what to queue. A value missing here stays on the device.
const std::vector<std::string>& OnlineSync::cloudNames() {
    static const std::vector<std::string> names = {
        "BGMVolume", "SFXVolume", "Gold",    "Crystal",   "BT01",       "BT02",      "BT03",
        "BT04",      "BT05",      "BT06",    "Mastery01", "Mastery02",  "Mastery03", "Mastery04",
        "Mastery05", "Mastery06", "DashRed", "DashGreen", "DashYellow", "DashRGB",   "CurrentDash"};
    return names;
}

// Picks between two texts that differ with no common base to settle it. It returns a reference to
// one of its arguments, not a copy: sendQueue() compares addresses to learn which side won, so
// that must stay so, and the arguments must outlive the result.
const std::string& OnlineSync::resolve(const std::string& name, const std::string& local,
                                       const std::string& server) {
    if (server.empty()) return local;
    if (local.empty()) return server;
    // The device's own choices: its volumes and the dash colour it plays with.
    if (name == "BGMVolume" || name == "SFXVolume" || name == "CurrentDash") return local;
    bool okL = false, okS = false;
    const double l = number(local, okL), s = number(server, okS);
    // A text that is not a number loses to one that is; if neither is, the local one stays.
    if (!okS) return local;
    if (!okL) return server;
    if (name.rfind("BT", 0) == 0) {
        // Best times: the smaller one that is a time (0 is none).
        if (l <= 0) return server;
        if (s <= 0) return local;
        // Local 61.2 against 58.4 on the server gives the server's, the faster time. Equal times
        // keep the local text.
        return s < l ? server : local;
    }
    return s > l ? server : local;  // amounts, levels, purchases: the larger
}

// Everything the game's threads and the worker share. It is held by shared_ptr, so the detached
// worker can outlive the OnlineSync that started it.
struct OnlineSync::State {
    std::string url, folder, playerName;
    std::map<int, std::string> boards;  // stage -> board id

    std::mutex mutex;
    std::condition_variable wake;
    // Signalled when the queue empties, when start() finishes and when the worker ends; waiters
    // check their own condition.
    std::condition_variable drained;
    bool stopping = false;
    bool started = false;  // start() has run (the folder is ours and the state file read)
    bool threadEnded = false;
    // The account and session (under mutex).
    int64_t player = 0;
    std::string name, secret, token;
    // The persisted part (under mutex): the last synced hash of every file (and best run), and
    // the queue.
    std::map<std::string, std::string> synced;
    // One entry per value: a newer save replaces the queued text, so intermediate values are not
    // sent.
    std::map<std::string, std::string> files;  // cloud value -> text to send
    std::map<std::string, std::string> runs;   // board id -> recording to send
    bool busy = false;                         // the worker is sending
    // Atomic because online() and the worker read and set it without taking the mutex.
    std::atomic<bool> online{false};
    std::atomic<bool> offlineToTell{false};
    std::vector<std::string> notes;  // under mutex

    // Maps a file name to its board by building the name of each stage, such as BestRun03 for
    // stage 3. An empty result means the file is not a run that has a board.
    std::string boardOfRunFile(const std::string& file) const {
        for (const auto& [stage, id] : boards) {
            char n[16];
            std::snprintf(n, sizeof n, "BestRun%02d", stage);
            if (file == n) return id;
        }
        return {};
    }
    std::string runFileOfBoard(const std::string& id) const {
        for (const auto& [stage, board] : boards)
            if (board == id) {
                char n[16];
                std::snprintf(n, sizeof n, "BestRun%02d", stage);
                return n;
            }
        return {};
    }

    // Takes the mutex itself, so code that already holds it must add to notes and set hasNotes
    // directly instead.
    void note(const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex);
        notes.push_back(line);
        hasNotes = true;
    }
    std::atomic<bool> hasNotes{false};

    // Under mutex: the state file's text.
    std::string stateText() const {
        Json j = {{"service", url}, {"synced", synced}, {"files", files}, {"runs", runs}};
        return j.dump(1);
    }
    // Any thread, mutex not held.
    void persist() {
        // The text is copied under the mutex and written after it is released, so a slow disk does
        // not hold up saves or the worker.
        std::string text;
        {
            std::lock_guard<std::mutex> lock(mutex);
            text = stateText();
        }
        std::lock_guard<std::mutex> once(fileMutex);
        std::string error;
        if (!writePrivately(folder, kStateFile, text, error))
            note("online service: the queue was not kept: " + error);
    }
    std::mutex fileMutex;  // one write of the state file at a time

    // Called with the mutex held, which is why problems go to out and not through note(). Damaged
    // or foreign content leaves the fields at their defaults instead of failing the start.
    void loadFiles(std::vector<std::string>& out) {
        std::string text, error;
        if (files::readWhole(folder + "/" + kAccountFile, text, error) == files::ReadStatus::Ok) {
            // With exceptions turned off, a text that is not JSON yields a discarded value, for
            // which is_object() is false.
            Json j = Json::parse(text, nullptr, false);
            // Accounts are kept per server address, so changing the server does not mix up player
            // numbers and secrets.
            const Json* a = j.is_object() && j.contains("accounts") && j["accounts"].is_object() &&
                                    j["accounts"].contains(url)
                                ? &j["accounts"][url]
                                : nullptr;
            // Both the number and the secret are needed to sign in; with one missing the account
            // is ignored and session() makes a new one.
            if (a && a->is_object() && a->value("player", Json()).is_number_integer() &&
                a->value("secret", Json()).is_string()) {
                player = (*a)["player"].get<int64_t>();
                secret = (*a)["secret"].get<std::string>();
                name = a->value("name", Json()).is_string() ? (*a)["name"].get<std::string>()
                                                            : std::string();
            } else if (!j.is_object()) {
                out.push_back("online service: " + folder + "/" + kAccountFile +
                              " is not an account file; a new account is made");
            }
        }
        if (files::readWhole(folder + "/" + kStateFile, text, error) == files::ReadStatus::Ok) {
            Json j = Json::parse(text, nullptr, false);
            auto strings = [](const Json& from, std::map<std::string, std::string>& to) {
                if (!from.is_object()) return;
                for (auto it = from.begin(); it != from.end(); ++it)
                    if (it->is_string()) to[it.key()] = it->get<std::string>();
            };
            // Another server's state says nothing about this one.
            if (j.is_object() && j.value("service", Json()) == url) {
                strings(j.value("synced", Json()), synced);
                strings(j.value("files", Json()), files);
                strings(j.value("runs", Json()), runs);
            }
        }
    }

    // Reads the file again and changes just this server's entry, which keeps accounts on other
    // servers. The caller holds the mutex, as the fields are read here.
    bool saveAccount(std::string& error) {
        Json j = Json::object();
        std::string text, readError;
        if (files::readWhole(folder + "/" + kAccountFile, text, readError) ==
            files::ReadStatus::Ok) {
            j = Json::parse(text, nullptr, false);
            if (!j.is_object()) j = Json::object();
        }
        if (!j.contains("accounts") || !j["accounts"].is_object()) j["accounts"] = Json::object();
        j["accounts"][url] = {{"player", player}, {"name", name}, {"secret", secret}};
        return writePrivately(folder, kAccountFile, j.dump(1) + "\n", error);
    }

#if VESPER_ONLINE
    // Each caller makes its own client, so a request from the game does not share a connection
    // with the worker's.
    std::unique_ptr<httplib::Client> client() const {
        auto c = std::make_unique<httplib::Client>(url);
        c->set_connection_timeout(kConnectSeconds, 0);
        c->set_read_timeout(kAnswerSeconds, 0);
        c->set_write_timeout(kAnswerSeconds, 0);
        c->set_keep_alive(true);
        return c;
    }

    // A false result means no HTTP response came back at all, which becomes status 0, the mark for
    // offline used throughout.
    static Answer answer(const httplib::Result& r) {
        if (!r) return {};
        return {r->status, r->body};
    }

    std::mutex signInMutex;  // one sign-in at a time, from any thread

    // A session token, making the account first if there is none. Empty when offline or refused.
    std::string session(httplib::Client& c, bool renew) {
        // The order is signInMutex first, then mutex. Callers must hold neither, since this both
        // locks them and waits on the network.
        std::lock_guard<std::mutex> one(signInMutex);
        {
            std::lock_guard<std::mutex> lock(mutex);
            // With renew set the stored token is passed over, because the server has just answered
            // 401 to it.
            if (!token.empty() && !renew) return token;
        }
        if (secret.empty()) {
            // The local player's name, made a server name (3-20 letters, digits, - or _); a
            // taken one gets a number.
            std::string base = playerName.substr(0, 16);
            while (base.size() < 3) base += '_';
            // Up to 16 characters of name plus "-50" make 19, within the limit of 20. If all fifty
            // names are taken, secret stays empty and the caller gets no token.
            for (int n = 1; n <= 50; ++n) {
                const std::string tryName = n == 1 ? base : base + "-" + std::to_string(n);
                const Answer a = answer(
                    c.Post("/v1/accounts", Json{{"name", tryName}}.dump(), "application/json"));
                if (a.status == 0) return {};
                // 409 means the name is taken, so the next number is tried; other refusals end the
                // attempt.
                if (a.status == 409) continue;
                if (a.status != 201 && a.status != 200) {
                    note("online service: the account was refused (" + std::to_string(a.status) +
                         ")");
                    return {};
                }
                Json j = Json::parse(a.body, nullptr, false);
                if (!j.is_object() || !j.value("player", Json()).is_number_integer() ||
                    !j.value("secret", Json()).is_string()) {
                    note("online service: the server's answer to a new account is not one");
                    return {};
                }
                // Held until the account is saved, so player, secret and name change together. The
                // note is therefore added directly: note() would lock the same mutex again.
                std::lock_guard<std::mutex> lock(mutex);
                player = j["player"].get<int64_t>();
                secret = j["secret"].get<std::string>();
                name = tryName;
                std::string error;
                notes.push_back(saveAccount(error)
                                    ? "online service: signed up as " + name
                                    : "online service: the account could not be kept: " + error);
                hasNotes = true;
                break;
            }
            if (secret.empty()) return {};
        }
        int64_t id;
        std::string s;
        {
            // Copied so the mutex is free while the sign-in request runs.
            std::lock_guard<std::mutex> lock(mutex);
            id = player;
            s = secret;
        }
        const Answer a = answer(
            c.Post("/v1/sessions", Json{{"player", id}, {"secret", s}}.dump(), "application/json"));
        if (a.status == 0) return {};
        Json j = Json::parse(a.body, nullptr, false);
        if (a.status != 201 && a.status != 200) {
            note("online service: sign-in refused (" + std::to_string(a.status) + ")");
            return {};
        }
        if (!j.is_object() || !j.value("token", Json()).is_string()) return {};
        std::lock_guard<std::mutex> lock(mutex);
        token = j["token"].get<std::string>();
        return token;
    }

    // A signed-in request, signing in again once when the session expired.
    template <class Send>
    Answer signedIn(httplib::Client& c, Send send) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            const std::string t = session(c, attempt > 0);
            // No token gives an empty Answer, so a refused sign-in looks the same to callers as a
            // server that cannot be reached.
            if (t.empty()) return {};
            const httplib::Headers auth{{"Authorization", "Bearer " + t}};
            Answer a = send(auth);
            if (a.status != 401) return a;
        }
        // A fresh token was refused as well. Returning 401 instead of 0 tells callers that the
        // server did answer.
        return {401, {}};
    }

    void wentOffline() {
        // Tells the player when a working connection is lost and at the first failure of a run
        // that was never online. Further failures while still offline pass silently.
        if (online.exchange(false) || !offlineOnce) {
            offlineOnce = true;
            offlineToTell = true;
        }
    }
    bool offlineOnce = false;

    // One round of the queue; false when the server could not be reached.
    bool sendQueue(httplib::Client& c) {
        // Copies of the queue, so requests run without the mutex and committed() can change the
        // real queue meanwhile.
        std::map<std::string, std::string> sendFiles, sendRuns;
        {
            std::lock_guard<std::mutex> lock(mutex);
            sendFiles = files;
            sendRuns = runs;
        }
        bool changed = false, reached = true;
        for (const auto& entry : sendFiles) {
            // Named copies: the requests' lambdas below take them.
            const std::string& file = entry.first;
            const std::string& text = entry.second;
            const std::string path = "/v1/files/" + file;
            const Answer got =
                signedIn(c, [&](const httplib::Headers& h) { return answer(c.Get(path, h)); });
            if (got.status == 0) {
                reached = false;
                break;
            }
            if (got.status != 200) break;  // the server is not itself: tried again later
            std::string base;
            {
                std::lock_guard<std::mutex> lock(mutex);
                auto it = synced.find(file);
                // An absent entry leaves base empty, read below as never synced; a real hash has
                // sixteen digits, so the two cannot be confused.
                base = it == synced.end() ? std::string() : it->second;
            }
            bool acknowledged = false;
            // Three outcomes. The server has this text already: nothing to send. The server moved
            // away from the base and wins resolve(): the local text is dropped from the queue.
            // Otherwise it is sent, even when smaller: with 500 last synced and still on the
            // server, a local 300 is sent, because only this device changed it.
            if (got.body == text) {
                acknowledged = true;
            } else if ((base.empty() || fnv(got.body) != base) &&
                       &resolve(file, text, got.body) == &got.body) {
                // Another device saved more progress meanwhile: the server keeps it, and the
                // next start brings it here (the sync base is left as it was).
                std::lock_guard<std::mutex> lock(mutex);
                if (files.count(file) && files[file] == text) files.erase(file);
                changed = true;
                continue;
            } else {
                const Answer put = signedIn(c, [&](const httplib::Headers& h) {
                    return answer(c.Put(path, h, text, "text/plain"));
                });
                if (put.status == 0) {
                    reached = false;
                    break;
                }
                acknowledged = put.status == 200;
                // Server errors, rate limits and expired sessions may pass, so the entry stays
                // queued. Other refusals fall through and leave the queue, as repeating them would
                // give the same answer.
                if (!acknowledged && (put.status >= 500 || put.status == 429 || put.status == 401))
                    break;  // tried again later
                if (!acknowledged)
                    note("online service: the server refused " + file + " (" +
                         std::to_string(put.status) + "); it stays on this device only");
            }
            std::lock_guard<std::mutex> lock(mutex);
            // A refused value gets no new hash, so the next start compares it with the server
            // again.
            if (acknowledged) synced[file] = fnv(text);
            // Removed only if unchanged: if 120 was sent and a save queued 150 meanwhile, the 150
            // stays for the next round.
            if (files.count(file) && files[file] == text) files.erase(file);
            changed = true;
        }
        for (const auto& entry : sendRuns) {
            const std::string& board = entry.first;
            const std::string& text = entry.second;
            if (!reached) break;
            const std::string path = "/v1/boards/" + board + "/runs";
            const Answer a = signedIn(c, [&](const httplib::Headers& h) {
                return answer(c.Post(path, h, text, "text/plain"));
            });
            if (a.status == 0) {
                reached = false;
                break;
            }
            if (a.status >= 500 || a.status == 429 || a.status == 401) break;  // tried again later
            if (a.status != 200 && a.status != 201) {
                std::string why = a.body;
                Json j = Json::parse(a.body, nullptr, false);
                if (j.is_object() && j.value("error", Json()).is_string())
                    why = j["error"].get<std::string>();
                note("online service: the board " + board + " refused the run (" +
                     std::to_string(a.status) + "): " + why);
            }
            // Taken or refused for good: it is not sent again.
            std::lock_guard<std::mutex> lock(mutex);
            // Stored under the file name, which is what start() looks up. A refused run is
            // recorded too, or the next start would queue the same recording again.
            synced[runFileOfBoard(board)] = fnv(text);
            if (runs.count(board) && runs[board] == text) runs.erase(board);
            changed = true;
        }
        // Called after the locks above have gone out of scope, since persist() takes the mutex
        // itself.
        if (changed) persist();
        return reached;
    }

    // Sleeps until there is something to send, sends one round without the mutex, and then either
    // pauses before another try or waits for new work. stopping is looked at between rounds, so a
    // request under way is not interrupted.
    void workerLoop() {
        auto c = client();
        std::unique_lock<std::mutex> lock(mutex);
        bool retry = false;
        for (;;) {
            auto ready = [&] { return stopping || (started && (!files.empty() || !runs.empty())); };
            // After a round that left entries, the wait lasts the full three seconds and only
            // stopping ends it early; a new save does not cut it short.
            if (retry)
                wake.wait_for(lock, kRetryEvery, [&] { return stopping; });
            else
                wake.wait(lock, ready);
            if (stopping) break;
            if (!ready()) {
                retry = false;
                continue;
            }
            // Tells waiters that a round is running while the mutex is free.
            busy = true;
            lock.unlock();
            const bool reached = sendQueue(*c);
            if (reached) {
                // exchange() gives the previous value, so the line is added on the change to
                // online and not on every round.
                if (!online.exchange(true)) note("online service: connected to " + url);
            } else {
                wentOffline();
            }
            lock.lock();
            busy = false;
            // Read again under the lock, since saves may have been queued while the round ran.
            const bool left = !files.empty() || !runs.empty();
            retry = left;
            if (!left) drained.notify_all();
        }
        threadEnded = true;
        drained.notify_all();
    }
#endif
};

OnlineSync::OnlineSync(std::string url, std::string folder, std::string playerName,
                       std::map<int, std::string> boards)
    : state_(std::make_shared<State>()) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    // The fields are filled before the worker thread starts, so it reads them without a lock.
    state_->url = std::move(url);
    state_->folder = std::move(folder);
    state_->playerName = std::move(playerName);
    state_->boards = std::move(boards);
#if VESPER_ONLINE
    // The lambda holds its own reference to the state. The worker starts now but sends nothing
    // until start() sets started.
    std::thread([s = state_] { s->workerLoop(); }).detach();
#else
    // Without a worker there is nothing to wait for, so the destructor's last wait ends at once.
    state_->threadEnded = true;
#endif
}

// Waits at most about half a second: up to 300 ms for the queue if online, then up to 200 ms for
// the worker to end. Both waits release the mutex, which the worker needs to finish.
OnlineSync::~OnlineSync() {
    std::unique_lock<std::mutex> lock(state_->mutex);
    // What is still being sent gets a moment (the queue is on the disk either way).
    if (state_->online)
        state_->drained.wait_for(lock, std::chrono::milliseconds(300), [this] {
            return !state_->busy && state_->files.empty() && state_->runs.empty();
        });
    state_->stopping = true;
    state_->wake.notify_all();
    // The worker owns what it works on (the state is shared), so a request still in flight
    // ends without the game.
    state_->drained.wait_for(lock, std::chrono::milliseconds(200),
                             [this] { return state_->threadEnded; });
}

bool OnlineSync::checkUrl(const std::string& url, std::string& error) {
#if VESPER_ONLINE
    const bool http = url.rfind("http://", 0) == 0, https = url.rfind("https://", 0) == 0;
    const size_t hostAt = http ? 7 : 8;
    if ((!http && !https) || url.size() <= hostAt ||
        url.find_first_of(" \t\r\n") != std::string::npos) {
        error = "--service '" + url + "': expected http://HOST:PORT or https://HOST:PORT";
        return false;
    }
    const size_t slash = url.find('/', hostAt);
    if (slash != std::string::npos && slash + 1 < url.size()) {
        error = "--service '" + url + "': the address takes no path";
        return false;
    }
    return true;
#else
    error = "--service: this build has no online service";
    return false;
#endif
}

// Blocks the caller while it talks to the server. The order is: load state, read local values,
// fetch the server's, decide per value, write the taken ones through the journal, save the state,
// and then release the worker.
void OnlineSync::start(files::SaveJournal& journal, std::vector<std::string>& notes) {
    State& s = *state_;
    // Temporary files a crash left behind (only the folder's holder gets here).
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(s.folder, ec)) {
        const std::string n = entry.path().filename().string();
        for (const char* mine : {kAccountFile, kStateFile})
            if (n.rfind(std::string(mine) + ".tmp", 0) == 0)
                std::filesystem::remove(entry.path(), ec);
    }
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.loadFiles(notes);
    }
    // The local values as the folder holds them now (the save journal was completed).
    std::map<std::string, std::string> local;
    auto readLocal = [&](const std::string& file) {
        std::string text, error;
        files::readWhole(s.folder + "/" + file, text, error);
        local[file] = text;
    };
    for (const auto& n : cloudNames()) readLocal(n);
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // A best run the server has not had yet (the state file may have missed it in a crash).
        for (const auto& [stage, board] : s.boards) {
            char n[16];
            std::snprintf(n, sizeof n, "BestRun%02d", stage);
            readLocal(n);
            // Queued when the recording differs from the last one handled and nothing waits for
            // that board already; an existing queue entry is left as it is.
            auto it = s.synced.find(n);
            if (!local[n].empty() && (it == s.synced.end() || it->second != fnv(local[n])) &&
                !s.runs.count(board))
                s.runs[board] = local[n];
        }
    }
#if VESPER_ONLINE
    auto c = s.client();
    std::map<std::string, std::string> server;
    // The loads wait for this: a server that answers slowly counts as offline after a while.
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(kAnswerSeconds);
    bool reached = !s.session(*c, false).empty();
    for (const auto& n : cloudNames()) {
        // The limit is tested between requests, so one slow request can run past it. Once it is
        // passed, even the values already fetched are unused and the offline path below applies.
        if (reached && std::chrono::steady_clock::now() > giveUpAt) reached = false;
        if (!reached) break;
        const Answer a = s.signedIn(*c, [&](const httplib::Headers& h) {
            return State::answer(c->Get("/v1/files/" + n, h));
        });
        // One failed value ends the comparison for all of them, so a partly fetched set is not
        // merged.
        if (a.status != 200) {
            reached = false;
            break;
        }
        server[n] = a.body;
    }
    // Collected first and written together after the mutex is released, because the commit works
    // on the disk.
    std::vector<std::pair<std::string, std::string>> take;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        for (const auto& n : cloudNames()) {
            const std::string& l = local[n];
            auto base = s.synced.find(n);
            const bool hasBase = base != s.synced.end();
            if (!reached) {
                // Offline: what changed here since the last sync waits in the queue.
                if ((hasBase && base->second != fnv(l)) || (!hasBase && !l.empty()))
                    if (!s.files.count(n)) s.files[n] = l;
                continue;
            }
            // With a base of 100: local 100 and server 250 takes 250; local 80 and server 100
            // queues 80. If both moved, or there is no base, resolve() decides, so local 120 and
            // server 150 takes 150.
            const std::string& v = server[n];
            if (l == v) {
                s.synced[n] = fnv(l);
                s.files.erase(n);
            } else if (hasBase && base->second == fnv(l)) {
                take.emplace_back(n, v);  // only the server's changed: another device's save
            } else if (hasBase && base->second == fnv(v)) {
                s.files[n] = l;  // only this device's changed
            } else if (resolve(n, l, v) == v) {
                // The texts differ at this point, so comparing contents tells clearly which one
                // was chosen.
                take.emplace_back(n, v);
            } else {
                s.files[n] = l;
            }
        }
    }
    if (!take.empty()) {
        std::vector<bool> written;
        std::vector<std::string> refused;
        std::string error;
        // Going through the journal makes the server's values appear together or not at all if the
        // game crashes here.
        const bool ok = journal.commit(take, written, refused, error);
        for (const auto& why : refused) notes.push_back("online service: " + why);
        std::lock_guard<std::mutex> lock(s.mutex);
        for (size_t i = 0; i < take.size(); ++i) {
            // The hash moves only for files that really hold the new text. One that was refused
            // keeps its old base and is compared again at the next start.
            if (ok && i < written.size() && written[i]) {
                s.synced[take[i].first] = fnv(take[i].second);
                s.files.erase(take[i].first);
            }
        }
        if (!ok) notes.push_back("online service: the server's values were not kept: " + error);
        s.notes.push_back("online service: " + std::to_string(take.size()) +
                          " values taken from the server");
        s.hasNotes = true;
    }
    if (reached) {
        s.online = true;
        s.note("online service: signed in to " + s.url + " as " + s.name);
    } else {
        s.wentOffline();
        notes.push_back("online service: " + s.url +
                        " cannot be reached; progress is kept on this device");
    }
#else
    (void)journal;
#endif
    // The decisions above are saved before the worker may act on them, and with the mutex free, as
    // persist() needs it.
    s.persist();
    std::lock_guard<std::mutex> lock(s.mutex);
    // This opens the worker's gate. drained is signalled as well, because with an empty queue
    // waitUntilDrained() can now succeed at once.
    s.started = true;
    s.wake.notify_all();
    s.drained.notify_all();
}

// Takes the names and texts of a save with its per-file results, and queues those that were
// written and belong on the server. It returns without waiting for the network.
void OnlineSync::committed(const std::vector<std::pair<std::string, std::string>>& written,
                           const std::vector<bool>& ok) {
    State& s = *state_;
    const auto& names = cloudNames();
    bool queued = false;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        for (size_t i = 0; i < written.size() && i < ok.size(); ++i) {
            // A text that did not reach its own file is not sent, so the server does not get ahead
            // of this device.
            if (!ok[i]) continue;
            const auto& [file, text] = written[i];
            if (std::find(names.begin(), names.end(), file) != names.end()) {
                s.files[file] = text;
                queued = true;
            } else if (const std::string board = s.boardOfRunFile(file); !board.empty()) {
                s.runs[board] = text;
                queued = true;
            }
        }
    }
    if (!queued) return;
    // The queue is on the disk before the worker is woken, so entries survive if the game ends
    // before they are sent.
    s.persist();
    s.wake.notify_all();
}

// Blocks until the server answers or a timeout ends the request. out is cleared first, so a failed
// call leaves no old rows behind.
bool OnlineSync::board(const std::string& id, OnlineBoard& out, std::string& error) {
    out = {};
#if VESPER_ONLINE
    State& s = *state_;
    auto c = s.client();
    const Answer a = s.signedIn(*c, [&](const httplib::Headers& h) {
        return State::answer(c->Get("/v1/boards/" + id + "?top=10&around=me", h));
    });
    if (a.status == 0) {
        s.wentOffline();
        error = "the server cannot be reached";
        return false;
    }
    Json j = Json::parse(a.body, nullptr, false);
    if (a.status != 200 || !j.is_object()) {
        error = "the board " + id + " is not available (" + std::to_string(a.status) + ")";
        return false;
    }
    int64_t me = 0;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Read after the request, because signing in for it may have just created the account and
        // its number.
        me = s.player;
    }
    // Fills a row only if rank, time and name have the right types; otherwise it returns false and
    // the row is skipped, so one bad entry does not lose the board.
    auto entry = [me](const Json& e, OnlineBoardEntry& to) {
        if (!e.is_object() || !e.value("rank", Json()).is_number_integer() ||
            !e.value("ms", Json()).is_number_integer() || !e.value("name", Json()).is_string())
            return false;
        to.rank = e["rank"].get<int>();
        to.ms = e["ms"].get<int64_t>();
        to.name = e["name"].get<std::string>();
        // An entry number is optional: 0 stands for a row without one.
        to.entry = e.value("entry", Json()).is_number_integer() ? e["entry"].get<int64_t>() : 0;
        to.mine = e.value("player", Json()).is_number_integer() && e["player"].get<int64_t>() == me;
        return true;
    };
    if (j.contains("top") && j["top"].is_array())
        for (const Json& e : j["top"]) {
            OnlineBoardEntry row;
            if (entry(e, row) && out.top.size() < 10) out.top.push_back(row);
        }
    if (j.contains("me")) {
        OnlineBoardEntry row;
        if (entry(j["me"], row)) out.me = row;
    }
    // Marks the connection as working, so a later failure is told to the player again.
    s.online = true;
    return true;
#else
    error = "this build has no online service";
    return false;
#endif
}

bool OnlineSync::run(const std::string& id, int64_t entry, std::string& text, std::string& error) {
#if VESPER_ONLINE
    State& s = *state_;
    auto c = s.client();
    const Answer a = s.signedIn(*c, [&](const httplib::Headers& h) {
        return State::answer(c->Get("/v1/boards/" + id + "/runs/" + std::to_string(entry), h));
    });
    if (a.status == 0) {
        s.wentOffline();
        error = "the server cannot be reached";
        return false;
    }
    if (a.status != 200) {
        error = "the run is not available (" + std::to_string(a.status) + ")";
        return false;
    }
    // Set on success only; after a failure text is as the caller passed it.
    text = a.body;
    return true;
#else
    (void)id, (void)entry, (void)text;
    error = "this build has no online service";
    return false;
#endif
}

bool OnlineSync::offlineToTell() {
    // The exchange clears the flag, so each loss of connection is reported to a single call.
    return state_->offlineToTell.load() && state_->offlineToTell.exchange(false);
}

bool OnlineSync::online() const {
    return state_->online;
}

std::vector<std::string> OnlineSync::takeNotes() {
    // The flag is cleared before the list is taken. A line added in between sets it again, so no
    // note is lost; at worst the next call finds an empty list.
    if (!state_->hasNotes.exchange(false)) return {};
    std::lock_guard<std::mutex> lock(state_->mutex);
    return std::exchange(state_->notes, {});
}

// False when the time runs out first. It cannot succeed before start() has finished, even with an
// empty queue.
bool OnlineSync::waitUntilDrained(double seconds) {
    std::unique_lock<std::mutex> lock(state_->mutex);
    return state_->drained.wait_for(lock, std::chrono::duration<double>(seconds), [this] {
        return state_->started && !state_->busy && state_->files.empty() && state_->runs.empty();
    });
}

// 0 until an account has been read from the file or made on the server.
int64_t OnlineSync::playerNumber() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->player;
}

}  // namespace vesper
