#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace varnoq {

// The motion of the kit (singleton `Motion`): the one reduced-motion switch
// that every animation consults, the fixed durations and the named curves.
// `enabled` is false when the platform asks applications not to animate; the
// application sets it from the platform setting.
class Motion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

    // Durations in milliseconds, as fixed (not zeroed while motion is off).
    Q_PROPERTY(int press READ press CONSTANT)
    Q_PROPERTY(int reveal READ reveal CONSTANT)
    Q_PROPERTY(int panel READ panel CONSTANT)
    Q_PROPERTY(int bounce READ bounce CONSTANT)
    Q_PROPERTY(int shake READ shake CONSTANT)
    Q_PROPERTY(int stagger READ stagger CONSTANT)

    // Curves for Easing.BezierSpline (bezierCurve lists).
    Q_PROPERTY(QVariantList easeOut READ easeOut CONSTANT)
    Q_PROPERTY(QVariantList easeOutCubic READ easeOutCubic CONSTANT)
    Q_PROPERTY(QVariantList easeInOutCubic READ easeInOutCubic CONSTANT)
    Q_PROPERTY(QVariantList easeOutBack READ easeOutBack CONSTANT)
    Q_PROPERTY(QVariantList toggle READ toggle CONSTANT)

public:
    static constexpr int kPress = 130;
    static constexpr int kReveal = 200;
    static constexpr int kSidePane = 340;
    static constexpr int kBounce = 340;
    static constexpr int kShake = 380;
    static constexpr int kStagger = 750;

    explicit Motion(QObject* parent = nullptr);
    static Motion* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);

    int press() const { return kPress; }
    int reveal() const { return kReveal; }
    int panel() const { return kSidePane; }
    int bounce() const { return kBounce; }
    int shake() const { return kShake; }
    int stagger() const { return kStagger; }

    QVariantList easeOut() const;
    QVariantList easeOutCubic() const;
    QVariantList easeInOutCubic() const;
    QVariantList easeOutBack() const;
    QVariantList toggle() const;

    // A duration as an animation should use it: 0 while motion is off.
    Q_INVOKABLE int duration(int milliseconds) const;
    static int durationFor(bool motionEnabled, int milliseconds);

    Q_INVOKABLE qreal ease(const QString& curve, qreal t) const;
    Q_INVOKABLE qreal shakeOffset(qreal t, qreal distance) const;
    Q_INVOKABLE qreal staggerProgress(int index, int count, qreal t) const;
    Q_INVOKABLE qreal staggerBounceScale(qreal e) const;
    Q_INVOKABLE qreal badgeScale(qreal t) const;
    Q_INVOKABLE double amountAt(double from, double to, qreal p) const;

signals:
    void enabledChanged();

private:
    bool _enabled = true;
};

} // namespace varnoq
