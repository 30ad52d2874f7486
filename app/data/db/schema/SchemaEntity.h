#pragma once

#include <QString>

namespace varnoq {

// One table or index of a database, with the statement that creates it.
struct SchemaEntity
{
    enum class Kind { Table, Index };

    Kind kind = Kind::Table;
    QString name;
    QString createStatement;

    bool operator==(const SchemaEntity&) const = default;
};

} // namespace varnoq
