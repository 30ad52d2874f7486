#pragma once

#include <QSet>
#include <QString>

#include <functional>

namespace varnoq {

class Connection;
class LiveQueryBase;

// The worker side of a live query that computes its value with its own code
// rather than one SQL statement (see Database::watchSource), e.g. to keep
// state between runs and send only what changed. Lives on the worker.
class LiveSource
{
public:
    virtual ~LiveSource() = default;

    // The tables the value reads: a committed write to one of them runs it again.
    virtual QSet<QString> tables() const = 0;

    // Computes the value on the worker and returns what the UI thread applies
    // to the live query, or an empty function when nothing it shows changed.
    // `written` is null for the first run, else the tables of tables() written
    // since the last run that ended. A failure is delivered as the query's
    // error; a run stopped by SQLITE_INTERRUPT (queued work goes first) is
    // simply run again later, so the state kept between runs changes only at
    // the end of a run.
    virtual std::function<void(LiveQueryBase*)> run(Connection& connection, const QSet<QString>* written) = 0;
};

} // namespace varnoq
