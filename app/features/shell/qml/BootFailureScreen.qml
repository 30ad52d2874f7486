import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The store's data file could not be opened: nothing has been deleted; save
// a copy for recovery, or start over with an empty till.
Item {
    id: root
    objectName: "bootFailureScreen"
    property QtObject controller
    property var strings

    // A file of a newer version is the shop's data waiting for an update:
    // starting empty over it asks for the typed word first.
    function askStartOver() {
        if (!root.controller.newerVersion) {
            root.controller.startOver();
            return;
        }
        Overlays.showTypedConfirm(root, {
            title: root.strings.bootFailureNewerStartOverTitle,
            body: root.strings.bootFailureNewerStartOverBody,
            fieldLabel: root.strings.bootFailureNewerStartOverField,
            requiredWord: root.strings.bootFailureNewerStartOverWord,
            confirmLabel: root.strings.bootFailureNewerStartOverConfirm
        }).then(result => {
            if (result === true)
                root.controller.startOver();
        });
    }

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, column.implicitHeight + 48)
        clip: true

        Column {
            id: column
            width: Math.min(460, root.width - 48)
            x: (root.width - width) / 2
            y: Math.max(24, (parent.height - implicitHeight) / 2)
            spacing: 0

            VarnoqIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                icon: "warning"
                size: 48
                color: Theme.colors.error
            }
            Item { width: 1; height: 16 }
            Text {
                objectName: "bootTitle"
                width: parent.width
                text: root.controller.newerVersion ? root.strings.bootFailureNewerTitle : root.strings.bootFailureTitle
                font: Theme.font(Theme.TitleLarge, { weight: 600 })
                color: Theme.colors.onSurface
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            Item { width: 1; height: 10 }
            Text {
                objectName: "bootBody"
                width: parent.width
                text: root.controller.newerVersion ? root.strings.bootFailureNewerBody : root.strings.bootFailureBody
                font: Theme.bodyMedium
                color: Theme.colors.onSurfaceVariant
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            Item { width: 1; height: 24; visible: root.controller.canExport }
            FilledButton {
                objectName: "bootExport"
                visible: root.controller.canExport
                width: parent.width
                text: root.strings.bootFailureExport
                iconName: "upload-simple"
                enabled: !root.controller.busy
                onClicked: root.controller.exportFile()
            }
            Item { width: 1; height: 12; visible: root.controller.canExport }
            OutlinedButton {
                objectName: "bootStartOver"
                visible: root.controller.canExport
                width: parent.width
                text: root.strings.bootFailureStartOver
                iconName: "arrows-clockwise"
                enabled: !root.controller.busy
                onClicked: root.askStartOver()
            }
            Item { width: 1; height: 16; visible: root.controller.message.length > 0 }
            Text {
                objectName: "bootMessage"
                visible: root.controller.message.length > 0
                width: parent.width
                text: root.controller.message
                font: Theme.bodySmall
                color: Theme.colors.onSurfaceVariant
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
        }
    }
}
