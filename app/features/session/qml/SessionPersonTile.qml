import QtQuick
import Varnoq.Ui

// One row of the people list.
Item {
    id: root

    property string title
    property string subtitle
    property bool selected: false
    property bool disabled: false
    property bool isOwner: false
    property bool tappable: true
    property string noPinText
    signal tapped()

    implicitHeight: row.implicitHeight + 24
    opacity: disabled ? 0.55 : 1
    Behavior on opacity { NumberAnimation { duration: Motion.duration(200) } }

    Accessible.role: Accessible.Button
    Accessible.name: title + ", " + subtitle
    Accessible.selected: selected
    Accessible.onPressAction: if (tappable) tapped()

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: root.selected ? Theme.alpha(Theme.colors.primaryContainer, 0.45)
               : tap.containsMouse && root.tappable ? Theme.alpha(Theme.colors.onSurface, 0.04) : "transparent"
    }
    Row {
        id: row
        x: 14
        y: 12
        width: parent.width - 28
        spacing: 12
        SessionPersonFace {
            id: face
            anchors.verticalCenter: parent.verticalCenter
            name: root.title
            size: 44
            soft: true
            muted: root.disabled
            isOwner: root.isOwner
            selected: root.selected
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - face.width - 12 - trailing.width - 8
            spacing: 1
            Text {
                width: parent.width
                text: root.title
                font: Theme.font(Theme.BodyLarge, { weight: 600 })
                color: Theme.colors.onSurface
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                width: parent.width
                text: root.subtitle
                font: Theme.bodySmall
                color: Theme.colors.onSurfaceVariant
                elide: Text.ElideRight
            }
        }
        Item {
            id: trailing
            anchors.verticalCenter: parent.verticalCenter
            width: root.disabled ? noPin.implicitWidth : 18
            height: 18
            Text {
                id: noPin
                visible: root.disabled
                anchors.verticalCenter: parent.verticalCenter
                text: root.noPinText
                font: Theme.labelSmall
                color: Theme.colors.onSurfaceVariant
            }
            VarnoqIcon {
                visible: !root.disabled && root.tappable
                icon: "caret-right"
                size: 18
                color: Theme.alpha(Theme.colors.onSurfaceVariant, 0.7)
            }
        }
    }
    MouseArea {
        id: tap
        anchors.fill: parent
        hoverEnabled: true
        enabled: root.tappable
        cursorShape: root.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.tapped()
    }
}
