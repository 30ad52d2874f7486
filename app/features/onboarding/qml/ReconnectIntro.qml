import QtQuick
import Varnoq.Ui

// What happened: the broken-link badge, the title, the reason and, when the
// store has a name, a pill with it.
Column {
    id: root

    property var t
    property string shopName
    property bool centred: false

    readonly property int align: centred ? Text.AlignHCenter : Text.AlignLeft

    spacing: 14

    Item {
        width: parent.width
        height: 64
        Rectangle {
            x: root.centred ? (parent.width - width) / 2 : 0
            width: 64
            height: 64
            radius: 20
            color: Theme.colors.primary
            VarnoqIcon {
                anchors.centerIn: parent
                icon: "link-break"
                size: 30
                color: Theme.colors.onPrimary
            }
        }
    }
    Text {
        width: parent.width
        text: root.t.reconnectTitle
        font: Theme.font(Theme.HeadlineSmall, { weight: 700 })
        color: Theme.colors.onSurface
        wrapMode: Text.Wrap
        horizontalAlignment: root.align
    }
    Text {
        width: parent.width
        text: root.t.reconnectBody
        font: Theme.bodyMedium
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
        horizontalAlignment: root.align
        lineHeight: 1.15
    }
    Item {
        visible: root.shopName.length > 0
        width: parent.width
        height: 36
        Rectangle {
            objectName: "reconnectShopPill"
            x: root.centred ? (parent.width - width) / 2 : 0
            width: Math.min(parent.width, pillRow.implicitWidth + 28)
            height: 36
            radius: 18
            color: Theme.colors.surfaceContainerHigh
            Row {
                id: pillRow
                anchors.verticalCenter: parent.verticalCenter
                x: 14
                spacing: 8
                VarnoqIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "storefront"
                    size: 18
                    color: Theme.colors.primary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, root.width - 28 - 26)
                    text: root.shopName
                    font: Theme.font(Theme.LabelLarge, { weight: 600 })
                    color: Theme.colors.onSurface
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }
}
