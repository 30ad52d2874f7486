import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The grab area of the narrow cart panel: the bag, the line text (order
// context and item count) over the amount due, and "Tahan" while open.
PanelHeader {
    id: root

    required property QtObject page

    objectName: "cartPanelHeader"
    expanded: page.cartOpen || page.stage !== 0
    onExpandRequested: open => root.page.setCartOpen(open)
    onDragged: delta => root.page.panelDrag.pull(delta)
    onDragEnded: velocity => root.page.endPanelDrag(velocity)

    RowLayout {
        anchors.fill: parent
        spacing: 12
        Rectangle {
            implicitWidth: 32
            implicitHeight: 32
            radius: 16
            color: Theme.colors.surfaceContainerHigh
            VarnoqIcon { anchors.centerIn: parent; icon: "shopping-bag"; size: 18; color: Theme.colors.onSurface }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Text {
                objectName: "panelLine"
                Layout.fillWidth: true
                text: root.page.panelLineText
                font: Theme.bodySmall
                color: Theme.colors.onSurfaceVariant
                elide: Text.ElideRight
                Behavior on text {
                    SequentialAnimation {
                        NumberAnimation { target: parent; property: "opacity"; to: 0.3; duration: Motion.duration(65) }
                        PropertyAction {}
                        NumberAnimation { target: parent; property: "opacity"; to: 1; duration: Motion.duration(65) }
                    }
                }
            }
            AnimatedMoney {
                objectName: "panelDue"
                Layout.fillWidth: true
                amount: root.page.due
                placeholder: root.page.dueUnreadable ? root.page.text.amountUnreadable : ""
                font: Theme.moneyFont(Theme.MoneyTotal)
            }
        }
        HoldCartButton {
            objectName: "panelHold"
            visible: root.expanded
            label: root.page.text.holdShort
            enabled: !root.page.cartEmpty
            onClicked: root.page.hold()
        }
    }
}
