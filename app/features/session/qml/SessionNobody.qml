import QtQuick
import Varnoq.Ui

// Nobody uses the till: an empty face and two lines; `wide` centres them
// under a larger circle (the card of wide windows).
Item {
    id: root

    property var page
    property bool wide: false

    implicitHeight: wide ? column.implicitHeight + 52 : row.implicitHeight + 28

    Row {
        id: row
        visible: !root.wide
        x: 16
        y: 14
        width: root.width - 32
        spacing: 14
        Rectangle {
            width: 46
            height: 46
            radius: 23
            color: "transparent"
            border.width: 1
            border.color: Theme.colors.outlineVariant
            VarnoqIcon { anchors.centerIn: parent; icon: "user"; size: 22; color: Theme.colors.onSurfaceVariant }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 60
            spacing: 1
            Text {
                width: parent.width
                text: root.page.text.nobody
                font: Theme.font(Theme.BodyLarge, { weight: 600 })
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                text: root.page.text.nobodyHint
                font: Theme.bodySmall
                color: Theme.alpha(Theme.colors.onSurfaceVariant, 0.8)
                wrapMode: Text.Wrap
            }
        }
    }
    Column {
        id: column
        visible: root.wide
        x: 24
        y: 26
        width: root.width - 48
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 76
            height: 76
            radius: 38
            color: "transparent"
            border.width: 1
            border.color: Theme.colors.outlineVariant
            VarnoqIcon { anchors.centerIn: parent; icon: "user"; size: 32; color: Theme.colors.onSurfaceVariant }
        }
        Item { width: 1; height: 14 }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.page.text.nobody
            font: Theme.font(Theme.BodyLarge, { weight: 600 })
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 4 }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.page.text.nobodyHint
            font: Theme.bodySmall
            color: Theme.alpha(Theme.colors.onSurfaceVariant, 0.8)
            wrapMode: Text.Wrap
        }
    }
}
