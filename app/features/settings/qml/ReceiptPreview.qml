import QtQuick
import Varnoq.Ui

// A receipt drawn as it prints: the logo (grey, as thermal paper shows it)
// over the receipt text in a fixed-width font, on white paper.
Rectangle {
    id: root

    property string text
    property var logo
    property int columns: 32
    readonly property bool hasLogo: logo !== undefined && logo !== null && logo.byteLength > 0

    implicitWidth: lines.implicitWidth + 40
    implicitHeight: column.implicitHeight + 40
    width: implicitWidth
    height: implicitHeight
    color: "white"
    radius: 4
    border.width: 1
    border.color: Theme.hairline

    Column {
        id: column
        x: 20
        y: 20
        spacing: 12
        ImageBytesView {
            visible: root.hasLogo
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(lines.implicitWidth, 200)
            height: visible ? width / 2 : 0
            bytes: root.hasLogo ? root.logo : new ArrayBuffer(0)
            opacity: 0.7
        }
        Text {
            id: lines
            text: root.text
            font.family: "monospace"
            font.pixelSize: root.columns === 48 ? 10 : 12
            color: "#222222"
        }
    }
}
