import QtQuick
import Varnoq.Ui

// The bordered panel that builds settings, summary and catalogue pages:
// surfaceContainerLowest, radius 20, hairline border, content within `padding`.
// `floating` shows it as a shadowed bezel of radius 28 instead.
Item {
    id: root

    default property alias content: inner.data
    property real padding: 20
    property bool floating: false

    implicitWidth: inner.implicitWidth + 2 * padding + (floating ? 12 : 0)
    implicitHeight: inner.implicitHeight + 2 * padding + (floating ? 12 : 0)

    Bezel {
        id: bezel
        visible: root.floating
        anchors.fill: parent
        radius: 28
        gap: 6
        shadowed: true
    }
    Rectangle {
        id: flat
        visible: !root.floating
        anchors.fill: parent
        radius: 20
        color: Theme.colors.surfaceContainerLowest
        border.width: 1
        border.color: Theme.hairline
    }
    Item {
        anchors.fill: parent
        anchors.margins: root.floating ? 6 : 0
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
