import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The staff form in a sheet: name, cashier PIN from the PIN pad, active.
PaneScaffold {
    id: root

    property var controller
    readonly property var t: controller.text

    title: controller.title
    onCloseClicked: root.sheet.done(undefined)

    Connections {
        target: root.controller
        function onCloseRequested(result) { if (root.sheet) root.sheet.done(result) }
    }
    Component.onCompleted: Qt.callLater(() => nameField.forceActiveFocus())

    // The pad's keys live on its inner focus scope.
    function focusPad() {
        for (let i = 0; i < pad.children.length; ++i) {
            if (pad.children[i].objectName === "pin-pad") {
                pad.children[i].forceActiveFocus();
                return;
            }
        }
    }

    AppTextField {
        id: nameField
        objectName: "staffName"
        Layout.fillWidth: true
        label: root.t.staffName
        text: root.controller.name
        inputMethodHints: Qt.ImhNoPredictiveText
        onTextEdited: root.controller.name = text
        Keys.onReturnPressed: root.focusPad()
        Keys.onEnterPressed: root.focusPad()
        Keys.onTabPressed: root.focusPad()
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            text: root.t.staffPin
            font: Theme.font(Theme.TitleSmall, { weight: 600 })
            color: Theme.colors.onSurface
        }
        Text {
            Layout.fillWidth: true
            text: root.controller.pinHint
            font: Theme.bodySmall
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
    }
    PinPad {
        id: pad
        objectName: "staffPinPad"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: Math.min(300, root.width - 40)
        value: root.controller.pin
        onChanged: v => root.controller.pin = v
    }
    Panel {
        Layout.fillWidth: true
        padding: 4
        SettingsRow {
            width: parent.width
            icon: ""
            title: root.t.staffActive
            caret: false
            trailing: AppSwitch {
                objectName: "staffActiveSwitch"
                checked: root.controller.active
                onToggled: on => root.controller.active = on
            }
            onClicked: root.controller.active = !root.controller.active
        }
    }
    FilledButton {
        objectName: "staffSave"
        Layout.fillWidth: true
        text: root.t.setSave
        enabled: !root.controller.saving
        onClicked: root.controller.save()
    }
}
