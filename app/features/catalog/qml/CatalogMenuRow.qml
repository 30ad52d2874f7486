import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// One row of the menu: photo, name, status or category with the price, and
// the sold-out switch.
Rectangle {
    id: root

    required property var page
    required property string productId
    required property string name
    required property string priceText
    required property string statusText
    required property string imageFile
    required property bool active
    required property bool soldOut
    required property bool selected
    required property int index

    readonly property bool dimmed: !active || soldOut
    readonly property color muted: Theme.colors.onSurfaceVariant

    property string rowPrefix: "catalogRow_"
    objectName: rowPrefix + index
    implicitHeight: Math.max(64, content.implicitHeight + 20)
    color: selected ? Theme.alpha(Theme.colors.primary, 0.10) : "transparent"

    MouseArea {
        anchors.fill: parent
        onClicked: root.page.openProduct(root.productId)
    }
    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 12
        spacing: 12
        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 10
            color: Theme.colors.surfaceContainerHigh
            clip: true
            ProductImage {
                anchors.fill: parent
                imageKey: root.imageFile
                size: 40
                radius: 10
                placeholder: Item {
                    VarnoqIcon {
                        anchors.centerIn: parent
                        icon: "fork-knife"
                        size: 18
                        color: root.muted
                    }
                }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: root.name
                font: Theme.font(Theme.BodyLarge, { weight: 500 })
                color: root.dimmed ? root.muted : Theme.colors.onSurface
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            RowLayout {
                spacing: 8
                Text {
                    text: root.statusText
                    font: root.active && root.soldOut ? Theme.font(Theme.BodyMedium, { weight: 600 }) : Theme.bodyMedium
                    color: root.active && root.soldOut ? Theme.colors.error : root.muted
                }
                Text {
                    text: root.priceText
                    font: Theme.font(Theme.BodyMedium, { weight: 700 })
                    color: root.dimmed ? root.muted : Theme.colors.onSurface
                }
            }
        }
        IconButton {
            objectName: (root.rowPrefix === "catalogRow_" ? "soldOutSwitch_" : "soldOutSwitch_" + root.rowPrefix.slice(11)) + root.index
            iconName: root.soldOut ? "check-circle" : "minus-circle"
            iconColor: root.soldOut ? Theme.colors.error : root.muted
            tooltip: root.soldOut ? root.page.text.markAvailable : root.page.text.markSoldOut
            onClicked: root.page.toggleSoldOut(root.productId)
        }
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.hairline
    }
}
