#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace varnoq {

// A stock count pulled from another till, with its lines in their order.
struct PulledOpname
{
    struct Line
    {
        QString productId;
        qint64 counted = 0;
        qint64 quantity = 0;

        bool operator==(const Line&) const = default;
    };

    QString id;
    QString at;
    std::optional<QString> note = std::nullopt;
    std::vector<Line> lines;

    bool operator==(const PulledOpname&) const = default;
};

} // namespace varnoq
