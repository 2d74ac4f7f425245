#pragma once
// The game's side of vesper-server (docs/server.md): the local files stay the truth, and this
// layer keeps the server's copy of them in step.
//
// - Sign-in: the account is made once (POST /v1/accounts, named after the local player, another
//   name tried when it is taken) and its secret kept in the player folder's `.online-account`,
//   mode 0600, written atomically; sessions (POST /v1/sessions) are made again when they expire.
// - At the first opening of the player folder (on the game service's disk worker, after the save
//   journal was completed and before any value is read), the server's values are fetched and
//   reconciled with the local files: a side that did not change since the last sync takes the
//   other's value; when both changed, the value with more progress wins (the smaller best time,
//   the larger amount, level or purchase; the device's own volumes and dash colour). Values
//   taken from the server are written locally as one save group.
// - Every committed save group's values, and a stage's best hard run (`BestRun0N`, sent to the
//   stage's board), are queued and sent by a worker thread of this layer. The queue and the
//   last synced value of each file live in `.online-state`, written atomically, so a quit or a
//   crash loses nothing; a value the state file missed is found again at the next start, where
//   the local file differs from what was last synced. A file PUT twice holds the same text and a
//   run posted twice leaves the board's one entry per player, so nothing is applied twice.
// - When the server cannot be reached the local files go on as the truth, the game is told once
//   (offlineToTell), and the queue is retried every few seconds until it drains.
//
// Without VESPER_ONLINE (the browser build) nothing is sent: start() says so.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vesper {

namespace files {
class SaveJournal;
}

/// One row of a global board.
struct OnlineBoardEntry {
    int rank = 0;
    int64_t entry = 0;  ///< the run's number on the board (its ghost: GET .../runs/ENTRY)
    std::string name;
    int64_t ms = 0;
    bool mine = false;
};

struct OnlineBoard {
    std::vector<OnlineBoardEntry> top;   ///< best first, at most ten
    std::optional<OnlineBoardEntry> me;  ///< the player's own entry, if it has one
};

class OnlineSync {
public:
    /// The cloud value files the server keeps, in the game's names.
    static const std::vector<std::string>& cloudNames();
    /// Which of two texts of a value keeps more progress: `local` or `server` (see above).
    static const std::string& resolve(const std::string& name, const std::string& local,
                                      const std::string& server);

    /// `url`: http://HOST:PORT or https://HOST:PORT. `boards`: the stage (1-6) of each board id.
    OnlineSync(std::string url, std::string folder, std::string playerName,
               std::map<int, std::string> boards);
    /// Stops the worker; waits at most half a second for a request in flight (the queue is on
    /// the disk already).
    ~OnlineSync();
    OnlineSync(const OnlineSync&) = delete;
    OnlineSync& operator=(const OnlineSync&) = delete;

    /// False with a one-line error when `url` is not an address this build can use.
    static bool checkUrl(const std::string& url, std::string& error);

    // The disk worker ----------------------------------------------------------------------
    /// Signs in and reconciles the local values with the server's (see above). `notes` gets
    /// the lines to log.
    void start(files::SaveJournal& journal, std::vector<std::string>& notes);
    /// A save group reached the disk: queue what it wrote.
    void committed(const std::vector<std::pair<std::string, std::string>>& files,
                   const std::vector<bool>& written);

    // Any thread ----------------------------------------------------------------------------
    /// The board's top ten and the player's own entry; false with a one-line error (offline).
    bool board(const std::string& id, OnlineBoard& out, std::string& error);
    /// The recording of a listed entry; false with a one-line error.
    bool run(const std::string& id, int64_t entry, std::string& text, std::string& error);
    /// The server could not be reached since the last call (the game shows its notice once).
    bool offlineToTell();
    /// The last request reached the server.
    bool online() const;
    /// Lines the worker wants logged (the main thread logs them).
    std::vector<std::string> takeNotes();
    /// Tests: waits until the queue is empty (or `seconds` passed); false if it is not.
    bool waitUntilDrained(double seconds);
    /// The player's number on the server once signed in (0 before).
    int64_t playerNumber() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace vesper
