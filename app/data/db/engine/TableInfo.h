#pragma once

#include "data/db/engine/ColumnInfo.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace varnoq {

// The description of one table: SQL name, columns in declaration order and
// primary key. Generated for every table of both databases; also produces the
// create and add-column statements.
class TableInfo
{
public:
    TableInfo(QString name, std::vector<ColumnInfo> columns, QStringList primaryKey);

    const QString& name() const { return _name; }
    const std::vector<ColumnInfo>& columns() const { return _columns; }
    const QStringList& primaryKey() const { return _primaryKey; }

    // The column with this SQL name, or nullptr.
    const ColumnInfo* column(QStringView sqlName) const;

    // CREATE TABLE IF NOT EXISTS "t" ("c" TYPE NOT NULL ..., PRIMARY KEY ("k"));
    QString createStatement() const;
    // ALTER TABLE "t" ADD COLUMN <definition>;
    QString addColumnStatement(QStringView sqlName) const;
    // "c" TYPE NOT NULL|NULL [DEFAULT x] [CHECK (...)]
    static QString columnDefinition(const ColumnInfo& column);
    // Double-quoted identifier.
    static QString quote(QStringView identifier);
    // Single-quoted SQL text literal with inner quotes doubled.
    static QString textLiteral(QStringView text);

private:
    QString _name;
    std::vector<ColumnInfo> _columns;
    QStringList _primaryKey;
};

} // namespace varnoq
