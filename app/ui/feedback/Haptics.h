#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace varnoq {

// The till's physical feedback (singleton `Haptics`). A desktop till has no
// vibration motor, so every call does nothing beyond announcing the kind of
// feedback it stands for (`played`), which tests watch.
class Haptics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Kind { SelectionClick, LightImpact, MediumImpact, HeavyImpact };
    Q_ENUM(Kind)

    static Haptics* instance();
    static Haptics* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // A product was added to the cart.
    Q_INVOKABLE void hapticAdded();
    // The sale-complete view is shown.
    Q_INVOKABLE void hapticSaleClosed();
    // A sale has been voided.
    Q_INVOKABLE void hapticSaleVoided();
    Q_INVOKABLE void selectionClick();
    Q_INVOKABLE void lightImpact();
    Q_INVOKABLE void mediumImpact();
    Q_INVOKABLE void heavyImpact();

signals:
    void played(varnoq::Haptics::Kind kind);

private:
    explicit Haptics(QObject* parent = nullptr);
    void play(Kind kind);
};

} // namespace varnoq
