import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The title row of an import sheet: title, optional subtitle and, when
// `closable`, the close button.
Item {
    id: root

    property string title
    property string subtitle
    property bool closable: true
    property string closeTooltip
    property string closeName: "importSheetClose"
    signal close()

    implicitHeight: Math.max(titles.implicitHeight, 40) + 8

    Column {
        id: titles
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.right: closeButton.visible ? closeButton.left : parent.right
        anchors.rightMargin: closeButton.visible ? 8 : 20
        anchors.verticalCenter: parent.verticalCenter
        Text {
            width: parent.width
            text: root.title
            font: Theme.font(Theme.TitleLarge, { weight: 600 })
            color: Theme.colors.onSurface
            elide: Text.ElideRight
        }
        Text {
            visible: root.subtitle.length > 0
            width: parent.width
            text: root.subtitle
            font: Theme.bodySmall
            color: Theme.colors.onSurfaceVariant
            elide: Text.ElideMiddle
        }
    }
    IconButton {
        id: closeButton
        objectName: root.closeName
        visible: root.closable
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        iconName: "x"
        tooltip: root.closeTooltip
        onClicked: root.close()
    }
}
