import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// One menu item as a row: its letter, the name over the quantity in the cart
// (or "Habis") and the category, the price at the right.
AbstractButton {
    id: root

    property string title
    property string trailingText
    property string monogram
    property bool soldOut: false
    property int inCart: 0
    property string categoryName
    property string soldOutText
    signal tapped()

    enabled: !soldOut
    implicitHeight: 72
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: title
    onClicked: root.tapped()
    scale: down && !soldOut ? 0.99 : 1

    background: Rectangle {
        color: root.down ? Theme.alpha(Theme.colors.onSurface, 0.06) : "transparent"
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
            spacing: 12
            Monogram {
                size: 44
                text: root.monogram
                opacity: root.soldOut ? 0.55 : 1
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    Layout.fillWidth: true
                    text: root.title
                    font: Theme.bodyLarge
                    color: root.soldOut ? Theme.colors.onSurfaceVariant : Theme.colors.onSurface
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    StatusPill {
                        visible: root.soldOut
                        label: root.soldOutText
                        background: Theme.colors.errorContainer
                        foreground: Theme.colors.onErrorContainer
                    }
                    QuantityBadge {
                        visible: !root.soldOut && root.inCart > 0
                        count: root.inCart
                    }
                    Text {
                        Layout.fillWidth: true
                        text: root.categoryName
                        font: Theme.bodySmall
                        color: Theme.colors.onSurfaceVariant
                        elide: Text.ElideRight
                    }
                }
            }
            Text {
                text: root.trailingText
                font: Theme.font(Theme.BodyLarge, { weight: 700 })
                color: root.soldOut ? Theme.colors.onSurfaceVariant : Theme.colors.onSurface
            }
        }
    }
}
