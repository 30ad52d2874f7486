import QtQuick
import Varnoq.Ui

// A letter tile: the first character of the trimmed text ("V" for a blank
// one) on a square with corners of 0.3 x size.
Rectangle {
    id: root

    property string text
    property real size: 44
    property color background: Theme.colors.primaryContainer
    property color foreground: Theme.colors.onPrimaryContainer

    width: size
    height: size
    radius: 0.3 * size
    color: background

    Text {
        objectName: "monogramLetter"
        anchors.centerIn: parent
        text: Kit.monogramLetter(root.text)
        font: Theme.font(Theme.TitleLarge, { weight: 700, size: Math.max(1, 0.42 * root.size), scale: 1 })
        lineHeight: 1.0
        color: root.foreground
    }
}
