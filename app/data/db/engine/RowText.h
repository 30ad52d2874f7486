/*
 * Overloads that turn a record's field into JSON, text or a hash, chosen by the field's C++ type.
 * The optional forms unwrap and pass on to the plain ones, with null as a case of its own.
 */
#pragma once

#include "data/db/engine/Field.h"

#include <QHashFunctions>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Helpers of the generated row and insert/update records: JSON values, text
// forms and hashing of their field types (text, integer, bool, optional).
namespace varnoq::rowtext {

inline nlohmann::ordered_json json(const QString& v)
{
    return v.toStdString();
}
inline nlohmann::ordered_json json(qint64 v)
{
    return v;
}
inline nlohmann::ordered_json json(bool v)
{
    return v;
}
template <class T>
nlohmann::ordered_json json(const std::optional<T>& v)
{
    return v ? json(*v) : nlohmann::ordered_json(nullptr);
}

inline QString text(const QString& v)
{
    return v;
}
inline QString text(qint64 v)
{
    return QString::number(v);
}
inline QString text(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
template <class T>
QString text(const std::optional<T>& v)
{
    return v ? text(*v) : QStringLiteral("null");
}

// Value(x), Value(null) or Value.absent().
template <class T>
QString field(const Field<T>& f)
{
    if (!f.isPresent())
        return QStringLiteral("Value.absent()");
    // value() returns an optional, so a present null prints as Value(null), while a present 5
    // prints as Value(5).
    return QStringLiteral("Value(") + text(f.value()) + QLatin1Char(')');
}

template <class T>
size_t hashCombine(size_t seed, const T& v)
{
    return QtPrivate::QHashCombine()(seed, v);
}
template <class T>
size_t hashCombine(size_t seed, const std::optional<T>& v)
{
    // Presence is mixed in first, so an empty optional and one holding 0 are not hashed from the
    // same input.
    seed = QtPrivate::QHashCombine()(seed, v.has_value());
    return v ? QtPrivate::QHashCombine()(seed, *v) : seed;
}

} // namespace varnoq::rowtext
