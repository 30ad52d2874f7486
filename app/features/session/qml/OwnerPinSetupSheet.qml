import QtQuick
import QtQuick.Controls.Basic
import Varnoq.Ui

// The owner PIN sheet: the owner's name (first setup), then the new PIN and
// the same PIN again.
Column {
    id: root

    property var controller
    property var sheet
    readonly property var t: controller.text

    Connections {
        target: root.controller
        function onCloseRequested(result) { if (root.sheet) root.sheet.done(result); }
    }

    PaneHeader {
        width: parent.width
        title: root.controller.title
        closable: true
        onClose: if (root.sheet) root.sheet.done(undefined)
    }
    Item {
        width: parent.width
        height: body.implicitHeight + 40
        Column {
            id: body
            x: 24
            y: 20
            width: parent.width - 48
            spacing: 8
            Text {
                width: parent.width
                text: root.controller.intro
                font: Theme.bodyMedium
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 6 }
            AppTextField {
                objectName: "ownerNameField"
                visible: !root.controller.changing
                width: parent.width
                label: root.t.name
                enabled: !root.controller.busy
                inputMethodHints: Qt.ImhNoPredictiveText
                text: root.controller.nameText
                onTextEdited: root.controller.nameText = text
                Keys.onReturnPressed: pad.forceActiveFocus()
            }
            Item { width: 1; height: 6 }
            Text {
                objectName: "ownerPinStageLabel"
                text: root.controller.stageLabel
                font: Theme.font(Theme.TitleSmall, { weight: 600 })
                color: Theme.colors.onSurface
            }
            Text {
                width: parent.width
                text: root.controller.stageHint
                font: Theme.bodySmall
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 8 }
            PinPad {
                id: pad
                objectName: "ownerPinPad"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(320, parent.width)
                value: root.controller.pinValue
                errorText: root.controller.error
                enabled: !root.controller.busy
                autofocus: root.controller.changing
                onChanged: v => root.controller.padChanged(v)
                onCompleted: v => root.controller.padCompleted(v)
            }
            BusyIndicator {
                visible: root.controller.busy
                running: visible
                anchors.horizontalCenter: parent.horizontalCenter
                width: 24
                height: 24
            }
            TextButton {
                objectName: "ownerPinLater"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.t.later
                enabled: !root.controller.busy
                onClicked: root.controller.later()
            }
        }
    }
}
