#pragma once

#include "features/history/HistoryController.h"

#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <functional>

namespace varnoq::testing {

// What the history QML reaches as "shell" in the view tests: the history
// controller, made over the test's container with the test's services.
class HistoryShellStandIn : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap strings READ strings CONSTANT)

public:
    std::function<QObject*(QObject* owner)> makeHistory;
    QObject* made = nullptr;

    QVariantMap strings() const { return {}; }
    Q_INVOKABLE QObject* createController(const QString& name, QObject* owner)
    {
        if (name != QLatin1String("HistoryScreen") || !makeHistory)
            return nullptr;
        made = makeHistory(owner);
        return made;
    }
    Q_INVOKABLE QUrl screenUrl(const QString&) const { return {}; }
};

} // namespace varnoq::testing
