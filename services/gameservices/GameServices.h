#pragma once
// The online game service as the game sees it: sign-in, saved-game files (one small text file
// per value), leaderboards and the service's own leaderboard screen. Every callback arrives on
// the main thread, in a later frame than its request.
#include <cstdint>
#include <functional>
#include <string>

namespace vesper {

class World;

class GameServices {
public:
    using SignInCallback = std::function<void(bool success, const std::string& player)>;
    using SaveCallback = std::function<void(bool success)>;
    /// `text` is empty when `success` is false.
    using LoadCallback = std::function<void(bool success, const std::string& text)>;
    using ReportCallback = std::function<void(bool success)>;

    virtual ~GameServices() = default;

    /// Starts a sign-in; calls back once with the outcome and the signed-in player's name.
    virtual void SignIn(SignInCallback callback) = 0;
    /// Stores `text` as the whole content of the saved-game file `name`, creating it if needed.
    /// The callback may be empty.
    virtual void SaveFile(const std::string& name, const std::string& text,
                          SaveCallback callback = {}) = 0;
    /// Reads the saved-game file `name`; a file that does not exist is created empty and read as
    /// empty text. Calls back at most once: not at all when the file cannot be opened (no player
    /// signed in, a refused name, an unreadable folder).
    virtual void LoadFile(const std::string& name, LoadCallback callback) = 0;
    /// Reports `score` (milliseconds; smaller is better) to a leaderboard; the service keeps each
    /// player's best. The callback may be empty.
    virtual void ReportScore(const std::string& leaderboardId, int64_t score,
                             ReportCallback callback = {}) = 0;
    /// Opens the service's own screen listing the leaderboard's top scores.
    virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;
    /// Finishes the file and leaderboard work requested so far, waiting at most `seconds`: the
    /// app goes to the background, where a phone may end it. False when work is still running.
    virtual bool flush(double seconds) { return true; }

    /// The SaveFile calls between BeginSaveGroup and EndSaveGroup are one save: after a crash
    /// their files are all old or all new. Groups nest; the outermost one is saved at its end.
    /// Each call still gets its own callback. Use SaveGroup rather than these two.
    virtual void BeginSaveGroup() {}
    virtual void EndSaveGroup() {}
    /// Keeps the file `name`, whose text the game cannot read, under another name and starts it
    /// afresh (empty), so the next save of the value works and nothing is destroyed.
    virtual void SetAsideFile(const std::string& name) { (void)name; }

    /// A run the player chose on an online board to race (its leaderboard id and recording);
    /// the game sets it (main thread).
    std::function<void(const std::string& leaderboardId, const std::string& recording)> onRaceGhost;
};

/// One save group for the life of the object (see GameServices::BeginSaveGroup).
class SaveGroup {
public:
    explicit SaveGroup(GameServices* services) : services_(services) {
        if (services_) services_->BeginSaveGroup();
    }
    ~SaveGroup() {
        if (services_) services_->EndSaveGroup();
    }
    SaveGroup(const SaveGroup&) = delete;
    SaveGroup& operator=(const SaveGroup&) = delete;

private:
    GameServices* services_;
};

/// The world's game service, or null when none is installed.
GameServices* gameServices(World& world);

/// Names of saved-game files and players: 1 to 64 letters, digits, '_' or '-'.
bool isValidServiceName(const std::string& name);

}  // namespace vesper
