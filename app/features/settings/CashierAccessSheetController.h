#pragma once

#include "core/CashierAccess.h"
#include "data/db/PosDao.h"
#include "features/auth/SheetController.h"

#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace varnoq {

class AppLocalizations;

// The cashier permissions of this till: seven switches over the store meta
// "cashierAccess" (not synchronised). Each switch reads the stored text
// afresh, adds or removes its permission and writes the normalised list.
class CashierAccessSheetController : public SheetController {
    Q_OBJECT
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    CashierAccessSheetController(PosDao dao, std::shared_ptr<const AppLocalizations> strings, QObject* parent = nullptr);

    // {permission, title, subtitle, granted, divided} in permission order.
    QVariantList rows() const;
    QVariantMap text() const { return _text; }
    CashierAccess shown() const { return _shown; }

    // One switch (permission by its stored name); the write's end.
    Q_INVOKABLE void set(const QString& permission, bool granted);
    QFuture<void> _set(CashierPermission permission, bool granted);
    Q_INVOKABLE void close() { emit closeRequested(QVariant()); }

signals:
    void changed();
    void message(const QString& text);

private:
    PosDao _dao;
    std::shared_ptr<const AppLocalizations> _strings;
    QVariantMap _text;
    std::unique_ptr<LiveQuery<std::optional<QString>>> _meta;
    CashierAccess _shown;
};

} // namespace varnoq
