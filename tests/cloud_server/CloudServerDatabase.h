#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace varnoq {

// The test server's SQLite database: one connection, statements prepared and
// bound for every call. Not thread-safe; the server serialises its use.
class CloudServerDatabase {
public:
    using Value = std::variant<std::nullptr_t, qint64, std::string, QByteArray>;
    using Row = std::vector<Value>;

    // ":memory:" unless a file is given.
    explicit CloudServerDatabase(const std::string& path = ":memory:");
    ~CloudServerDatabase();
    CloudServerDatabase(const CloudServerDatabase&) = delete;
    CloudServerDatabase& operator=(const CloudServerDatabase&) = delete;

    // Runs one statement with bound parameters and returns its rows.
    std::vector<Row> query(const std::string& sql, const std::vector<Value>& parameters = {});
    // The first row, if any.
    std::optional<Row> one(const std::string& sql, const std::vector<Value>& parameters = {});
    // Runs a script of statements without parameters.
    void script(const std::string& sql);

    static std::optional<std::string> text(const Value& value);
    static qint64 integer(const Value& value);

private:
    sqlite3* _db = nullptr;
};

} // namespace varnoq
