import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The lines of the goods receipt: name, "Stok a → b", the price line (for
// those who may see profit), delete and the quantity field.
ListView {
    id: root

    required property QtObject page
    readonly property var t: page.text
    signal editPrice(string key)

    objectName: "incomingDraftList"
    clip: true
    model: page.draftRows
    boundsBehavior: Flickable.StopAtBounds

    EmptyState {
        anchors.centerIn: parent
        width: Math.min(320, parent.width - 40)
        visible: root.count === 0
        icon: "truck"
        title: root.t.incomingDraftEmptyTitle
        message: root.t.incomingDraftEmptyMessage
    }

    delegate: Item {
        id: row
        required property int index
        required property string key
        required property string name
        required property bool active
        required property string stockText
        required property var quantity
        required property string priceText
        required property bool priceChanged
        required property bool showPrice

        width: ListView.view.width
        implicitHeight: layout.implicitHeight + 20
        height: implicitHeight
        objectName: "incomingLine_" + key

        onQuantityChanged: if (!field.activeFocus) field.text = String(row.quantity)

        RowLayout {
            id: layout
            anchors.fill: parent
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            spacing: 8
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text {
                        Layout.fillWidth: true
                        text: row.name
                        font: Theme.font(Theme.BodyMedium, { weight: 600 })
                        color: row.active ? Theme.colors.onSurface : Theme.colors.onSurfaceVariant
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Text {
                        id: inactiveLabel
                        visible: !row.active
                        text: root.t.productInactive
                        font: Theme.labelSmall
                        color: Theme.colors.onSurfaceVariant
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: row.stockText
                    font: Theme.bodySmall
                    color: Theme.colors.onSurfaceVariant
                    elide: Text.ElideRight
                }
                RowLayout {
                    Layout.fillWidth: true
                    visible: row.showPrice
                    spacing: 4
                    AbstractButton {
                        objectName: "incomingPrice_" + row.key
                        Layout.fillWidth: true
                        implicitHeight: 28
                        Accessible.name: root.t.incomingPriceEdit
                        Accessible.role: Accessible.Button
                        onClicked: root.editPrice(row.key)
                        contentItem: RowLayout {
                            spacing: 4
                            VarnoqIcon {
                                icon: "pencil-simple"
                                size: 13
                                color: row.priceChanged ? Theme.colors.primary : Theme.colors.onSurfaceVariant
                            }
                            Text {
                                Layout.fillWidth: true
                                text: row.priceText
                                font: row.priceChanged ? Theme.font(Theme.BodySmall, { weight: 600 }) : Theme.bodySmall
                                color: row.priceChanged ? Theme.colors.primary : Theme.colors.onSurfaceVariant
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                        }
                        background: Item {}
                    }
                    IconButton {
                        objectName: "incomingPriceReset_" + row.key
                        visible: row.priceChanged
                        implicitWidth: 28
                        implicitHeight: 28
                        iconName: "arrow-counter-clockwise"
                        iconSize: 15
                        tooltip: root.t.incomingPriceReset
                        onClicked: root.page.resetPrice(row.key)
                    }
                }
            }
            IconButton {
                objectName: "incomingRemove_" + row.key
                iconName: "trash"
                iconSize: 20
                tooltip: root.t.stockRemove
                onClicked: root.page.removeLine(row.key)
            }
            AppTextField {
                id: field
                objectName: "incomingQuantity_" + row.key
                Layout.preferredWidth: 72
                label: root.t.incomingQuantityLabel
                horizontalAlignment: TextInput.AlignHCenter
                inputMethodHints: Qt.ImhDigitsOnly
                leftPadding: 8
                rightPadding: 8
                validator: RegularExpressionValidator { regularExpression: /[0-9]{0,7}/ }
                text: String(row.quantity)
                onTextEdited: root.page.quantityEdited(row.key, text)
                function restore() {
                    if (!/^[0-9]{1,7}$/.test(text.trim()) || parseInt(text.trim(), 10) < 1)
                        text = String(row.quantity);
                    cursorPosition = text.length;
                }
                onActiveFocusChanged: if (!activeFocus) restore()
                onAccepted: { restore(); root.forceActiveFocus(); }
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            height: 1
            color: Theme.hairline
            visible: row.index < root.count - 1
        }
    }
}
