#pragma once

#include <QString>
#include <QtGlobal>

namespace varnoq {

// One counted product of a stock count: the units counted and the change to
// apply (counted minus the stock on hand the counting screen showed).
class OpnameCount
{
public:
    OpnameCount(QString productId, qint64 counted, qint64 delta)
        : _productId(std::move(productId)), _counted(counted), _delta(delta)
    {
    }

    const QString& productId() const { return _productId; }
    qint64 counted() const { return _counted; }
    qint64 delta() const { return _delta; }

private:
    QString _productId;
    qint64 _counted;
    qint64 _delta;
};

} // namespace varnoq
