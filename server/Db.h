#pragma once
// The server's database: one schema on SQLite or PostgreSQL. Every statement is SQL text with
// numbered parameters ($1, $2, ...) bound as values, never pasted into the text.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vesper::server {

/// A bound parameter or a column value.
using DbValue = std::variant<std::monostate, int64_t, std::string>;

struct DbRow {
    std::vector<DbValue> columns;
    /// Column `i` as an integer (0 when NULL or text that is not a number).
    int64_t integer(size_t i) const;
    /// Column `i` as text (empty when NULL).
    std::string text(size_t i) const;
    bool isNull(size_t i) const;
};

enum class DbStatus {
    Ok,
    Conflict,  ///< a UNIQUE constraint refused the row (a taken name)
    Failed,
};

/// Safe to use from several threads at once.
class Db {
public:
    virtual ~Db() = default;
    /// Runs one statement; rows of a SELECT (or RETURNING) go to `rows` when given. Failed or
    /// Conflict come with a one-line `error`.
    virtual DbStatus exec(const std::string& sql, const std::vector<DbValue>& params,
                          std::vector<DbRow>* rows, std::string& error) = 0;
    /// Brings the schema up to date (creates it on an empty database).
    bool migrate(std::string& error);
    virtual const char* kind() const = 0;

protected:
    /// The statements of migration `n` (1-based) for this backend; empty past the last.
    virtual std::vector<std::string> migration(int n) const = 0;
};

/// Opens `spec`: "sqlite:PATH" or "postgresql://..." (also "postgres://..."). Null with a one-line
/// `error` when it cannot be opened.
std::unique_ptr<Db> openDb(const std::string& spec, std::string& error);

}  // namespace vesper::server
