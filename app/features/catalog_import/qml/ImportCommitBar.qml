import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The commit button of the review, with the failure line above it.
Rectangle {
    id: root

    property var controller
    property bool framed: true

    implicitHeight: column.implicitHeight + 24
    color: framed ? Theme.colors.surface : "transparent"

    Rectangle {
        visible: root.framed
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 1
        color: Theme.hairline
    }
    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 8
        Text {
            objectName: "importCommitError"
            visible: root.controller.errorText.length > 0
            Layout.fillWidth: true
            text: root.controller.errorText
            font: Theme.bodyMedium
            color: Theme.colors.error
            wrapMode: Text.Wrap
        }
        FilledButton {
            objectName: "importCommit"
            Layout.fillWidth: true
            enabled: !root.controller.busy && root.controller.selectedCount > 0
            text: root.controller.commitLabel
            onClicked: root.controller.commit()
        }
    }
}
