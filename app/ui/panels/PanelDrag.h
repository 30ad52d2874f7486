#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace varnoq {

// The live drag offset of one sliding panel (positive moves it down), 0 while
// no drag is under way, and the rule that settles a released panel open or
// closed. The screen that shows the panel keeps one for its lifetime.
class PanelDrag : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal offset READ offset NOTIFY offsetChanged)

public:
    static constexpr qreal kVelocityThreshold = 50;  // px/s either way
    static constexpr qreal kDistanceThreshold = 24;  // px either way

    explicit PanelDrag(QObject* parent = nullptr);

    qreal offset() const { return _offset; }

    // Adds a vertical movement to the offset; returns the new offset.
    Q_INVOKABLE qreal pull(qreal delta);
    // Ends a drag: the offset goes back to 0 and the new expanded state is returned.
    // A fling faster than 50 px/s decides by its direction; otherwise a drag of more
    // than 24 px does; otherwise the state stays.
    Q_INVOKABLE bool settle(bool expanded, qreal velocity);

    // The settle rule alone.
    static bool settled(bool expanded, qreal offset, qreal velocity);

signals:
    void offsetChanged();

private:
    qreal _offset = 0;
};

} // namespace varnoq
