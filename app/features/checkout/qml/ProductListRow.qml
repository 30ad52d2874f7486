import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// One product of the retail list: the name with the stock left and the
// quantity in the cart under it, the price at the right. A tap adds it.
AbstractButton {
    id: root

    property string title
    property string trailingText
    property string stockText
    property bool stockLow: false
    property int inCart: 0
    property string inCartText
    signal tapped()

    implicitHeight: Math.max(40, column.implicitHeight) + 28
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: title
    onClicked: root.tapped()
    scale: down ? 0.99 : 1
    Behavior on scale { NumberAnimation { duration: Motion.duration(Motion.press); easing.type: Easing.OutQuad } }

    background: Rectangle {
        color: root.down ? Theme.alpha(Theme.colors.onSurface, 0.06)
             : root.hovered ? Theme.alpha(Theme.colors.onSurface, 0.03) : "transparent"
        Rectangle {
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            height: 1
            color: Theme.hairline
        }
    }
    contentItem: Item {
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            anchors.topMargin: 14
            anchors.bottomMargin: 14
            spacing: 12
            ColumnLayout {
                id: column
                Layout.fillWidth: true
                spacing: 6
                Text {
                    Layout.fillWidth: true
                    text: root.title
                    font: Theme.bodyLarge
                    color: Theme.colors.onSurface
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Flow {
                    Layout.fillWidth: true
                    visible: root.stockText.length > 0 || root.inCart > 0
                    spacing: 8
                    Text {
                        objectName: "stockText"
                        visible: root.stockText.length > 0
                        text: root.stockText
                        font: root.stockLow ? Theme.font(Theme.BodySmall, { weight: 600 }) : Theme.bodySmall
                        color: root.stockLow ? Theme.colors.error : Theme.colors.onSurfaceVariant
                    }
                    StatusPill {
                        objectName: "inCartPill"
                        visible: root.inCart > 0
                        icon: "shopping-bag"
                        label: root.inCart
                        background: Theme.colors.primaryContainer
                        foreground: Theme.colors.onPrimaryContainer
                        Accessible.name: root.inCartText
                    }
                }
            }
            Text {
                text: root.trailingText
                font: Theme.font(Theme.BodyLarge, { weight: 700 })
                color: Theme.colors.onSurface
            }
        }
    }
}
