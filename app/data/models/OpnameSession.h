#pragma once

#include "data/models/OpnameLine.h"

#include <QList>
#include <QString>
#include <optional>

namespace varnoq {

// One saved stock count with its lines in counting order. `pending` is true
// while the count, a line or the movement of a changed line has not been
// pushed to the cloud.
class OpnameSession {
public:
    OpnameSession(QString id, QString at, std::optional<QString> note, bool pending, QList<OpnameLine> lines);

    const QString& id() const { return _id; }
    // When the count was recorded, ISO-8601 UTC text.
    const QString& at() const { return _at; }
    const std::optional<QString>& note() const { return _note; }
    bool pending() const { return _pending; }
    const QList<OpnameLine>& lines() const { return _lines; }

    // The number of lines whose count changed the stock.
    int changedCount() const;

private:
    QString _id;
    QString _at;
    std::optional<QString> _note;
    bool _pending;
    QList<OpnameLine> _lines;
};

} // namespace varnoq
