import QtQuick
import Varnoq.Ui

// A double frame: a faintly tinted outer frame and, `gap` inside it, the inner
// surface that holds the content within `padding`. `shadowed` adds the
// floating shadow.
Item {
    id: root

    default property alias content: inner.data
    property real padding: 0
    property real radius: 28
    property real gap: 6
    property bool shadowed: false

    implicitWidth: inner.implicitWidth + 2 * (gap + padding)
    implicitHeight: inner.implicitHeight + 2 * (gap + padding)

    readonly property var shadow: Theme.floatingShadow(Theme.shadowColor)

    BoxShadowView {
        visible: root.shadowed
        anchors.fill: parent
        anchors.margins: -extent
        radius: root.radius
        color: root.shadow.color
        offsetX: root.shadow.offsetX
        offsetY: root.shadow.offsetY
        blurRadius: root.shadow.blurRadius
        spreadRadius: root.shadow.spreadRadius
    }

    Rectangle {
        id: outer
        anchors.fill: parent
        radius: root.radius
        color: Theme.alpha(Theme.colors.primary, 0.045)
        border.width: 1
        border.color: Theme.alpha(Theme.colors.outlineVariant, 0.6)
    }

    Rectangle {
        id: surface
        anchors.fill: parent
        anchors.margins: root.gap
        radius: Math.max(0, root.radius - 6)
        color: Theme.colors.surfaceContainerLowest
        border.width: 1
        border.color: Theme.alpha(Theme.colors.outlineVariant, 0.6)
        clip: true

        Item {
            id: inner
            anchors.fill: parent
            anchors.margins: root.padding
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }
}
