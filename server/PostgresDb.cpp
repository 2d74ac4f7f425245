// The server's database on PostgreSQL: a small pool of connections, one statement a
// transaction. Several server processes may share the database; nothing lives in one of them.
#include <pqxx/pqxx>

#include <mutex>

#include "server/Db.h"
#include "server/Schema.h"

namespace vesper::server {

namespace {

class PostgresDb final : public Db {
public:
    explicit PostgresDb(std::string uri) : uri_(std::move(uri)) {}

    bool open(std::string& error) {
        auto c = connect(error);
        if (!c) return false;
        release(std::move(c));
        return true;
    }

    DbStatus exec(const std::string& sql, const std::vector<DbValue>& params,
                  std::vector<DbRow>* rows, std::string& error) override {
        std::vector<std::string> values;
        values.reserve(params.size());
        for (const DbValue& p : params) {
            if (const auto* v = std::get_if<int64_t>(&p))
                values.push_back(std::to_string(*v));
            else if (const auto* t = std::get_if<std::string>(&p))
                values.push_back(*t);
            else {
                error = "a NULL parameter";
                return DbStatus::Failed;
            }
        }
        auto c = take(error);
        if (!c) return DbStatus::Failed;
        try {
            // Every call is one statement, a transaction of its own: no BEGIN and COMMIT round
            // trips around it.
            pqxx::nontransaction w(*c);
            const pqxx::result r = w.exec_params(sql, pqxx::prepare::make_dynamic_params(values));
            w.commit();  // closes it: the connection may go back to the pool below
            if (rows) {
                for (const auto& row : r) {
                    DbRow out;
                    out.columns.reserve(row.size());
                    for (const auto& field : row) {
                        if (field.is_null())
                            out.columns.emplace_back(std::monostate{});
                        else
                            out.columns.emplace_back(std::string(field.c_str(), field.size()));
                    }
                    rows->push_back(std::move(out));
                }
            }
            release(std::move(c));
            return DbStatus::Ok;
        } catch (const pqxx::unique_violation& e) {
            error = firstLine(e.what());
            release(std::move(c));
            return DbStatus::Conflict;
        } catch (const pqxx::broken_connection& e) {
            error = firstLine(e.what());  // the connection is dropped, not pooled again
            return DbStatus::Failed;
        } catch (const std::exception& e) {
            error = firstLine(e.what());
            if (c->is_open()) release(std::move(c));
            return DbStatus::Failed;
        }
    }

    const char* kind() const override { return "postgresql"; }

protected:
    std::vector<std::string> migration(int n) const override { return schemaMigration(n, true); }

private:
    static std::string firstLine(const std::string& text) {
        const auto nl = text.find('\n');
        return nl == std::string::npos ? text : text.substr(0, nl);
    }

    std::unique_ptr<pqxx::connection> connect(std::string& error) {
        try {
            return std::make_unique<pqxx::connection>(uri_);
        } catch (const std::exception& e) {
            // The address may carry a password: the message names only the database kind.
            error = "postgresql: " + firstLine(e.what());
            return nullptr;
        }
    }

    std::unique_ptr<pqxx::connection> take(std::string& error) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!idle_.empty()) {
                auto c = std::move(idle_.back());
                idle_.pop_back();
                return c;
            }
        }
        return connect(error);
    }

    void release(std::unique_ptr<pqxx::connection> c) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (idle_.size() < kMaxIdle) idle_.push_back(std::move(c));
    }

    static constexpr size_t kMaxIdle = 16;
    std::string uri_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
};

}  // namespace

std::unique_ptr<Db> openPostgresDb(const std::string& uri, std::string& error) {
    auto db = std::make_unique<PostgresDb>(uri);
    if (!db->open(error)) return nullptr;
    return db;
}

}  // namespace vesper::server
