import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// One line of the mapping sheet: the field's label and its column; a column
// that another field uses is listed but cannot be chosen.
RowLayout {
    id: root

    property string label
    property var columns: []
    property int column: -1
    property var taken: []
    property string unusedLabel
    property string comboName
    signal chosen(int column)

    spacing: 12

    Text {
        Layout.preferredWidth: 120
        Layout.minimumWidth: 96
        text: root.label
        font: Theme.font(Theme.BodyMedium, { weight: 600 })
        color: Theme.colors.onSurface
        elide: Text.ElideRight
    }
    ComboBox {
        id: combo
        objectName: root.comboName
        Layout.fillWidth: true
        model: [root.unusedLabel].concat(Array.from(root.columns))
        currentIndex: root.column + 1
        onActivated: index => {
            root.chosen(index - 1);
            currentIndex = Qt.binding(() => root.column + 1);
        }
        delegate: ItemDelegate {
            required property int index
            required property var modelData
            objectName: root.comboName + "Item" + index
            width: combo.width
            text: modelData
            enabled: index === 0 || root.taken.indexOf(index - 1) < 0
            highlighted: combo.highlightedIndex === index
        }
    }
}
