// The server's database in one SQLite file (WAL): one connection writes, committing the writes
// that arrive together at once, while a few more read beside it; a read never waits for a sync.
#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "server/Db.h"
#include "server/Schema.h"
#include "services/gameservices/AtomicFile.h"

namespace vesper::server {

namespace {

class SqliteDb final : public Db {
public:
    bool open(const std::string& path, std::string& error) {
        const auto slash = path.rfind('/');
        if (slash != std::string::npos && slash > 0 &&
            !files::ensureFolder(path.substr(0, slash), error)) {
            error = "sqlite:" + path + ": " + error;
            return false;
        }
        // The writer first: it makes the file and turns WAL on for every connection after it.
        // An acknowledged write is on the disk: FULL syncs the log at each commit, so a save
        // survives the machine losing power, not only the server being killed (NORMAL would
        // keep it through a kill but could lose the last commits to a power cut).
        if (!writer_.open(
                path,
                {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"},
                error))
            return false;
        for (Connection& r : readers_)
            if (!r.open(path, {"PRAGMA foreign_keys=ON", "PRAGMA query_only=ON"}, error))
                return false;
        return true;
    }

    DbStatus exec(const std::string& sql, const std::vector<DbValue>& params,
                  std::vector<DbRow>* rows, std::string& error) override {
        // A plain SELECT goes to a free reader (each sees every commit made before it starts);
        // everything else to the writer.
        if (sql.rfind("SELECT ", 0) != 0) return write(sql, params, rows, error);
        const size_t first = nextReader_.fetch_add(1, std::memory_order_relaxed);
        for (size_t k = 0; k < kReaders; ++k) {
            Connection& r = readers_[(first + k) % kReaders];
            std::unique_lock<std::mutex> lock(r.mutex, std::try_to_lock);
            if (lock.owns_lock()) return r.exec(sql, params, rows, error);
        }
        Connection& r = readers_[first % kReaders];
        std::lock_guard<std::mutex> lock(r.mutex);
        return r.exec(sql, params, rows, error);
    }

    const char* kind() const override { return "sqlite"; }

protected:
    std::vector<std::string> migration(int n) const override { return schemaMigration(n, false); }

private:
    static constexpr size_t kReaders = 12;

    /// A write waiting for its commit.
    struct Write {
        const std::string& sql;
        const std::vector<DbValue>& params;
        std::vector<DbRow>* rows;
        std::string& error;
        DbStatus status = DbStatus::Failed;
        bool done = false;
    };

    /// Group commit: the writes that arrive while a commit is syncing go together in the next
    /// transaction, one sync for all of them, and each is answered once that commit is on the
    /// disk. Writes one at a time commit alone, as they come.
    DbStatus write(const std::string& sql, const std::vector<DbValue>& params,
                   std::vector<DbRow>* rows, std::string& error) {
        Write me{sql, params, rows, error};
        std::unique_lock<std::mutex> lock(queueMutex_);
        queue_.push_back(&me);
        while (!me.done) {
            if (committing_) {
                committed_.wait(lock);
                continue;
            }
            committing_ = true;
            std::vector<Write*> batch;
            batch.swap(queue_);
            lock.unlock();
            commit(batch);
            lock.lock();
            committing_ = false;
            for (Write* w : batch) w->done = true;
            committed_.notify_all();
        }
        return me.status;
    }

    void commit(const std::vector<Write*>& batch) {
        std::lock_guard<std::mutex> lock(writer_.mutex);
        if (batch.size() == 1) {
            batch[0]->status =
                writer_.exec(batch[0]->sql, batch[0]->params, batch[0]->rows, batch[0]->error);
            return;
        }
        std::string err;
        if (writer_.exec("BEGIN IMMEDIATE", {}, nullptr, err) != DbStatus::Ok) {
            for (Write* w : batch) w->error = err;
            return;
        }
        // A statement refused (a taken name) undoes only itself; the others still commit.
        for (Write* w : batch) {
            // An I/O error undoes the whole transaction: the rest are not run outside it.
            if (sqlite3_get_autocommit(writer_.db_)) break;
            w->status = writer_.exec(w->sql, w->params, w->rows, w->error);
        }
        if (sqlite3_get_autocommit(writer_.db_) ||
            writer_.exec("COMMIT", {}, nullptr, err) != DbStatus::Ok) {
            if (err.empty()) err = "the transaction was undone";
            // Nothing of the batch is on the disk: every write of it failed.
            std::string ignored;
            writer_.exec("ROLLBACK", {}, nullptr, ignored);
            for (Write* w : batch) {
                if (w->rows) w->rows->clear();
                w->status = DbStatus::Failed;
                w->error = err;
            }
        }
    }

    struct Connection {
        sqlite3* db_ = nullptr;
        std::mutex mutex;

        ~Connection() {
            if (db_) sqlite3_close(db_);
        }

        bool open(const std::string& path, std::initializer_list<const char*> pragmas,
                  std::string& error) {
            if (sqlite3_open_v2(path.c_str(), &db_,
                                SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW |
                                    SQLITE_OPEN_NOMUTEX,
                                nullptr) != SQLITE_OK) {
                error = "sqlite:" + path + ": " + (db_ ? sqlite3_errmsg(db_) : "cannot open");
                return false;
            }
            // Another process (a second server, a backup) may hold the lock a moment.
            sqlite3_busy_timeout(db_, 5000);
            for (const char* pragma : pragmas) {
                if (exec(pragma, {}, nullptr, error) != DbStatus::Ok) {
                    error = "sqlite:" + path + ": " + error;
                    return false;
                }
            }
            return true;
        }

        /// One statement; the caller holds `mutex`.
        DbStatus exec(const std::string& sql, const std::vector<DbValue>& params,
                      std::vector<DbRow>* rows, std::string& error) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt,
                                   nullptr) != SQLITE_OK) {
                error = sqlite3_errmsg(db_);
                return DbStatus::Failed;
            }
            struct Finalize {
                sqlite3_stmt* s;
                ~Finalize() { sqlite3_finalize(s); }
            } finalize{stmt};
            for (size_t i = 0; i < params.size(); ++i) {
                const int at = static_cast<int>(i + 1);
                int rc = SQLITE_OK;
                if (const auto* v = std::get_if<int64_t>(&params[i]))
                    rc = sqlite3_bind_int64(stmt, at, *v);
                else if (const auto* t = std::get_if<std::string>(&params[i]))
                    rc = sqlite3_bind_text(stmt, at, t->data(), static_cast<int>(t->size()),
                                           SQLITE_TRANSIENT);
                else
                    rc = sqlite3_bind_null(stmt, at);
                if (rc != SQLITE_OK) {
                    error = sqlite3_errmsg(db_);
                    return DbStatus::Failed;
                }
            }
            for (;;) {
                const int rc = sqlite3_step(stmt);
                if (rc == SQLITE_DONE) return DbStatus::Ok;
                if (rc != SQLITE_ROW) {
                    error = sqlite3_errmsg(db_);
                    return sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_UNIQUE ||
                                   sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_PRIMARYKEY
                               ? DbStatus::Conflict
                               : DbStatus::Failed;
                }
                if (!rows) continue;
                DbRow row;
                const int n = sqlite3_column_count(stmt);
                row.columns.reserve(static_cast<size_t>(n));
                for (int c = 0; c < n; ++c) {
                    switch (sqlite3_column_type(stmt, c)) {
                        case SQLITE_NULL:
                            row.columns.emplace_back(std::monostate{});
                            break;
                        case SQLITE_INTEGER:
                            row.columns.emplace_back(
                                static_cast<int64_t>(sqlite3_column_int64(stmt, c)));
                            break;
                        default: {
                            const auto* p = sqlite3_column_text(stmt, c);
                            const int len = sqlite3_column_bytes(stmt, c);
                            row.columns.emplace_back(
                                std::string(p ? reinterpret_cast<const char*>(p) : "",
                                            static_cast<size_t>(len)));
                        }
                    }
                }
                rows->push_back(std::move(row));
            }
        }
    };

    Connection writer_;
    Connection readers_[kReaders];
    std::atomic<size_t> nextReader_{0};
    std::mutex queueMutex_;
    std::condition_variable committed_;
    std::vector<Write*> queue_;
    bool committing_ = false;
};

}  // namespace

std::unique_ptr<Db> openSqliteDb(const std::string& path, std::string& error) {
    auto db = std::make_unique<SqliteDb>();
    if (!db->open(path, error)) return nullptr;
    return db;
}

}  // namespace vesper::server
