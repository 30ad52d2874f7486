import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// One cart line: the name, minus / quantity / plus and the unit price, and
// the line total at the right. A line that was just added flashes.
Item {
    id: root

    property string productId
    property string name
    property int quantity
    property string priceText
    property real lineTotal
    property string lineTotalUnreadable
    property string minusTooltip
    property string plusTooltip
    property bool isLast: false
    property int flash: 0
    signal quantityRequested(string productId, int quantity)

    implicitHeight: content.implicitHeight + 24

    Rectangle {
        id: highlight
        anchors.fill: parent
        color: Theme.colors.primary
        opacity: 0
    }
    NumberAnimation {
        id: flashAnimation
        target: highlight
        property: "opacity"
        from: 0.1
        to: 0
        duration: 700
    }
    function runFlash() {
        if (Motion.enabled)
            flashAnimation.restart();
    }
    onFlashChanged: runFlash()
    Component.onCompleted: if (flash > 0) runFlash()

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 8
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                Layout.fillWidth: true
                text: root.name
                font: Theme.bodyLarge
                color: Theme.colors.onSurface
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 0
                IconButton {
                    objectName: "minus_" + root.name
                    implicitWidth: 48
                    implicitHeight: 48
                    iconName: "minus"
                    iconSize: 20
                    tooltip: root.minusTooltip
                    onClicked: root.quantityRequested(root.productId, root.quantity - 1)
                }
                Text {
                    objectName: "quantity_" + root.name
                    Layout.preferredWidth: 28
                    horizontalAlignment: Text.AlignHCenter
                    text: root.quantity
                    font: Theme.moneyFont(Theme.MoneyLine)
                    color: Theme.colors.onSurface
                }
                IconButton {
                    objectName: "plus_" + root.name
                    implicitWidth: 48
                    implicitHeight: 48
                    iconName: "plus"
                    iconSize: 20
                    tooltip: root.plusTooltip
                    onClicked: root.quantityRequested(root.productId, root.quantity + 1)
                }
                Item { implicitWidth: 6 }
                Text {
                    Layout.fillWidth: true
                    text: root.priceText
                    font: Theme.bodySmall
                    color: Theme.colors.onSurfaceVariant
                    elide: Text.ElideRight
                }
            }
        }
        AnimatedMoney {
            objectName: "lineTotal_" + root.name
            Layout.alignment: Qt.AlignVCenter
            amount: root.lineTotal
            placeholder: root.lineTotalUnreadable
            font: Theme.moneyFont(Theme.MoneyLine)
        }
    }
    Rectangle {
        visible: !root.isLast
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.hairline
    }
}
