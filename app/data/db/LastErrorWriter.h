#pragma once

#include "data/db/SystemDao.h"

#include <QFuture>
#include <QString>

namespace varnoq {

// The writer the start-up hands to the crash recorder: stores one record as
// the system entry "lastError", replacing the previous one. The future
// completes when the write is committed and fails when it fails.
//
//   CrashReporter reporter(LastErrorWriter(systemDao));
class LastErrorWriter
{
public:
    explicit LastErrorWriter(SystemDao dao);

    QFuture<void> operator()(const QString& record) const;

private:
    SystemDao _dao;
};

} // namespace varnoq
