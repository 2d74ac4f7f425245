/*
 * Reads column values leniently, brings the schema up to date and picks the backend from the
 * spec's prefix. openDb hands out a database only once migrate() has succeeded, so its callers
 * find the tables in place.
 */
#include "server/Db.h"

#include <charconv>

namespace vesper::server {

// The whole text has to be a number: "42" gives 42, "42x" gives 0. A missing column gives 0 too,
// so use isNull to tell NULL from a real zero.
int64_t DbRow::integer(size_t i) const {
    if (i >= columns.size()) return 0;
    if (const auto* v = std::get_if<int64_t>(&columns[i])) return *v;
    if (const auto* t = std::get_if<std::string>(&columns[i])) {
        int64_t v = 0;
        const auto r = std::from_chars(t->data(), t->data() + t->size(), v);
        if (r.ec == std::errc() && r.ptr == t->data() + t->size()) return v;
    }
    return 0;
}

std::string DbRow::text(size_t i) const {
    if (i >= columns.size()) return {};
    if (const auto* t = std::get_if<std::string>(&columns[i])) return *t;
    if (const auto* v = std::get_if<int64_t>(&columns[i])) return std::to_string(*v);
    return {};
}

bool DbRow::isNull(size_t i) const {
    return i >= columns.size() || std::holds_alternative<std::monostate>(columns[i]);
}

bool Db::migrate(std::string& error) {
    std::vector<DbRow> rows;
    if (exec("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)", {}, nullptr,
             error) != DbStatus::Ok)
        return false;
    if (exec("SELECT version FROM schema_version", {}, &rows, error) != DbStatus::Ok) return false;
    int64_t version = rows.empty() ? 0 : rows[0].integer(0);
    // The version row has to exist, because the UPDATE below changes rows but adds none.
    if (rows.empty() &&
        exec("INSERT INTO schema_version (version) VALUES (0)", {}, nullptr, error) != DbStatus::Ok)
        return false;
    // Several servers may start together on one database: each migration's statements are
    // idempotent (IF NOT EXISTS), and the version only moves forward.
    for (int n = static_cast<int>(version) + 1;; ++n) {
        const std::vector<std::string> steps = migration(n);
        if (steps.empty()) break;
        for (const std::string& sql : steps)
            if (exec(sql, {}, nullptr, error) != DbStatus::Ok) {
                error = "migration " + std::to_string(n) + ": " + error;
                return false;
            }
        // Raised only after all steps of the migration, so one that failed halfway runs again from
        // its first statement at the next start.
        if (exec("UPDATE schema_version SET version = $1 WHERE version < $1",
                 {static_cast<int64_t>(n)}, nullptr, error) != DbStatus::Ok)
            return false;
    }
    return true;
}

}  // namespace vesper::server

namespace vesper::server {

std::unique_ptr<Db> openSqliteDb(const std::string& path, std::string& error);
std::unique_ptr<Db> openPostgresDb(const std::string& uri, std::string& error);

std::unique_ptr<Db> openDb(const std::string& spec, std::string& error) {
    std::unique_ptr<Db> db;
    // "sqlite:" has 7 characters, so a bare prefix without a path falls through to the error.
    if (spec.rfind("sqlite:", 0) == 0 && spec.size() > 7)
        db = openSqliteDb(spec.substr(7), error);
    else if (spec.rfind("postgresql://", 0) == 0 || spec.rfind("postgres://", 0) == 0)
        db = openPostgresDb(spec, error);
    else {
        error = "--db: expected sqlite:PATH or postgresql://...";
        return nullptr;
    }
    // A backend that failed to open is null here and has already set the error.
    if (db && !db->migrate(error)) return nullptr;
    return db;
}

}  // namespace vesper::server
