#pragma once

#include "data/models/IncomingLine.h"

#include <QList>
#include <QString>
#include <optional>

namespace varnoq {

// One saved goods receipt with its lines, as the receipt history shows it.
// `pending` is true while the receipt or any of its stock movements has not
// been pushed to the cloud.
class IncomingBatch {
public:
    IncomingBatch(QString id, QString at, std::optional<QString> supplier, std::optional<QString> note, bool pending,
        QList<IncomingLine> lines);

    const QString& id() const { return _id; }
    // When the receipt was recorded, ISO-8601 UTC text.
    const QString& at() const { return _at; }
    const std::optional<QString>& supplier() const { return _supplier; }
    const std::optional<QString>& note() const { return _note; }
    bool pending() const { return _pending; }
    const QList<IncomingLine>& lines() const { return _lines; }

    // All units received: the sum of the line quantities; nothing when they
    // add up past 64 bits (lines stored before the amount bound, or pulled
    // from a faulty peer).
    std::optional<qint64> units() const;

private:
    QString _id;
    QString _at;
    std::optional<QString> _supplier;
    std::optional<QString> _note;
    bool _pending;
    QList<IncomingLine> _lines;
};

} // namespace varnoq
