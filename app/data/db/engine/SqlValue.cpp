/*
 * Reads a value back out of its variant, converting between integer and real and from text to
 * blob. Other mismatches, null included, throw a DatabaseException. Its message shows the value
 * through toDebugString(), which therefore has to handle each kind without throwing.
 */
#include "data/db/engine/SqlValue.h"

#include "data/db/engine/DatabaseException.h"

namespace varnoq {

qint64 SqlValue::toInteger() const
{
    if (const auto* v = std::get_if<qint64>(&_value))
        return *v;
    // The fraction is cut towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (const auto* v = std::get_if<double>(&_value))
        return qint64(*v);
    throw DatabaseException(QStringLiteral("Expected an integer, got %1").arg(toDebugString()));
}

double SqlValue::toReal() const
{
    if (const auto* v = std::get_if<double>(&_value))
        return *v;
    // Beyond 2^53 this may round: 9007199254740993 becomes 9007199254740992.
    if (const auto* v = std::get_if<qint64>(&_value))
        return double(*v);
    throw DatabaseException(QStringLiteral("Expected a number, got %1").arg(toDebugString()));
}

QString SqlValue::toText() const
{
    if (const auto* v = std::get_if<QString>(&_value))
        return *v;
    throw DatabaseException(QStringLiteral("Expected text, got %1").arg(toDebugString()));
}

QByteArray SqlValue::toBlob() const
{
    if (const auto* v = std::get_if<QByteArray>(&_value))
        return *v;
    if (const auto* v = std::get_if<QString>(&_value))
        return v->toUtf8();
    throw DatabaseException(QStringLiteral("Expected a blob, got %1").arg(toDebugString()));
}

QString SqlValue::toDebugString() const
{
    switch (kind()) {
    case Kind::Null:
        return QStringLiteral("NULL");
    case Kind::Integer:
        return QString::number(std::get<qint64>(_value));
    case Kind::Real:
        return QString::number(std::get<double>(_value));
    case Kind::Text:
        // Inner quotes are not doubled, so the result is for reading and not usable as an SQL
        // literal.
        return QLatin1Char('\'') + std::get<QString>(_value) + QLatin1Char('\'');
    case Kind::Blob:
        return QStringLiteral("<blob of %1 bytes>").arg(std::get<QByteArray>(_value).size());
    }
    return {};
}

} // namespace varnoq
