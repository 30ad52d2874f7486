#pragma once

#include <QObject>
#include <QString>

namespace varnoq {

class Container;

// The first-run screen until onboarding lands: its one working action is
// the demo store ("Coba mode demo"), offered while the store is empty.
class OnboardingStandInController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    explicit OnboardingStandInController(Container& container, QObject* parent = nullptr);

    bool busy() const { return _busy; }
    QString error() const { return _error; }

    // Starts the demo store when the current store is empty; otherwise says
    // that demo mode needs an empty store. The gate then shows the home shell.
    Q_INVOKABLE void startDemo();

signals:
    void changed();

private:
    Container& _container;
    bool _busy = false;
    QString _error;
};

} // namespace varnoq
