import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// One row of a settings card: leading icon, title, subtitle and, when it
// opens something, a trailing caret. `divided` draws the hairline above it.
Item {
    id: root

    property string icon
    property string title
    property string subtitle
    property bool caret: true
    property bool tappable: true
    property bool danger: false
    property bool divided: false
    property color iconColor: danger ? Theme.colors.error : Theme.colors.onSurfaceVariant
    property alias trailing: trailingSlot.data
    property alias leading: leadingSlot.data
    signal clicked()

    Layout.fillWidth: true
    implicitHeight: Math.max(64, texts.implicitHeight + 24)
    Accessible.role: tappable ? Accessible.Button : Accessible.StaticText
    Accessible.name: title

    Rectangle {
        visible: root.divided
        width: parent.width
        height: 1
        color: Theme.hairline
    }
    Rectangle {
        anchors.fill: parent
        anchors.topMargin: root.divided ? 1 : 0
        radius: 12
        color: tap.pressed ? Theme.alpha(Theme.colors.onSurface, 0.06) : "transparent"
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 14
        Item {
            id: leadingSlot
            visible: children.length > 0
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
            Layout.alignment: Qt.AlignVCenter
        }
        VarnoqIcon {
            visible: root.icon.length > 0
            icon: root.icon
            size: 22
            color: root.iconColor
            Layout.alignment: Qt.AlignVCenter
        }
        ColumnLayout {
            id: texts
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: root.title
                font: Theme.font(Theme.BodyLarge, { weight: 600 })
                color: root.danger ? Theme.colors.error : Theme.colors.onSurface
                wrapMode: Text.Wrap
            }
            Text {
                visible: root.subtitle.length > 0
                Layout.fillWidth: true
                text: root.subtitle
                font: Theme.bodySmall
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
        Row {
            id: trailingSlot
            spacing: 8
            Layout.alignment: Qt.AlignVCenter
        }
        VarnoqIcon {
            visible: root.caret
            icon: "caret-right"
            size: 18
            color: Theme.colors.onSurfaceVariant
            Layout.alignment: Qt.AlignVCenter
        }
    }
    MouseArea {
        id: tap
        anchors.fill: parent
        enabled: root.tappable
        cursorShape: root.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.clicked()
    }
}
