/*
 * Packs named texts into one checksummed journal file and uses it to make saves of several files
 * recoverable. commit() merges a group into session_, writes that whole map as the journal and
 * then replaces the value files; replay() reads a journal back and rewrites the values whose files
 * differ; checkpoint() syncs the value files and removes the journal. The journal must be on the
 * disk before a value file changes, and the value files must be synced before the journal goes.
 * recover() has to run before the first commit(), which renames its own journal over one left by
 * an earlier run.
 */
#include "services/gameservices/SaveJournal.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/FileOut.h"
#include "services/gameservices/GameServices.h"

namespace vesper::files {

namespace {

constexpr std::string_view kHeader = "vesper saves journal 1\n";
// 67,108,864 bytes: the limit replay() reads up to, and the point where decodeJournal() stops
// accepting further digits of a length.
constexpr size_t kMaxJournalBytes = 64u << 20;

uint64_t checksum(std::string_view text) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex(uint64_t v) {
    // Sixteen digits and the terminating zero. The zero padding keeps the last line at a fixed
    // length, which decodeJournal() relies on to find it from the end.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

bool writeAllTo(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write() may take less than it was given: of 100 bytes it may accept 60, and the loop
        // goes on with the other 40.
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

std::string encodeJournal(const std::map<std::string, std::string>& values) {
    std::string out(kHeader);
    for (const auto& [name, text] : values) {
        // The byte count lets a text hold spaces and line breaks of its own. Gold with the text
        // 120 becomes "Gold 3", a line break, "120" and a line break.
        out += name + " " + std::to_string(text.size()) + "\n";
        out += text;
        out += "\n";
    }
    out += "end " + hex(checksum(out)) + "\n";
    return out;
}

bool decodeJournal(std::string_view text, std::map<std::string, std::string>& values,
                   std::string& error) {
    values.clear();
    // The last line: "end <16 hex digits>\n", a checksum of everything before it.
    constexpr size_t kTail = 4 + 16 + 1;
    // The length is tested first, so the subtractions of kTail below cannot wrap around.
    if (text.size() < kHeader.size() + kTail || text.substr(0, kHeader.size()) != kHeader ||
        text.substr(text.size() - kTail, 4) != "end " || text.back() != '\n') {
        error = "not a whole journal";
        return false;
    }
    const std::string_view body = text.substr(0, text.size() - kTail);
    if (hex(checksum(body)) != text.substr(text.size() - kTail + 4, 16)) {
        error = "its checksum does not match";
        return false;
    }
    size_t at = kHeader.size();
    while (at < body.size()) {
        const size_t space = body.find(' ', at);
        const size_t eol = body.find('\n', at);
        // A space beyond the line end belongs to a later line, so this line has no length field.
        if (space == std::string_view::npos || eol == std::string_view::npos || space > eol) {
            error = "a broken entry";
            return false;
        }
        const std::string name(body.substr(at, space - at));
        size_t bytes = 0;
        for (size_t i = space + 1; i < eol; ++i) {
            const char c = body[i];
            // Testing before the multiplication keeps the number small: at most 67108864 * 10 + 9
            // gets through, and one more digit is refused.
            if (c < '0' || c > '9' || bytes > kMaxJournalBytes) {
                error = "a broken entry";
                return false;
            }
            bytes = bytes * 10 + static_cast<size_t>(c - '0');
        }
        const size_t start = eol + 1;
        // Names become paths under folder_ in replay(), so they are checked here. For "Gold 3",
        // "120" at offset 0, the space is at 4, the line end at 6, start is 7, the closing line
        // break must be at 10 and the next entry begins at 11.
        if (!isValidServiceName(name) || eol == space + 1 || start + bytes + 1 > body.size() ||
            body[start + bytes] != '\n') {
            error = "a broken entry";
            return false;
        }
        values[name] = std::string(body.substr(start, bytes));
        at = start + bytes + 1;
    }
    return true;
}

bool SaveJournal::writeJournal(const char* name, const std::map<std::string, std::string>& values,
                               std::string& error, bool crashBeforeRename) {
    const std::string text = encodeJournal(values);
    std::string tmp;
    // The temporary file is made in the same folder, so the rename that follows stays within one
    // file system.
    const int fd = createTemporary(folder_ + "/" + temporaryPrefix("saves-journal"), tmp, error);
    if (fd < 0) return false;
    bool ok = writeAllTo(fd, text);
    if (ok) {
        if (beforeSync) beforeSync();
        ok = ::fsync(fd) == 0;
    }
    if (!ok || ::close(fd) != 0) {
        error = "cannot write " + tmp + ": " + std::strerror(errno);
        if (ok) ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (crashBeforeRename) {
        error = "write of the save journal in " + folder_ + " stopped before the rename";
        return false;
    }
    // The rename is an entry in the folder, so it lasts through a power loss only after the folder
    // is synced too.
    return replaceWith(tmp, folder_ + "/" + name, error) && syncFolder(folder_, error, beforeSync);
}

// True means nothing stands in the way of the next journal: there was none, it was discarded, or
// its values are on the disk. False keeps the file for another attempt.
bool SaveJournal::replay(const char* name, std::vector<std::string>& notes) {
    const std::string path = folder_ + "/" + name;
    std::string text, error;
    switch (readWhole(path, text, error, kMaxJournalBytes)) {
        case ReadStatus::Missing:
            return true;
        case ReadStatus::Ok:
            break;
        default:
            notes.push_back("game service: unfinished save " + path + " cannot be read (" + error +
                            "); left alone");
            return false;
    }
    std::map<std::string, std::string> values;
    if (!decodeJournal(text, values, error)) {
        // A journal is renamed into place only once it is whole and synced: this one is not ours
        // or was damaged, and its group never reached the value files.
        ::unlink(path.c_str());
        notes.push_back("game service: unfinished save " + path + " is not whole (" + error +
                        "); discarded");
        return true;
    }
    bool ok = true;
    int rewritten = 0;
    for (const auto& [value, want] : values) {
        std::string have;
        // Files that already hold the wanted text are skipped, so a replay that was itself cut
        // short can simply be run again.
        if (readWhole(folder_ + "/" + value, have, error) == ReadStatus::Ok && have == want)
            continue;
        if (!writeAtomically(folder_, value, want, error, {}, false)) {
            notes.push_back("game service: completing an unfinished save: " + error);
            ok = false;
            continue;
        }
        ++rewritten;
    }
    // Files that were skipped above are synced as well: a matching text may still be in the
    // system's cache and not on the disk.
    for (const auto& entry : values)
        if (!syncFile(folder_ + "/" + entry.first, error, beforeSync)) ok = false;
    if (!ok || !syncFolder(folder_, error, beforeSync)) {
        notes.push_back("game service: unfinished save " + path + " kept for the next start");
        return false;
    }
    ::unlink(path.c_str());
    if (rewritten > 0)
        notes.push_back("game service: completed a save an earlier run left unfinished (" +
                        std::to_string(rewritten) + " of " + std::to_string(values.size()) +
                        " files written again)");
    return true;
}

bool SaveJournal::recover(std::vector<std::string>& notes) {
    // The session's journal first: the one written at exit holds newer saves.
    // The exit journal waits while the older one cannot be replayed, so it never goes back.
    const bool ok = replay(kJournalName, notes) && replay(kExitJournalName, notes);
    if (ok) session_.clear();
    return ok;
}

bool SaveJournal::commit(const std::vector<std::pair<std::string, std::string>>& group,
                         std::vector<bool>& written, std::vector<std::string>& refused,
                         std::string& error, Crash crash) {
    written.assign(group.size(), false);
    if (!settle(error)) return false;
    // The new journal replaces the previous one, so it must carry the earlier values of the
    // session too. Working on a copy leaves session_ unchanged if the journal cannot be written.
    std::map<std::string, std::string> staged = session_;
    std::vector<size_t> accepted;
    for (size_t i = 0; i < group.size(); ++i) {
        std::string why;
        if (!checkOutputTarget(folder_ + "/" + group[i].first, why)) {
            refused.push_back(why);
            continue;
        }
        staged[group[i].first] = group[i].second;
        // A name listed twice is accepted twice; the files are written in group order, so the
        // later text ends up in both the file and the journal.
        accepted.push_back(i);
    }
    if (accepted.empty()) return true;  // nothing to write; each refusal is its own line
    if (!writeJournal(kJournalName, staged, error, crash == Crash::BeforeJournalRename))
        return false;
    session_ = std::move(staged);
    // Committed: from here a crash leaves the journal, and the next start finishes the group.
    for (size_t n = 0; n < accepted.size(); ++n) {
        // Stops before the second accepted file, so a group with one accepted file runs to its
        // end.
        if (crash == Crash::BetweenFiles && n == 1) {
            interrupted_ = true;
            error = "save of " + std::to_string(accepted.size()) + " files in " + folder_ +
                    " stopped after the first file";
            return false;
        }
        const auto& [name, text] = group[accepted[n]];
        std::string why;
        if (writeAtomically(folder_, name, text, why, {}, false))
            written[accepted[n]] = true;
        else
            refused.push_back(why);
    }
    return true;
}

// Runs at the start of commit(). interrupted_ stays set if a write fails, so the next commit tries
// again before it adds anything.
bool SaveJournal::settle(std::string& error) {
    if (!interrupted_) return true;
    for (const auto& [value, want] : session_) {
        std::string have;
        if (readWhole(folder_ + "/" + value, have, error) == ReadStatus::Ok && have == want)
            continue;
        if (!writeAtomically(folder_, value, want, error, {}, false)) return false;
    }
    interrupted_ = false;
    return true;
}

bool SaveJournal::checkpoint(std::string& error, std::chrono::steady_clock::time_point stopBy) {
    if (session_.empty()) return true;
    if (interrupted_) {
        // As after a real crash: the next start completes the group from the journal.
        error = "a save stopped between its files; the next start completes it";
        return false;
    }
    for (const auto& entry : session_) {
        // The time is looked at between files; a sync that has begun is not cut short.
        if (std::chrono::steady_clock::now() > stopBy) {
            error = "no time left to finish the save journal; the next start completes it";
            return false;
        }
        const std::string path = folder_ + "/" + entry.first;
        // A value set aside or removed since has nothing left to keep.
        if (::access(path.c_str(), F_OK) != 0) continue;
        if (!syncFile(path, error, beforeSync)) return false;
    }
    if (!syncFolder(folder_, error, beforeSync)) return false;
    ::unlink((folder_ + "/" + kJournalName).c_str());
    session_.clear();
    return true;
}

}  // namespace vesper::files
