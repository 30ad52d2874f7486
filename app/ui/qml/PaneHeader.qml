import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The header of a sheet or side pane: hairline under it, title and subtitle
// on one line each, the actions, and a close button when `closable`.
Rectangle {
    id: root

    property string title
    property string subtitle
    property alias leading: leadingSlot.data
    property alias actions: actionRow.data
    property bool closable: false
    signal close()

    color: "transparent"
    implicitWidth: row.implicitWidth + 32
    implicitHeight: Math.max(row.implicitHeight, 40) + 24

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.hairline
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.topMargin: 12
        anchors.rightMargin: 12
        anchors.bottomMargin: 13
        spacing: 0

        Item {
            id: leadingSlot
            visible: children.length > 0
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
            Layout.alignment: Qt.AlignVCenter
        }
        Item { implicitWidth: 4 }
        // The lines stand in a positioner: a layout inside the row is not
        // laid out again when its size stays the same, so a subtitle that
        // arrives after the first layout would keep the title's place.
        Column {
            id: lines
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: Math.max(titleText.implicitWidth, subtitleText.visible ? subtitleText.implicitWidth : 0)
            spacing: 0
            Text {
                id: titleText
                objectName: "paneTitle"
                width: lines.width
                text: root.title
                font: Theme.font(Theme.TitleMedium, { weight: 600 })
                color: Theme.colors.onSurface
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                id: subtitleText
                objectName: "paneSubtitle"
                visible: root.subtitle.length > 0
                width: lines.width
                text: root.subtitle
                font: Theme.bodySmall
                color: Theme.colors.onSurfaceVariant
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Row {
            id: actionRow
            spacing: 8
            Layout.alignment: Qt.AlignVCenter
        }
        IconButton {
            objectName: "paneHeaderClose"
            visible: root.closable
            iconName: "x"
            tooltip: Kit.text.close
            Layout.alignment: Qt.AlignVCenter
            onClicked: root.close()
        }
    }
}
