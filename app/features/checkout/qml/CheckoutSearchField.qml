import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The search field of the checkout header: typed text filters the products,
// Enter takes the text as a barcode. A scan button, and a clear button while
// it holds text.
AppTextField {
    id: field

    property string hint
    property bool dense: false
    property var texts: ({})
    signal scanPressed()
    signal clearPressed()
    signal submitted(string text)

    objectName: "searchField"
    placeholderText: activeFocus && text.length > 0 ? "" : hint
    inputMethodHints: Qt.ImhNoPredictiveText
    leftPadding: dense ? 12 : 44
    topPadding: dense ? 14 : 16
    bottomPadding: dense ? 14 : 16
    rightPadding: (text.length > 0 ? 88 : 48)
    implicitHeight: dense ? 48 : 52
    onAccepted: field.submitted(field.text)

    VarnoqIcon {
        visible: !field.dense
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        icon: "magnifying-glass"
        size: 20
        color: Theme.colors.onSurfaceVariant
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        IconButton {
            objectName: "searchClear"
            visible: field.text.length > 0
            iconName: "x"
            iconSize: 20
            tooltip: field.texts.clear || ""
            onClicked: field.clearPressed()
        }
        IconButton {
            objectName: "searchScan"
            iconName: "qr-code"
            iconSize: 20
            tooltip: field.texts.scan || ""
            onClicked: field.scanPressed()
        }
    }
}
