#pragma once
// Save groups that a crash cannot cut in half. The files of one group (a win's, a purchase's)
// reach the disk through a journal of our own beside the value files, `.saves-journal`: it holds
// the newest text of every value written in this session, is written to a temporary file, synced
// and renamed into place (the group is then committed: two syncs), and only then are the value
// files replaced, each by a rename and without a sync of its own. After a crash at any moment the
// next start finds either no new journal (the group's files are all old) or the journal, which it
// writes again over the value files (all new). The journal is removed once its values are on the
// disk for good: at the end of a session, or when the next start has replayed it.
//
// The value files keep exactly their own texts; the journal is never read as a value (its name
// starts with a dot, which no value name does).
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/gameservices/AtomicFile.h"

namespace vesper::files {

/// The journal's file name in a player folder.
inline constexpr const char* kJournalName = ".saves-journal";
/// The journal a game leaving with saves still queued writes for the next start (newer than
/// kJournalName's).
inline constexpr const char* kExitJournalName = ".saves-journal-exit";

/// The journal's text: a header line, each value as "NAME BYTES\n" + text + "\n", and a last line
/// with a checksum of everything before it.
std::string encodeJournal(const std::map<std::string, std::string>& values);
/// False with a one-line error when `text` is not a whole journal (torn, foreign or altered).
bool decodeJournal(std::string_view text, std::map<std::string, std::string>& values,
                   std::string& error);

class SaveJournal {
public:
    /// Where a commit stops as a crash would (tests and --service-faults).
    enum class Crash { None, BeforeJournalRename, BetweenFiles };

    explicit SaveJournal(std::string folder) : folder_(std::move(folder)) {}

    SyncHook beforeSync;  ///< runs before every sync (slow disk, counting)

    /// Completes what a crash interrupted: each journal left in the folder (the session's, then
    /// the one written at exit) is written again over its value files, made to last and removed;
    /// one that is not whole is removed (its group never committed). `notes` gets one line per
    /// journal found. False when a journal could not be replayed (it is then kept).
    bool recover(std::vector<std::string>& notes);

    /// Writes `group` (name, text; a later entry of a name wins) so that after a crash its files
    /// are all old or all new. `written` gets, per entry, whether its file now holds its text.
    /// Entries whose file is not a regular file are refused (an error line each in `refused`) and
    /// the rest are written.
    bool commit(const std::vector<std::pair<std::string, std::string>>& group,
                std::vector<bool>& written, std::vector<std::string>& refused, std::string& error,
                Crash crash = Crash::None);

    /// Makes every value of the session's journal last (a sync per file) and removes the journal.
    /// Stops, keeping the journal, once `stopBy` has passed; false then or on an error.
    bool checkpoint(std::string& error, std::chrono::steady_clock::time_point stopBy =
                                            std::chrono::steady_clock::time_point::max());

    /// A journal of this session is on the disk (values written since the last checkpoint).
    bool pending() const { return !session_.empty(); }

    /// Writes `values` as `name` in the folder (temporary file, sync, rename, folder sync).
    bool writeJournal(const char* name, const std::map<std::string, std::string>& values,
                      std::string& error, bool crashBeforeRename = false);

private:
    bool replay(const char* name, std::vector<std::string>& notes);
    // After a commit stopped between files: writes what the journal holds and the files do not.
    bool settle(std::string& error);

    std::string folder_;
    std::map<std::string, std::string> session_;  // newest text of each value written
    bool interrupted_ = false;  // a commit stopped between its files (a simulated crash)
};

}  // namespace vesper::files
