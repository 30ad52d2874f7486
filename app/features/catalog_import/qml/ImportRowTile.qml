import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// One row of the review list: check box, name, a detail line (the problem
// for a problem row) and, for an existing row, what will happen to it. A
// tap opens the row editor.
Item {
    id: root

    property int fileIndex
    property int rowNumber
    property string name
    property string detail
    property string issueLabel
    property bool blocked
    property bool selectable
    property bool checked
    property bool existing
    property bool willUpdate
    property bool busy
    signal tapped()
    signal includeToggled(bool included)

    implicitHeight: Math.max(56, content.implicitHeight + 16)

    Rectangle {
        anchors.fill: parent
        color: tap.pressed ? Theme.alpha(Theme.colors.onSurface, 0.06) : "transparent"
    }
    MouseArea {
        id: tap
        anchors.fill: parent
        enabled: !root.busy
        onClicked: root.tapped()
    }
    RowLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 8
        anchors.rightMargin: 16
        spacing: 4
        CheckBox {
            objectName: "importRowCheck" + root.fileIndex
            enabled: root.selectable && !root.busy
            checked: root.checked
            onToggled: {
                root.includeToggled(checked);
                checked = Qt.binding(() => root.checked);
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: root.name
                font: Theme.font(Theme.BodyLarge, { weight: 600 })
                color: Theme.colors.onSurface
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                visible: root.detail.length > 0
                Layout.fillWidth: true
                text: root.detail
                font: Theme.bodySmall
                color: root.blocked ? Theme.colors.error : Theme.colors.onSurfaceVariant
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Text {
            visible: root.existing
            text: root.issueLabel
            font: Theme.font(Theme.LabelMedium, { weight: 600 })
            color: root.willUpdate ? Theme.colors.primary : Theme.colors.onSurfaceVariant
        }
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.hairline
    }
}
