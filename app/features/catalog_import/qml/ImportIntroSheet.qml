import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The one-time introduction of the import (inside an AppSheet).
ColumnLayout {
    id: root

    property var controller
    property var sheet: null

    spacing: 12

    Connections {
        target: root.controller
        function onCloseRequested(result) { if (root.sheet) root.sheet.done(result); }
    }

    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 4
        width: 64
        height: 64
        radius: 32
        color: Theme.colors.primary
        VarnoqIcon { anchors.centerIn: parent; icon: "upload-simple"; size: 30; color: Theme.colors.onPrimary }
    }
    Text {
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        text: root.controller.text.title
        font: Theme.font(Theme.TitleLarge, { weight: 700 })
        color: Theme.colors.onSurface
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    Text {
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        text: root.controller.text.body
        font: Theme.bodyMedium
        color: Theme.colors.onSurfaceVariant
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        implicitHeight: note.implicitHeight + 24
        radius: 12
        color: Theme.colors.surfaceContainerLow
        border.width: 1
        border.color: Theme.hairline
        Text {
            id: note
            anchors.fill: parent
            anchors.margins: 12
            text: root.controller.text.note
            font: Theme.bodySmall
            color: Theme.colors.onSurface
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignVCenter
        }
    }
    TextButton {
        id: copyButton
        objectName: "importIntroCopy"
        Layout.alignment: Qt.AlignHCenter
        text: root.controller.templateCopied ? root.controller.text.copied : root.controller.text.copy
        onClicked: root.controller.copyTemplate()
        contentItem: Row {
            spacing: 8
            VarnoqIcon {
                anchors.verticalCenter: parent.verticalCenter
                icon: root.controller.templateCopied ? "check" : "copy"
                size: 18
                color: Theme.colors.primary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: copyButton.text
                font: Theme.font(Theme.LabelLarge, { weight: 600 })
                color: Theme.colors.primary
            }
        }
    }
    FilledButton {
        objectName: "importIntroPick"
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        text: root.controller.text.pick
        onClicked: root.controller.pick()
    }
    TextButton {
        objectName: "importIntroLater"
        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: 16
        text: root.controller.text.later
        onClicked: root.controller.later()
    }
}
