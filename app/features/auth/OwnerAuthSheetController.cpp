#include "features/auth/OwnerAuthSheetController.h"

#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

OwnerAuthSheetController::OwnerAuthSheetController(SignInServices services,
    std::function<QFuture<bool>()> openPasswordReset, QObject* parent)
    : SheetController(parent)
    , _form(new AuthFormController(std::move(services), AuthMode::login, nullptr, std::move(openPasswordReset), this))
{
    // Its callers check the account before they keep the token: a sign-in
    // that ends after the sheet closed stores nothing.
    _form->setKeepsLateToken(false);
    connect(_form, &AuthFormController::authenticated, this,
        [this](const VerifyResult& result) { emit closeRequested(result.token); });
}

QVariantMap OwnerAuthSheetController::text() const
{
    const auto strings = lookupAppLocalizations(QStringLiteral("id"));
    return {
        {QStringLiteral("title"), strings->ownerAuthTitle()},
        {QStringLiteral("intro"), strings->ownerAuthIntro()},
    };
}

} // namespace varnoq
