#pragma once

#include "features/auth/SheetController.h"

#include <QFuture>
#include <QString>
#include <memory>

namespace varnoq {

class AppLocalizations;
class SheetHost;

// A yes-or-no question of the import screens: title, message, a cancel and
// a confirm button (the confirm button in the error colour when the answer
// destroys something).
class ImportConfirmController : public SheetController {
    Q_OBJECT
    Q_PROPERTY(QString title MEMBER _title CONSTANT)
    Q_PROPERTY(QString message MEMBER _message CONSTANT)
    Q_PROPERTY(QString cancelLabel MEMBER _cancel CONSTANT)
    Q_PROPERTY(QString confirmLabel MEMBER _confirm CONSTANT)

public:
    ImportConfirmController(QString title, QString message, QString cancel, QString confirm, QObject* parent = nullptr);

    Q_INVOKABLE void answer(bool yes) { emit closeRequested(yes); }

private:
    QString _title;
    QString _message;
    QString _cancel;
    QString _confirm;
};

// "Buang perubahan?": true only for "Buang".
QFuture<bool> confirmDiscardImport(SheetHost& host, const AppLocalizations& strings);
// "Batalkan impor?": true only for "Batalkan".
QFuture<bool> confirmImportUndo(SheetHost& host, const AppLocalizations& strings);

} // namespace varnoq
