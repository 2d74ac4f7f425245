// The server's database in one SQLite file: one connection, one statement at a time.
#include <sqlite3.h>

#include <mutex>

#include "server/Db.h"
#include "server/Schema.h"
#include "services/gameservices/AtomicFile.h"

namespace vesper::server {

namespace {

class SqliteDb final : public Db {
public:
    ~SqliteDb() override {
        if (db_) sqlite3_close(db_);
    }

    bool open(const std::string& path, std::string& error) {
        const auto slash = path.rfind('/');
        if (slash != std::string::npos && slash > 0 &&
            !files::ensureFolder(path.substr(0, slash), error)) {
            error = "sqlite:" + path + ": " + error;
            return false;
        }
        if (sqlite3_open_v2(path.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW |
                                SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            error = "sqlite:" + path + ": " + (db_ ? sqlite3_errmsg(db_) : "cannot open");
            return false;
        }
        sqlite3_busy_timeout(db_, 5000);
        // An acknowledged write is on the disk: WAL with a full sync at each commit.
        for (const char* pragma :
             {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"}) {
            if (exec(pragma, {}, nullptr, error) != DbStatus::Ok) {
                error = "sqlite:" + path + ": " + error;
                return false;
            }
        }
        return true;
    }

    DbStatus exec(const std::string& sql, const std::vector<DbValue>& params,
                  std::vector<DbRow>* rows, std::string& error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) !=
            SQLITE_OK) {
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
                        row.columns.emplace_back(std::string(
                            p ? reinterpret_cast<const char*>(p) : "", static_cast<size_t>(len)));
                    }
                }
            }
            rows->push_back(std::move(row));
        }
    }

    const char* kind() const override { return "sqlite"; }

protected:
    std::vector<std::string> migration(int n) const override { return schemaMigration(n, false); }

private:
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace

std::unique_ptr<Db> openSqliteDb(const std::string& path, std::string& error) {
    auto db = std::make_unique<SqliteDb>();
    if (!db->open(path, error)) return nullptr;
    return db;
}

}  // namespace vesper::server
