#pragma once

#include "features/catalog/CatalogHost.h"

#include <QFuture>
#include <QPromise>
#include <QStringList>

#include <memory>
#include <optional>

namespace varnoq::testing {

// A host that answers the gate as told (or holds the answer until released),
// counts sync requests and records the pages opened by name.
class RecordingCatalogHost : public CatalogHost
{
public:
    QFuture<bool> requireCashierAccess(CashierPermission permission) override
    {
        asked.append(permission);
        if (holdGate) {
            held = std::make_shared<QPromise<bool>>();
            held->start();
            return held->future();
        }
        return QtFuture::makeReadyFuture(answer);
    }
    void triggerSync() override { ++syncs; }
    void openPage(const QString& name) override { pages.append(name); }
    QString pickPictureFile() override { return picture; }

    // Answers a held gate question.
    void release(bool yes)
    {
        if (!held)
            return;
        held->addResult(yes);
        held->finish();
        held.reset();
    }

    bool answer = true;
    bool holdGate = false;
    std::shared_ptr<QPromise<bool>> held;
    QList<CashierPermission> asked;
    int syncs = 0;
    QStringList pages;
    QString picture;
};

} // namespace varnoq::testing
