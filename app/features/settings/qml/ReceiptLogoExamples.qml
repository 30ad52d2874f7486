import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// Two example cards side by side, white whatever the theme: a solid mark
// that prints well and a filled block that prints as a black box.
RowLayout {
    id: root

    property string goodLabel
    property string goodCaption
    property string badLabel
    property string badCaption

    spacing: 12

    // Two cards of their own, not a Repeater's: a layout that holds a
    // Repeater's items directly can still lay out an item that a change of
    // the texts (the model made anew) destroyed.
    ExampleCard { good: true; label: root.goodLabel; caption: root.goodCaption }
    ExampleCard { good: false; label: root.badLabel; caption: root.badCaption }

    component ExampleCard: Rectangle {
        id: card
        property bool good
        property string label
        property string caption
        readonly property color accent: card.good ? Theme.colors.primary : Theme.colors.error
        objectName: card.good ? "exampleGood" : "exampleBad"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.fillHeight: true
        implicitHeight: cardColumn.implicitHeight + 24
        radius: 14
        color: "white"
        border.width: 1
        border.color: Theme.alpha(accent, 0.4)
        ColumnLayout {
            id: cardColumn
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 8
            Item {
                Layout.fillWidth: true
                implicitHeight: 84
                Rectangle {
                    visible: card.good
                    anchors.centerIn: parent
                    width: 46
                    height: 46
                    radius: 10
                    color: "black"
                    Rectangle { anchors.centerIn: parent; width: 16; height: 16; radius: 8; color: "white" }
                }
                Rectangle {
                    visible: !card.good
                    anchors.centerIn: parent
                    width: 96
                    height: 80
                    radius: 10
                    color: "black"
                    VarnoqIcon { anchors.centerIn: parent; icon: "storefront"; size: 36; color: "white" }
                }
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 6
                VarnoqIcon { icon: card.good ? "check-circle" : "prohibit"; size: 18; color: card.accent }
                Text {
                    text: card.label
                    font: Theme.font(Theme.LabelLarge, { weight: 700 })
                    color: card.accent
                }
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: card.caption
                font: Theme.bodySmall
                color: "#444444"
                wrapMode: Text.Wrap
            }
        }
    }
}
