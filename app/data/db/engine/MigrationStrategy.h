#pragma once

#include <functional>

namespace varnoq {

class Connection;

// What the query layer runs when it opens a file: the schema version to
// reach, the creation of a new file (stored version 0) and the upgrade from
// an older (or newer) version. Creation or upgrade and the new user_version
// run in one transaction: a failing step leaves the file as it was.
// Without onUpgrade a file at another version fails to open. onOpen runs
// at every open once the file is at its version, outside any transaction
// (e.g. to attach a companion file); it handles its own failures.
struct MigrationStrategy
{
    int version = 0;
    std::function<void(Connection&)> onCreate;
    std::function<void(Connection&, int from, int to)> onUpgrade;
    std::function<void(Connection&)> onOpen = {};
};

} // namespace varnoq
