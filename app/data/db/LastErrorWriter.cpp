/*
 * Binds the record writer to one meta key and passes on the future of SystemDao's write.
 */
#include "data/db/LastErrorWriter.h"

namespace varnoq {

LastErrorWriter::LastErrorWriter(SystemDao dao) : _dao(std::move(dao)) {}

QFuture<void> LastErrorWriter::operator()(const QString& record) const
{
    return _dao.writeMeta(QString::fromLatin1(SystemDao::keyLastError), record);
}

} // namespace varnoq
