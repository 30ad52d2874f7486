import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// One menu item as a card: the picture (or its letter), the name and the
// price. In the cart it is tinted and carries the quantity; sold out it
// fades, says "Habis" and takes no taps.
AbstractButton {
    id: root

    property string name
    property string priceText
    property string monogram
    property bool soldOut: false
    property int inCart: 0
    property string soldOutText
    readonly property bool highlighted: inCart >= 1 && !soldOut
    signal tapped()

    enabled: !soldOut
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: name
    onClicked: root.tapped()
    scale: down && !soldOut ? 0.98 : 1
    Behavior on scale { NumberAnimation { duration: Motion.duration(Motion.press); easing.type: Easing.OutQuad } }

    background: Rectangle {
        radius: 16
        color: root.soldOut ? Theme.alpha(Theme.colors.surfaceContainer, 0.6)
             : root.highlighted ? Qt.tint(Theme.colors.surface, Theme.alpha(Theme.colors.primary, 0.07))
             : Theme.colors.surface
        border.width: 1
        border.color: root.highlighted ? Theme.alpha(Theme.colors.primary, 0.35) : Theme.colors.outlineVariant
    }
    contentItem: Item {
        clip: true
        Rectangle {
            id: picture
            width: parent.width
            height: 92
            color: Theme.colors.primaryContainer
            opacity: root.soldOut ? 0.55 : 1
            layer.enabled: root.soldOut
            radius: 16
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: parent.color }
            Text {
                anchors.centerIn: parent
                text: root.monogram
                font: Theme.font(Theme.HeadlineMedium, { weight: 700 })
                color: Theme.colors.onPrimaryContainer
            }
        }
        StatusPill {
            objectName: "soldOutPill"
            visible: root.soldOut
            x: 8
            y: 8
            label: root.soldOutText
            background: Theme.colors.errorContainer
            foreground: Theme.colors.onErrorContainer
        }
        QuantityBadge {
            objectName: "cardBadge"
            visible: !root.soldOut && root.inCart > 0
            anchors.right: parent.right
            anchors.rightMargin: 8
            y: 8
            count: root.inCart
            borderColor: Theme.colors.onPrimary
        }
        ColumnLayout {
            anchors.top: picture.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 10
            anchors.topMargin: 8
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: root.name
                font: Theme.font(Theme.BodyMedium, { weight: 600 })
                color: root.soldOut ? Theme.colors.onSurfaceVariant : Theme.colors.onSurface
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                text: root.priceText
                font: Theme.font(Theme.BodyMedium, { weight: 700 })
                color: root.soldOut ? Theme.colors.onSurfaceVariant : Theme.colors.onSurface
                elide: Text.ElideRight
            }
        }
    }
}
