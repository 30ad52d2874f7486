import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// An 8 px dot (or ring, when hollow) and the name of a series.
RowLayout {
    id: root

    property color colour
    property string label
    property bool hollow: false
    spacing: 6

    Rectangle {
        Layout.preferredWidth: 8
        Layout.preferredHeight: 8
        radius: 4
        color: root.hollow ? "transparent" : root.colour
        border.width: root.hollow ? 1.5 : 0
        border.color: root.colour
    }
    Text {
        Layout.fillWidth: true
        text: root.label
        font: Theme.bodySmall
        color: Theme.colors.onSurfaceVariant
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
