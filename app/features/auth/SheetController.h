#pragma once

#include <QObject>
#include <QVariant>

namespace varnoq {

// The controller of a sheet or page shown through a SheetHost; it closes its
// surface with a result through `closeRequested`.
class SheetController : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void closeRequested(const QVariant& result);
};

} // namespace varnoq
