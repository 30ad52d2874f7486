#pragma once

#include <QString>

namespace varnoq {

// A fingerprint of the sales tables that changes with every new sale or
// void: the number of sales, the latest creation time ("" without sales)
// and the number of voids.
struct SalesRevision
{
    qint64 sales = 0;
    QString latest;
    qint64 voids = 0;

    bool operator==(const SalesRevision&) const = default;
};

} // namespace varnoq
