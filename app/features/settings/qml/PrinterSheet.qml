import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Varnoq.Ui

// The printer chooser (inside an AppSheet): the printers the system knows,
// a check mark at the stored one, reload and forget. A tap stores the
// printer once it could be opened; the sheet stays open.
ColumnLayout {
    id: root

    required property var controller
    property var sheet: null

    spacing: 0
    implicitHeight: Math.min(620, column.implicitHeight)

    Component.onCompleted: Qt.callLater(() => root.controller.load())
    Component.onDestruction: root.controller.close()

    ColumnLayout {
        id: column
        Layout.fillWidth: true
        spacing: 0

        Item {
            Layout.fillWidth: true
            implicitHeight: Math.max(titles.implicitHeight, 40) + 12
            Column {
                id: titles
                anchors.left: parent.left
                anchors.leftMargin: 20
                anchors.right: closeButton.left
                anchors.rightMargin: 8
                anchors.top: parent.top
                Text {
                    width: parent.width
                    text: root.controller.text.title
                    font: Theme.font(Theme.TitleLarge, { weight: 600 })
                    color: Theme.colors.onSurface
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    text: root.controller.text.subtitle
                    font: Theme.bodySmall
                    color: Theme.colors.onSurfaceVariant
                    elide: Text.ElideRight
                }
            }
            IconButton {
                id: closeButton
                objectName: "printerSheetClose"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.top: parent.top
                iconName: "x"
                tooltip: root.controller.text.close
                onClicked: if (root.sheet) root.sheet.done(undefined)
            }
        }

        ProgressBar {
            visible: root.controller.loading
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            indeterminate: true
        }

        EmptyState {
            visible: !root.controller.loading && root.controller.printers.length === 0
            Layout.fillWidth: true
            icon: "printer"
            title: root.controller.text.emptyTitle
            message: root.controller.text.emptyBody
        }

        Column {
            id: rows
            visible: !root.controller.loading && root.controller.printers.length > 0
            Layout.fillWidth: true
            Repeater {
                model: root.controller.printers
                delegate: Rectangle {
                    id: printerRow
                    required property var modelData
                    required property int index
                    objectName: "printerRow" + index
                    // A delegate is made before it has a parent.
                    width: rows.width
                    height: 60
                    color: tap.pressed ? Theme.alpha(Theme.colors.onSurface, 0.06) : "transparent"
                    opacity: root.controller.connecting ? 0.5 : 1
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 20
                        anchors.rightMargin: 20
                        spacing: 14
                        VarnoqIcon { icon: "printer"; size: 22; color: Theme.colors.onSurfaceVariant }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Text {
                                Layout.fillWidth: true
                                text: printerRow.modelData.name
                                font: Theme.font(Theme.BodyLarge, { weight: 500 })
                                color: Theme.colors.onSurface
                                elide: Text.ElideRight
                            }
                            Text {
                                visible: printerRow.modelData.showAddress
                                Layout.fillWidth: true
                                text: printerRow.modelData.address
                                font: Theme.bodySmall
                                color: Theme.colors.onSurfaceVariant
                                elide: Text.ElideRight
                            }
                        }
                        VarnoqIcon {
                            objectName: "printerCheck" + printerRow.index
                            visible: printerRow.modelData.chosen
                            icon: "check-circle"
                            size: 22
                            color: Theme.colors.primary
                        }
                    }
                    MouseArea {
                        id: tap
                        anchors.fill: parent
                        enabled: !root.controller.connecting
                        onClicked: root.controller.choose(printerRow.index)
                    }
                }
            }
        }

        Text {
            objectName: "printerError"
            visible: root.controller.error.length > 0
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 8
            text: root.controller.error
            font: Theme.bodySmall
            color: Theme.colors.error
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 8
            text: root.controller.text.hint
            font: Theme.bodySmall
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        Flow {
            Layout.fillWidth: true
            Layout.margins: 20
            spacing: 8
            OutlinedButton {
                objectName: "printerReload"
                text: root.controller.text.reload
                iconName: "arrows-clockwise"
                enabled: !root.controller.connecting
                onClicked: root.controller.load()
            }
            OutlinedButton {
                objectName: "printerForget"
                visible: root.controller.hasPrinter
                text: root.controller.text.forget
                iconName: "link-break"
                enabled: !root.controller.connecting
                onClicked: root.controller.forget()
            }
        }
    }
}
