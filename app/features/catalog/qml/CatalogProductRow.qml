import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// One row of the retail list: name, price and "Nonaktif" on the left, the
// stock and its state on the right.
Rectangle {
    id: root

    required property var page
    required property string productId
    required property string name
    required property string priceText
    required property var stock
    required property string stockState
    required property string stockLabel
    required property bool active
    required property bool selected
    required property int index

    property string rowPrefix: "catalogRow_"
    objectName: rowPrefix + index
    implicitHeight: Math.max(56, content.implicitHeight + 20)
    color: selected ? Theme.alpha(Theme.colors.primary, 0.10) : mouse.pressed ? Theme.alpha(Theme.colors.onSurface, 0.05) : "transparent"

    readonly property color muted: Theme.colors.onSurfaceVariant
    readonly property color stateColor: !active ? muted
        : stockState === "out" ? Theme.colors.error
        : stockState === "low" ? Theme.colors.tertiary : muted

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: root.name
                font: Theme.font(Theme.BodyLarge, { weight: 500 })
                color: root.active ? Theme.colors.onSurface : root.muted
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            RowLayout {
                visible: root.priceText.length > 0 || !root.active
                spacing: 8
                Text {
                    visible: root.priceText.length > 0
                    text: root.priceText
                    font: Theme.bodyMedium
                    color: root.active ? Theme.colors.onSurfaceVariant : root.muted
                }
                StatusPill {
                    visible: !root.active
                    label: root.page.text.inactive
                }
            }
        }
        ColumnLayout {
            spacing: 0
            Accessible.name: root.page.text.stock + " " + root.stock
            Text {
                objectName: root.rowPrefix + "stock_" + root.index
                Layout.alignment: Qt.AlignRight
                text: String(root.stock)
                font: Theme.font(Theme.TitleMedium, { weight: 700 })
                color: root.stateColor
            }
            Text {
                Layout.alignment: Qt.AlignRight
                visible: root.stockLabel.length > 0
                text: root.stockLabel
                font: Theme.labelSmall
                color: root.stateColor
            }
        }
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.hairline
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        onClicked: root.page.openProduct(root.productId)
    }
}
