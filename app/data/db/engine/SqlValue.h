#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace varnoq {

// One SQLite value: null, integer, real, text or blob. Used both for bound
// statement parameters and for the columns of a result row.
class SqlValue
{
public:
    enum class Kind { Null, Integer, Real, Text, Blob };

    SqlValue() = default;
    SqlValue(std::nullopt_t) {}
    SqlValue(int v) : _value(qint64(v)) {}
    SqlValue(qint64 v) : _value(v) {}
    SqlValue(long v) : _value(qint64(v)) {}
    SqlValue(bool v) : _value(qint64(v ? 1 : 0)) {}
    SqlValue(double v) : _value(v) {}
    SqlValue(const QString& v) : _value(v) {}
    SqlValue(const char* v) : _value(QString::fromUtf8(v)) {}
    SqlValue(const QByteArray& v) : _value(v) {}
    template <class T>
    SqlValue(const std::optional<T>& v)
    {
        if (v)
            *this = SqlValue(*v);
    }

    Kind kind() const { return Kind(_value.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    // Typed access; throws std::bad_variant_access-free DatabaseException on a mismatch.
    qint64 toInteger() const;
    double toReal() const;
    QString toText() const;
    QByteArray toBlob() const;

    // Text form for messages and debugging, e.g. 42, 'abc', NULL.
    QString toDebugString() const;

    bool operator==(const SqlValue& other) const = default;

private:
    std::variant<std::monostate, qint64, double, QString, QByteArray> _value;
};

using SqlParams = std::vector<SqlValue>;

} // namespace varnoq
