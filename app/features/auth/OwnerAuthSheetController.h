#pragma once

#include "features/auth/AuthFormController.h"

#include "features/auth/SheetController.h"

#include <QObject>
#include <QVariant>
#include <QVariantMap>

namespace varnoq {

// The owner sign-in sheet: the account form in sign-in mode with its own
// button; a sign-in or e-mail verification closes the sheet with the owner
// token (already stored).
class OwnerAuthSheetController : public SheetController {
    Q_OBJECT
    Q_PROPERTY(varnoq::AuthFormController* form READ form CONSTANT)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    OwnerAuthSheetController(SignInServices services, std::function<QFuture<bool>()> openPasswordReset,
        QObject* parent = nullptr);

    AuthFormController* form() const { return _form; }
    QVariantMap text() const;

private:
    AuthFormController* _form;
};

} // namespace varnoq
