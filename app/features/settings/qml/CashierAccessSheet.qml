import QtQuick
import QtQuick.Layouts
import Varnoq.Ui

// The cashier permissions of this till: seven switches.
PaneScaffold {
    id: root

    property var controller
    readonly property var t: controller.text

    title: t.setCashierAccess
    onCloseClicked: root.sheet.done(undefined)

    Connections {
        target: root.controller
        function onCloseRequested(result) { if (root.sheet) root.sheet.done(result) }
        function onMessage(text) { Overlays.showAppSnackBar(root, text) }
    }

    Text {
        Layout.fillWidth: true
        text: root.t.accessNote
        font: Theme.bodyMedium
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }
    Panel {
        Layout.fillWidth: true
        padding: 4
        // A positioner, not a layout: the rows are made anew on every change
        // of a permission, and a layout can still lay out a row after it was
        // destroyed.
        Column {
            id: accessRows
            width: parent.width
            spacing: 0
            Repeater {
                model: root.controller.rows
                delegate: SettingsRow {
                    id: accessRow
                    required property var modelData
                    required property int index
                    width: accessRows.width
                    objectName: "access-" + modelData.permission
                    divided: modelData.divided
                    icon: ""
                    title: modelData.title
                    subtitle: modelData.subtitle
                    caret: false
                    trailing: AppSwitch {
                        objectName: "accessSwitch-" + accessRow.modelData.permission
                        checked: accessRow.modelData.granted
                        onToggled: on => root.controller.set(accessRow.modelData.permission, on)
                    }
                    onClicked: root.controller.set(modelData.permission, !modelData.granted)
                }
            }
        }
    }
}
