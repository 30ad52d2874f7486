import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The counted products: name, "Stok a → b · change" (coloured by its sign),
// delete and the count field ("Fisik").
ListView {
    id: root

    required property QtObject page
    readonly property var t: page.text

    objectName: "opnameDraftList"
    clip: true
    model: page.draftRows
    boundsBehavior: Flickable.StopAtBounds

    EmptyState {
        anchors.centerIn: parent
        width: Math.min(320, parent.width - 40)
        visible: root.count === 0
        icon: "list-checks"
        title: root.t.opnameDraftEmptyTitle
        message: root.t.opnameDraftEmptyMessage
    }

    delegate: Item {
        id: row
        required property int index
        required property string key
        required property string name
        required property bool active
        required property string resultText
        required property var change
        required property var counted

        width: ListView.view.width
        implicitHeight: layout.implicitHeight + 20
        height: implicitHeight
        objectName: "opnameLine_" + key

        onCountedChanged: if (!field.activeFocus) field.text = String(row.counted)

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
                    objectName: "opnameResult_" + row.key
                    Layout.fillWidth: true
                    text: row.resultText
                    font: Theme.bodySmall
                    color: row.change > 0 ? Theme.colors.primary
                         : row.change < 0 ? Theme.colors.error : Theme.colors.onSurfaceVariant
                    elide: Text.ElideRight
                }
            }
            IconButton {
                objectName: "opnameRemove_" + row.key
                iconName: "trash"
                iconSize: 20
                tooltip: root.t.stockRemove
                onClicked: root.page.removeLine(row.key)
            }
            AppTextField {
                id: field
                objectName: "opnameCount_" + row.key
                Layout.preferredWidth: 76
                label: root.t.opnameCountedLabel
                horizontalAlignment: TextInput.AlignHCenter
                inputMethodHints: Qt.ImhDigitsOnly
                leftPadding: 8
                rightPadding: 8
                validator: RegularExpressionValidator { regularExpression: /[0-9]{0,7}/ }
                text: String(row.counted)
                onTextEdited: root.page.countEdited(row.key, text)
                function restore() {
                    if (!activeFocus && !/^[0-9]{1,7}$/.test(text.trim()))
                        text = String(row.counted);
                    cursorPosition = text.length;
                }
                onActiveFocusChanged: restore()
                onAccepted: { root.forceActiveFocus(); restore(); }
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
