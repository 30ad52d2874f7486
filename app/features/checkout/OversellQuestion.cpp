/*
 * Supplies the texts of the oversell dialog and the test that decides whether it is needed.
 */
#include "features/checkout/OversellQuestion.h"

#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

OversellQuestion::OversellQuestion(qint64 available, QString name, std::shared_ptr<const AppLocalizations> strings,
                                   QObject* parent)
    : QObject(parent), _available(available), _name(std::move(name)), _strings(std::move(strings))
{
}

QString OversellQuestion::title() const
{
    return _strings->oversellTitle();
}

QString OversellQuestion::body() const
{
    return _strings->checkoutOversellBody(_name, _available);
}

QString OversellQuestion::cancelLabel() const
{
    return _strings->commonCancel();
}

QString OversellQuestion::confirmLabel() const
{
    return _strings->oversellConfirm();
}

bool OversellQuestion::needed(bool tracked, qint64 stock, qint64 inCart)
{
    // With 3 in stock and 2 in the cart one unit is left and nothing is asked; with 3 in the cart
    // none is left and the question comes.
    return tracked && stock - inCart < 1;
}

} // namespace varnoq
