#pragma once

#include <functional>

namespace varnoq {

class Connection;

// One step of a schema upgrade: it applies to a file whose starting version
// is below `below`.
struct UpgradeStep
{
    int below = 0;
    std::function<void(Connection&)> apply;
};

} // namespace varnoq
