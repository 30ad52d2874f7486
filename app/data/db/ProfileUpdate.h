#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace varnoq {

// The values PosDao::saveProfile writes into the store profile. An absent
// address, phone or footer clears that column; the business mode is written
// only when given.
struct ProfileUpdate
{
    QString name = QString();
    std::optional<QString> address = std::nullopt;
    std::optional<QString> phone = std::nullopt;
    std::optional<QString> footer = std::nullopt;
    QString currency = QStringLiteral("IDR");
    qint64 taxRateBp = 0;
    bool taxInclusive = true;
    std::optional<QString> businessMode = std::nullopt;
};

} // namespace varnoq
