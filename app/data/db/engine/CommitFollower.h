#pragma once

#include <QSet>
#include <QString>

namespace varnoq {

class Connection;

// State kept on a database worker that follows the commits of its
// connection (e.g. running totals behind a live view). Registered with
// Connection::follower; lives as long as the connection.
class CommitFollower
{
public:
    virtual ~CommitFollower() = default;

    // Called on the worker after every job, before the live queries are
    // marked for a re-run, with the tables written by what the job committed
    // (possibly none). Must not throw.
    virtual void afterCommits(Connection& connection, const QSet<QString>& written) noexcept = 0;
};

} // namespace varnoq
