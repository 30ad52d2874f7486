#pragma once

#include "GateScreen.h"

#include <QObject>
#include <QString>

namespace varnoq {

class Container;

// The gate in front of every screen: follows demo mode and the store meta
// entries "unlinked", "onboarded" and "bootstrapPending" and names the
// screen to show. Other screens move the application on only by writing
// these entries.
class GateController : public QObject {
    Q_OBJECT
    // "progress", "onboarding", "reconnect", "prepareData" or "home".
    Q_PROPERTY(QString screen READ screenName NOTIFY screenChanged)

public:
    explicit GateController(Container& container, QObject* parent = nullptr);

    GateScreen screen() const { return _screen; }
    QString screenName() const { return nameOf(_screen); }

signals:
    void screenChanged();

private:
    void update();

    Container& _container;
    GateScreen _screen = GateScreen::progress;
};

} // namespace varnoq
