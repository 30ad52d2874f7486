/*
 * Shows which permissions are stored for the cashier and writes one changed switch at a time. The
 * live query parses the stored text into _shown and signals the change, and rows builds the
 * switches from _shown. A switch does not alter _shown itself: set writes through _set, and the
 * display moves only when the query delivers a new text.
 */
#include "features/settings/CashierAccessSheetController.h"

#include "core/LocalizedError.h"
#include "features/auth/WhileAlive.h"
#include "features/shell/ShellStrings.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QCoreApplication>

namespace varnoq {

namespace {

const QString kMeta = QStringLiteral("cashierAccess");

} // namespace

CashierAccessSheetController::CashierAccessSheetController(PosDao dao, std::shared_ptr<const AppLocalizations> strings,
                                                           QObject* parent)
    : SheetController(parent), _dao(std::move(dao)), _strings(std::move(strings)), _text(fixedTextsOf(*_strings))
{
    _meta = _dao.watchMeta(kMeta);
    _meta->subscribe(this, [this](const std::optional<QString>& text) {
        _shown = CashierAccess::parse(text);
        emit changed();
    });
}

QVariantList CashierAccessSheetController::rows() const
{
    // Paired by index with allCashierPermissions; a permission added or moved there needs its
    // texts at the same place here.
    const std::array<std::pair<QString, QString>, 7> texts{{
        {_strings->accessDiscount(), _strings->accessDiscountBody()},
        {_strings->accessVoid(), _strings->accessVoidBody()},
        {_strings->accessStock(), _strings->accessStockBody()},
        {_strings->accessCatalog(), _strings->accessCatalogBody()},
        {_strings->accessProfit(), _strings->accessProfitBody()},
        {_strings->accessSummary(), _strings->accessSummaryBody()},
        {_strings->accessSettings(), _strings->accessSettingsBody()},
    }};
    QVariantList rows;
    for (std::size_t i = 0; i < allCashierPermissions.size(); ++i) {
        const CashierPermission p = allCashierPermissions[i];
        rows.append(QVariantMap{
            {"permission", nameOf(p)},
            {"title", texts[i].first},
            {"subtitle", texts[i].second},
            {"granted", _shown.has(p)},
            {"divided", p == CashierPermission::summary},
        });
    }
    return rows;
}

void CashierAccessSheetController::set(const QString& permission, bool granted)
{
    // A name that matches no permission is ignored without a message.
    const auto p = cashierPermissionNamed(permission);
    if (!p)
        return;
    whileAlive(_set(*p, granted), this, [this](QFuture<void> done) {
        try {
            done.waitForFinished();
        } catch (...) {
            // The switch shows the stored value again.
            emit changed();
            emit message(localizedError(*_strings, std::current_exception()));
        }
    });
}

QFuture<void> CashierAccessSheetController::_set(CashierPermission permission, bool granted)
{
    const PosDao dao = _dao;
    // The stored text is read again instead of building on _shown, so a change the query has not
    // delivered yet is kept. The lambda holds copies and no this, so the write does not need the
    // sheet. A failed read skips the write, and its exception reaches set.
    return dao.readMeta(kMeta)
        .then(QCoreApplication::instance(),
              [dao, permission, granted](const std::optional<QString>& stored) {
                  const CashierAccess next = CashierAccess::parse(stored).withPermission(permission, granted);
                  return dao.writeMeta(kMeta, next.encode());
              })
        .unwrap();
}

} // namespace varnoq
