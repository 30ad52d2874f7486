#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace varnoq {

// Placing rules of the sliding panels and of drag-to-dismiss for sheets
// (singleton `PanelGeometry`).
class PanelGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal peekHeight READ peekHeight CONSTANT)

public:
    static constexpr qreal kPeekHeight = 72;
    static constexpr qreal kSheetFlingVelocity = 700;
    static constexpr qreal kSheetClosePoint = 0.5;

    // What a sheet does when a pull is released.
    struct SheetRelease {
        bool closing = false;
        bool fling = false;        // fling the open animation with `velocity`
        qreal velocity = 0;        // open fractions per second (negative closes)
        bool runForward = false;   // animate back to fully open
    };

    explicit PanelGeometry(QObject* parent = nullptr);
    static PanelGeometry* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    qreal peekHeight() const { return kPeekHeight; }

    // Panel height: its content, at most the area less the top inset (inset within 0..area).
    static qreal panelHeight(qreal areaHeight, qreal contentHeight, qreal topInset);
    // Top of a panel of height h in an area of height H at an extent (0 collapsed,
    // 1 expanded) and drag offset, before hiding: between H - h and H - min(h, 72).
    static qreal panelTop(qreal areaHeight, qreal panelHeight, qreal extent, qreal offset);
    // The same top lowered by the eased hide value g (1: just below the bottom edge).
    static qreal hiddenTop(qreal top, qreal areaHeight, qreal hide);
    // The release rule of a sheet pulled down: v is its open value (1 open), s its
    // height, velocity the release velocity (px/s, positive downward).
    static SheetRelease sheetRelease(qreal v, qreal s, qreal velocity);

    Q_INVOKABLE qreal height(qreal areaHeight, qreal contentHeight, qreal topInset) const;
    Q_INVOKABLE qreal top(qreal areaHeight, qreal panelHeight, qreal extent, qreal offset, qreal hide) const;
    Q_INVOKABLE QVariantMap release(qreal v, qreal s, qreal velocity) const;
};

} // namespace varnoq
