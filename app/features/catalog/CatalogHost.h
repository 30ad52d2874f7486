#pragma once

#include "core/CashierPermission.h"

#include <QFuture>
#include <QString>

#include <optional>

namespace varnoq {

// What the catalogue screens ask of the application around them, so that
// tests can answer and record: the access gate, the sync request, full pages
// opened by name (goods receiving, stock take, import) and the picture file
// picker.
class CatalogHost
{
public:
    virtual ~CatalogHost() = default;
    virtual QFuture<bool> requireCashierAccess(CashierPermission permission) = 0;
    virtual void triggerSync() = 0;
    // Opens the full page registered under `name` over the catalogue.
    virtual void openPage(const QString& name) = 0;
    // The path of a picture the person picked; empty when none was.
    virtual QString pickPictureFile() = 0;
};

} // namespace varnoq
