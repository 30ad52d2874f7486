import QtQuick
import QtQuick.Layouts
import Varnoq.Ui
import "qrc:/varnoq/features/session/qml"

// The staff page: app bar "Karyawan" with the add button, then the list.
// In the side pane of a wide window the pane header carries the title, the
// count, the add button and the close button, and an open form takes the
// list's place with a back button in its header.
FocusScope {
    id: root

    property var controller
    property var sheet
    // Shown at the right of a wide window rather than as a page.
    property bool side: false
    readonly property var t: controller.text
    readonly property QtObject form: root.controller.form

    // Escape leaves an open form for the list, else closes the pane or page.
    Keys.onEscapePressed: {
        if (root.form)
            root.form.close();
        else
            root.controller.close();
    }
    // In the side pane the keys come here from the start.
    Component.onCompleted: if (root.side) Qt.callLater(() => root.forceActiveFocus())
    Connections {
        target: root.controller
        function onCloseRequested(result) { if (root.sheet) root.sheet.done(result) }
        function onMessage(text) { Overlays.showAppSnackBar(root, text) }
    }

    Rectangle { anchors.fill: parent; color: root.side ? Theme.colors.surface : Theme.pageBackground }
    PaneHeader {
        id: paneHeader
        objectName: "staffPaneHeader"
        visible: root.side && !root.form
        width: parent.width
        title: root.t.setStaff
        subtitle: root.controller.countText
        closable: true
        onClose: root.controller.close()
        actions: IconButton {
            objectName: "staffPaneAdd"
            iconName: "user-plus"
            tooltip: root.t.staffAdd
            onClicked: root.controller.addStaff()
        }
    }
    Rectangle {
        id: bar
        visible: !root.side
        width: parent.width
        height: root.side ? paneHeader.height : 56
        color: Theme.colors.surface
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.hairline }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 8
            IconButton {
                objectName: "staffBack"
                iconName: "arrow-left"
                tooltip: root.t.staffBack
                onClicked: root.controller.close()
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text {
                    Layout.fillWidth: true
                    text: root.t.setStaff
                    font: Theme.font(Theme.TitleLarge, { weight: 600 })
                    color: Theme.colors.onSurface
                    elide: Text.ElideRight
                }
                Text {
                    Layout.fillWidth: true
                    text: root.controller.countText
                    font: Theme.bodySmall
                    color: Theme.colors.onSurfaceVariant
                }
            }
            IconButton {
                objectName: "staffAdd"
                iconName: "user-plus"
                tooltip: root.t.staffAdd
                onClicked: root.controller.addStaff()
            }
        }
    }

    Item {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: !root.form

        BusyIndicatorLike {
            anchors.centerIn: parent
            visible: root.controller.loading
        }
        EmptyState {
            objectName: "staffError"
            anchors.fill: parent
            visible: root.controller.error.length > 0
            icon: "warning"
            title: root.t.errorGeneric
            message: root.controller.error
        }
        EmptyState {
            objectName: "staffEmpty"
            anchors.fill: parent
            visible: !root.controller.loading && root.controller.error.length === 0 && root.controller.rows.length === 0
            icon: "identification-badge"
            title: root.t.staffEmpty
            message: root.controller.countText
            action: FilledButton {
                objectName: "staffEmptyAdd"
                iconName: "plus"
                text: root.t.staffAdd
                onClicked: root.controller.addStaff()
            }
        }
        Flickable {
            anchors.fill: parent
            visible: root.controller.rows.length > 0
            contentHeight: list.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Column {
                id: list
                x: (parent.width - width) / 2
                y: 16
                width: Math.min(720, parent.width - 32)
                spacing: 8
                Repeater {
                    model: root.controller.rows
                    delegate: Panel {
                        id: card
                        required property var modelData
                        required property int index
                        objectName: "staff-" + index
                        width: list.width
                        padding: 4
                        SettingsRow {
                            width: parent.width
                            icon: ""
                            title: card.modelData.name
                            subtitle: card.modelData.status
                            caret: false
                            trailing: Row {
                                spacing: 8
                                AppSwitch {
                                    objectName: "staffSwitch-" + card.index
                                    checked: card.modelData.active
                                    onToggled: on => root.controller.setActive(card.modelData.id, on)
                                }
                            }
                            leading: OperatorAvatar {
                                name: card.modelData.name
                                size: 40
                                muted: !card.modelData.active
                            }
                            onClicked: root.controller.edit(card.modelData.id)
                        }
                    }
                }
            }
        }
    }

    // Side pane, form mode: the form over the whole pane, its header with
    // the form's title and a back button to the list.
    Loader {
        objectName: "staffPaneForm"
        anchors.fill: parent
        active: root.side && root.form !== null
        sourceComponent: StaffForm {
            controller: root.form
            closable: false
            headerLeading: IconButton {
                objectName: "staffFormBack"
                iconName: "arrow-left"
                tooltip: root.t.staffBack
                onClicked: root.form.close()
            }
        }
    }
}
