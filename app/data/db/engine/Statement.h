#pragma once

#include "data/db/engine/ColumnValues.h"
#include "data/db/engine/SqlRow.h"
#include "data/db/engine/SqlValue.h"

#include <QByteArrayView>
#include <QSet>
#include <QString>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace varnoq {

// One prepared SQLite statement on the worker's connection. Knows which
// tables it reads and writes (found by SQLite's authorizer while it was
// prepared). Made and cached by Connection; reusable after reset().
class Statement
{
public:
    // Prepares at once; the connection's authorizer reports into `this`
    // through noteAccess while SQLite compiles the text.
    Statement(sqlite3* db, const QString& sql, Statement*& authorizerSlot);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    const QString& sql() const { return _sql; }
    bool isReadOnly() const;
    bool changesSchema() const { return _changesSchema; }
    const QSet<QString>& readTables() const { return _reads; }
    const QSet<QString>& writtenTables() const { return _writes; }
    int parameterCount() const;

    // Binds every parameter; the count must match the statement's.
    void bind(const SqlParams& params);
    // Binds the values of an insert, then the extra parameters, in order.
    void bind(const ColumnValues& values, const SqlParams& extra = {});
    // Advances; true while a row is available.
    bool step();
    // The current row (after step() returned true).
    SqlRow row();
    // Reads of one column of the current row without making a row: for
    // loops over many rows. The kind is that of the stored value; the reads
    // convert as SQLite does (sqlite3_column_*), and a converted column may
    // report its new kind after: ask kind() first. utf8() stays valid until
    // the next step or reset.
    SqlValue::Kind kind(int column) const;
    qint64 integer(int column) const;
    QString text(int column) const;
    QByteArrayView utf8(int column) const;
    void reset();
    // The virtual machine steps run since the last call.
    qint64 takeSteps();

    // Called by the connection's authorizer while this statement is prepared.
    void noteAccess(int action, const char* arg1, const char* arg2);

private:
    void bindOne(int index, const SqlValue& value);
    void checkCount(size_t given) const;

    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
    QString _sql;
    QSet<QString> _reads;
    QSet<QString> _writes;
    bool _changesSchema = false;
    std::shared_ptr<const QStringList> _names;
};

} // namespace varnoq
